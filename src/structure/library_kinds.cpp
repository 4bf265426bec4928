// What each kind of a library's own nodes is. For every LibraryNodeKind one descriptor says which
// parts of the identity the kind uses and which of them name a node of the open library, how many
// children such a node has and which they are, its parent, its row among its siblings, its label,
// the range its selection frames, what its value means and where it leads. Two smaller tables say
// the same of what decides a node's shape below the kind: a member's role (what it lists after its
// header) and a linker member's part (its name, its bytes, its rows). Each table is checked in the
// order of its enumeration at compile time, so adding a kind, a role or a part is adding a row.
// Longer labels are worked out in library_labels.cpp, meanings in library_meanings.cpp, where a
// value leads in library_references.cpp; nodes inside member objects are the objects' own.

#include "structure/library_structure.h"
#include "structure/node_at_offset.h"
#include "structure/record_fields.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

using namespace coff;

namespace structure {

namespace {

using Items = LibraryItems;
using ObjectKind = CoffStructure::NodeKind;

// The rows of `table` in the order of their enumeration's values from `first`, or a compile-time
// error.
template <typename Row, size_t N>
constexpr std::array<Row, N> InOrder(std::array<Row, N> table, size_t first) {
    for (size_t row = 0; row < N; ++row) {
        if (static_cast<size_t>(table[row].key) != first + row)
            throw "the table is not in the order of its enumeration";
    }
    return table;
}

} // namespace

struct LibraryStructure::Kinds {
    using Kind = LibraryNodeKind;
    using Structure = LibraryStructure;

    static uint32_t MemberOf(NodeId item) { return Items::OuterMember(item); }
    static uint32_t IndexOf(NodeId item) { return Items::OuterIndex(item); }

    // ------------------------------------------------------------------------------------------
    // The parts a linker member lists below its header, by LinkerPart.

    struct Part {
        LinkerPart key;
        std::string_view name;
        // The bytes the part frames.
        ByteSpan LinkerMemberLayout::*span;
        // A count shows its value after the name.
        bool counted;
        // What rows the part lists (null: none), and of which kind.
        uint32_t LinkerMemberLayout::*rows;
        Kind rowKind;
    };
    static const std::array<Part, 6> kParts;
    // The part an index names, for an index known to name one.
    static const Part& PartAt(uint32_t index) { return kParts[index]; }

    // ------------------------------------------------------------------------------------------
    // What a member lists after its header, by MemberRole.

    struct Role {
        MemberRole key;
        // A linker member's parts in the order it lists them; empty for any other member.
        std::span<const LinkerPart> parts;
        // The part whose rows are the symbols.
        LinkerPart symbolPart;
        uint32_t (*contentRows)(const Structure&, uint32_t member);
        NodeId (*content)(const Structure&, uint32_t member, uint32_t row); // row after the header
        // Offers the holder the nodes of what the member lists that may hold byte `offset`.
        void (*considerContent)(const Structure&, uint32_t member, uint32_t offset,
                                SmallestHolder&);
    };

    static constexpr LinkerPart kFirstLinkerParts[] = {LinkerPart::SymbolCount, LinkerPart::Symbols,
                                                       LinkerPart::Strings};
    static constexpr LinkerPart kSecondLinkerParts[] = {
        LinkerPart::MemberCount, LinkerPart::MemberOffsets, LinkerPart::SymbolCount,
        LinkerPart::Indices, LinkerPart::Strings};

    // The symbol indexes list their parts.
    struct SymbolIndex {
        static uint32_t ContentRows(const Structure& s, uint32_t member) {
            return static_cast<uint32_t>(s.PartsOf(member).size());
        }
        static NodeId Content(const Structure& s, uint32_t member, uint32_t row) {
            return Items::Outer(Kind::LinkerPart, member,
                                static_cast<uint32_t>(s.PartsOf(member)[row]));
        }
        static void ConsiderContent(const Structure& s, uint32_t member, uint32_t offset,
                                    SmallestHolder& holder) {
            s.ConsiderLinkerRows(member, offset, holder);
        }
    };

    // The long-name member lists its names.
    struct LongNameList {
        static uint32_t ContentRows(const Structure& s, uint32_t) {
            return static_cast<uint32_t>(s.LongNames().size());
        }
        static NodeId Content(const Structure&, uint32_t member, uint32_t row) {
            return Items::Outer(Kind::LongName, member, row);
        }
        static void ConsiderContent(const Structure& s, uint32_t member, uint32_t offset,
                                    SmallestHolder& holder) {
            s.ConsiderLongName(member, offset, holder);
        }
    };
    // An object member lists the object's own "COFF".
    struct ObjectTree {
        static uint32_t ContentRows(const Structure&, uint32_t) { return 1; }
        static NodeId Content(const Structure& s, uint32_t member, uint32_t) {
            return s.m_items.Inner({member, static_cast<uint32_t>(ObjectKind::Coff), 0, 0});
        }
        static void ConsiderContent(const Structure& s, uint32_t member, uint32_t offset,
                                    SmallestHolder& holder) {
            s.ConsiderObjectNode(member, offset, holder);
        }
    };
    // Any other data are one node.
    struct DataBlock {
        static uint32_t ContentRows(const Structure&, uint32_t) { return 1; }
        static NodeId Content(const Structure&, uint32_t member, uint32_t) {
            return Items::Outer(Kind::Data, member);
        }
        static void ConsiderContent(const Structure& s, uint32_t member, uint32_t,
                                    SmallestHolder& holder) {
            const NodeId item = Items::Outer(Kind::Data, member);
            holder.Consider(item, s.RangeForItem(item));
        }
    };
    // A member whose data this file does not hold lists its header only.
    struct Nothing {
        static uint32_t ContentRows(const Structure&, uint32_t) { return 0; }
        static NodeId Content(const Structure&, uint32_t, uint32_t) { return kNoItem; }
        static void ConsiderContent(const Structure&, uint32_t, uint32_t, SmallestHolder&) {}
    };

    template <typename R>
    static constexpr Role DescribeRole(MemberRole role, std::span<const LinkerPart> parts = {},
                                       LinkerPart symbolPart = LinkerPart::Symbols) {
        return {role, parts, symbolPart, &R::ContentRows, &R::Content, &R::ConsiderContent};
    }
    static const std::array<Role, 8> kRoles;
    static const Role& RoleOf(const Structure& s, uint32_t member) {
        return kRoles[static_cast<size_t>(s.RoleOf(member))];
    }

    // ------------------------------------------------------------------------------------------
    // The kinds of nodes, by LibraryNodeKind.

    struct Descriptor {
        Kind key;
        // Which parts of the identity the kind uses; those it does not are 0 in every node, so
        // that a node has one identity. A kind that uses the member is valid for members of the
        // library only.
        bool usesMember;
        bool usesIndex;
        // Whether the identity's parts name a node of the open library.
        bool (*isValid)(const Structure&, NodeId);
        uint32_t (*childCount)(const Structure&, NodeId);
        NodeId (*child)(const Structure&, NodeId, uint32_t row); // row below childCount
        NodeId (*parent)(const Structure&, NodeId);
        uint32_t (*row)(const Structure&, NodeId);
        void (*label)(const Structure&, NodeId, LabelBuffer&);
        std::optional<ByteRange> (*range)(const Structure&, NodeId);
        void (*meaning)(const Structure&, NodeId, LabelBuffer&);
        std::optional<Reference> (*reference)(const Structure&, NodeId);
    };

    // Kinds whose label says all there is, and whose value leads nowhere.
    struct Meaningless {
        static void Meaning(const Structure&, NodeId, LabelBuffer&) {}
    };
    struct LeadsNowhere {
        static std::optional<Reference> LeadsTo(const Structure&, NodeId) { return std::nullopt; }
    };
    struct Leaf {
        static uint32_t ChildCount(const Structure&, NodeId) { return 0; }
        static NodeId Child(const Structure&, NodeId, uint32_t) { return kNoItem; }
    };
    // The identity parts a kind uses.
    struct Alone {
        static constexpr bool kUsesMember = false;
        static constexpr bool kUsesIndex = false;
    };
    struct OfMember {
        static constexpr bool kUsesMember = true;
        static constexpr bool kUsesIndex = false;
    };
    struct RowOfMember {
        static constexpr bool kUsesMember = true;
        static constexpr bool kUsesIndex = true;
    };

    // "Archive", the one node at the top.
    struct Archive : Alone, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::Archive;
        static bool IsValid(const Structure&, NodeId) { return true; }
        static uint32_t ChildCount(const Structure& s, NodeId) { return 1 + s.MemberCount(); }
        static NodeId Child(const Structure&, NodeId, uint32_t row) {
            return row == 0 ? Items::Outer(Kind::Signature) : Items::Outer(Kind::Member, row - 1);
        }
        static NodeId Parent(const Structure&, NodeId) { return kRootNode; }
        static uint32_t Row(const Structure&, NodeId) { return 0; }
        static void Label(const Structure&, NodeId, LabelBuffer& label) { label.Text("Archive"); }
        static std::optional<ByteRange> Range(const Structure& s, NodeId) {
            return ByteRange{0, s.m_image.size};
        }
    };

    // "Signature", first below "Archive".
    struct Signature : Alone, Leaf, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::Signature;
        static bool IsValid(const Structure&, NodeId) { return true; }
        static NodeId Parent(const Structure&, NodeId) { return Items::Outer(Kind::Archive); }
        static uint32_t Row(const Structure&, NodeId) { return 0; }
        static void Label(const Structure&, NodeId, LabelBuffer& label) { label.Text("Signature"); }
        static std::optional<ByteRange> Range(const Structure&, NodeId) {
            return ByteRange{0, kArchiveSignatureSize};
        }
    };

    // A member: its header, then what its role lists.
    struct Member : OfMember, LeadsNowhere {
        static constexpr Kind kKind = Kind::Member;
        static bool IsValid(const Structure&, NodeId) { return true; }
        static uint32_t ChildCount(const Structure& s, NodeId item) {
            return 1 + s.ContentRows(MemberOf(item));
        }
        static NodeId Child(const Structure& s, NodeId item, uint32_t row) {
            const uint32_t member = MemberOf(item);
            if (row == 0)
                return Items::Outer(Kind::MemberHeader, member);
            return RoleOf(s, member).content(s, member, row - 1);
        }
        static NodeId Parent(const Structure&, NodeId) { return Items::Outer(Kind::Archive); }
        static uint32_t Row(const Structure&, NodeId item) { return 1 + MemberOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            const uint32_t member = MemberOf(item);
            label.Text("[0x").Hex(member).Text("] \"");
            label.Text(ArchiveMemberName(s.m_labelBytes, s.m_layout, member)).Text("\"");
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            // The header and the data, not the pad byte.
            const ArchiveMember& member = s.MemberAt(MemberOf(item));
            return ByteRange{member.headerOffset, kArchiveMemberHeaderSize + member.dataSize};
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            const uint32_t member = MemberOf(item);
            if (s.RoleOf(member) == MemberRole::Object)
                s.PutImport(s.MemberAt(member).Data(s.m_labelBytes), meaning);
        }
    };

    // "Header", first below its member.
    struct MemberHeader : OfMember, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::MemberHeader;
        static bool IsValid(const Structure&, NodeId) { return true; }
        static uint32_t ChildCount(const Structure&, NodeId) { return kMemberHeaderFieldCount; }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return Items::Outer(Kind::HeaderField, MemberOf(item), row);
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::Member, MemberOf(item));
        }
        static uint32_t Row(const Structure&, NodeId) { return 0; }
        static void Label(const Structure&, NodeId, LabelBuffer& label) { label.Text("Header"); }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return ByteRange{s.MemberAt(MemberOf(item)).headerOffset, kArchiveMemberHeaderSize};
        }
    };

    // A field of a member header, index: the field.
    struct HeaderField : RowOfMember, Leaf {
        static constexpr Kind kKind = Kind::HeaderField;
        static bool IsValid(const Structure&, NodeId item) {
            return IndexOf(item) < kMemberHeaderFieldCount;
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::MemberHeader, MemberOf(item));
        }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatHeaderField(MemberOf(item), IndexOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return FieldRange(s.m_image, s.MemberAt(MemberOf(item)).headerOffset,
                              MemberHeaderFieldSpan(IndexOf(item)));
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanHeaderField(MemberOf(item), IndexOf(item), meaning);
        }
        // A "/123" name leads to its long name.
        static std::optional<Reference> LeadsTo(const Structure& s, NodeId item) {
            if (IndexOf(item) != static_cast<uint32_t>(MemberHeaderField::Name))
                return std::nullopt;
            return s.ToLongName(MemberOf(item));
        }
    };

    // "Data", the data of a member that is neither an index, the long names nor an object.
    struct Data : OfMember, Leaf, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::Data;
        static bool IsValid(const Structure& s, NodeId item) {
            return s.RoleOf(MemberOf(item)) == MemberRole::Other;
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::Member, MemberOf(item));
        }
        static uint32_t Row(const Structure&, NodeId) { return 1; }
        static void Label(const Structure&, NodeId, LabelBuffer& label) { label.Text("Data"); }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            const ArchiveMember& member = s.MemberAt(MemberOf(item));
            return ByteRange{member.DataOffset(), member.dataSize};
        }
    };

    // A part of a linker member, index: the LinkerPart.
    struct LinkerPartNode : RowOfMember, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::LinkerPart;
        static bool IsValid(const Structure& s, NodeId item) {
            const auto parts = RoleOf(s, MemberOf(item)).parts;
            return std::find(parts.begin(), parts.end(), LinkerPart{IndexOf(item)}) != parts.end();
        }
        static uint32_t ChildCount(const Structure& s, NodeId item) {
            const Part& part = PartAt(IndexOf(item));
            return part.rows == nullptr ? 0 : s.Linker(MemberOf(item)).*part.rows;
        }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return Items::Outer(PartAt(IndexOf(item)).rowKind, MemberOf(item), row);
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::Member, MemberOf(item));
        }
        static uint32_t Row(const Structure& s, NodeId item) {
            const auto parts = RoleOf(s, MemberOf(item)).parts;
            return 1 + static_cast<uint32_t>(
                           std::find(parts.begin(), parts.end(), LinkerPart{IndexOf(item)}) -
                           parts.begin());
        }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            const Part& part = PartAt(IndexOf(item));
            label.Text(part.name);
            if (!part.counted)
                return;
            const uint32_t member = MemberOf(item);
            const LinkerMemberLayout linker = s.Linker(member);
            label.Text(" -- ");
            s.PutLinkerNumber(member, (linker.*part.span).offset, linker.numberSize, label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            const ByteSpan span = s.Linker(MemberOf(item)).*PartAt(IndexOf(item)).span;
            return ByteRange{span.offset, span.size};
        }
    };

    // A row of the symbols, index: the row of the first member's "Symbols" or the second's
    // "Indices".
    struct LinkerSymbol : RowOfMember, Leaf, Meaningless {
        static constexpr Kind kKind = Kind::LinkerSymbol;
        static bool IsValid(const Structure& s, NodeId item) {
            const uint32_t member = MemberOf(item);
            return IsLinkerMember(s.RoleOf(member)) &&
                   IndexOf(item) < s.Linker(member).listedSymbols;
        }
        static NodeId Parent(const Structure& s, NodeId item) {
            const uint32_t member = MemberOf(item);
            return Items::Outer(Kind::LinkerPart, member,
                                static_cast<uint32_t>(RoleOf(s, member).symbolPart));
        }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatLinkerSymbol(MemberOf(item), IndexOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            const LinkerMemberLayout linker = s.Linker(MemberOf(item));
            return ByteRange{linker.symbolEntries.offset + linker.entrySize * IndexOf(item),
                             linker.entrySize};
        }
        // The member that defines the symbol.
        static std::optional<Reference> LeadsTo(const Structure& s, NodeId item) {
            return s.ToMember(s.MemberOfSymbol(MemberOf(item), IndexOf(item)));
        }
    };

    // A row of the second linker member's "Offsets", index: the row.
    struct MemberOffset : RowOfMember, Leaf, Meaningless {
        static constexpr Kind kKind = Kind::MemberOffset;
        static bool IsValid(const Structure& s, NodeId item) {
            const uint32_t member = MemberOf(item);
            return s.RoleOf(member) == MemberRole::SecondLinker &&
                   IndexOf(item) < s.Linker(member).listedMembers;
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::LinkerPart, MemberOf(item),
                                static_cast<uint32_t>(LinkerPart::MemberOffsets));
        }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatMemberOffset(MemberOf(item), IndexOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return ByteRange{s.Linker(MemberOf(item)).memberOffsets.offset + 4 * IndexOf(item), 4};
        }
        // The member whose header lies there.
        static std::optional<Reference> LeadsTo(const Structure& s, NodeId item) {
            return s.ToMember(s.MemberOfOffsetRow(MemberOf(item), IndexOf(item)));
        }
    };

    // A name of the long-name member, index: the name.
    struct LongName : RowOfMember, Leaf, Meaningless, LeadsNowhere {
        static constexpr Kind kKind = Kind::LongName;
        static bool IsValid(const Structure& s, NodeId item) {
            return s.RoleOf(MemberOf(item)) == MemberRole::LongNames &&
                   IndexOf(item) < s.LongNames().size();
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return Items::Outer(Kind::Member, MemberOf(item));
        }
        static uint32_t Row(const Structure&, NodeId item) { return 1 + IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatLongName(MemberOf(item), IndexOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            const LongNameEntry& name = s.LongNames()[IndexOf(item)];
            return ByteRange{s.MemberAt(MemberOf(item)).DataOffset() + name.offset, name.framed};
        }
    };

    template <typename K> static constexpr Descriptor Describe() {
        return {K::kKind,       K::kUsesMember, K::kUsesIndex, &K::IsValid,
                &K::ChildCount, &K::Child,      &K::Parent,    &K::Row,
                &K::Label,      &K::Range,      &K::Meaning,   &K::LeadsTo};
    }
    // LibraryNodeKind's values run from 1 to this; a kind without a row names no node.
    static constexpr size_t kKindCount = static_cast<size_t>(Kind::LongName);
    static const std::array<Descriptor, kKindCount> kTable;

    // The descriptor of `item`'s kind, or null for an identity of no kind.
    static const Descriptor* Of(NodeId item) {
        const auto kind = static_cast<size_t>(Items::OuterKind(item));
        return kind - 1 < kTable.size() ? &kTable[kind - 1] : nullptr;
    }
    // The descriptor of a node known to be valid.
    static const Descriptor& OfValid(NodeId item) {
        return kTable[static_cast<size_t>(Items::OuterKind(item)) - 1];
    }
};

constexpr std::array<LibraryStructure::Kinds::Part, 6> LibraryStructure::Kinds::kParts =
    InOrder<Part, 6>({{
                         {LinkerPart::SymbolCount, "NumberOfSymbols",
                          &LinkerMemberLayout::symbolCount, true, nullptr, Kind::LinkerSymbol},
                         {LinkerPart::Symbols, "Symbols", &LinkerMemberLayout::symbolEntries, false,
                          &LinkerMemberLayout::listedSymbols, Kind::LinkerSymbol},
                         {LinkerPart::MemberCount, "NumberOfMembers",
                          &LinkerMemberLayout::memberCount, true, nullptr, Kind::LinkerSymbol},
                         {LinkerPart::MemberOffsets, "Offsets", &LinkerMemberLayout::memberOffsets,
                          false, &LinkerMemberLayout::listedMembers, Kind::MemberOffset},
                         {LinkerPart::Indices, "Indices", &LinkerMemberLayout::symbolEntries, false,
                          &LinkerMemberLayout::listedSymbols, Kind::LinkerSymbol},
                         {LinkerPart::Strings, "Strings", &LinkerMemberLayout::strings, false,
                          nullptr, Kind::LinkerSymbol},
                     }},
                     0);

constexpr std::array<LibraryStructure::Kinds::Role, 8> LibraryStructure::Kinds::kRoles =
    InOrder<Role, 8>({{
                         DescribeRole<SymbolIndex>(MemberRole::FirstLinker, kFirstLinkerParts),
                         DescribeRole<SymbolIndex>(MemberRole::FirstLinker64, kFirstLinkerParts),
                         DescribeRole<SymbolIndex>(MemberRole::SecondLinker, kSecondLinkerParts,
                                                   LinkerPart::Indices),
                         DescribeRole<LongNameList>(MemberRole::LongNames),
                         DescribeRole<ObjectTree>(MemberRole::Object),
                         DescribeRole<DataBlock>(MemberRole::Other),
                         DescribeRole<Nothing>(MemberRole::External),
                         DescribeRole<Nothing>(MemberRole::Unreadable),
                     }},
                     0);

constexpr std::array<LibraryStructure::Kinds::Descriptor, LibraryStructure::Kinds::kKindCount>
    LibraryStructure::Kinds::kTable = InOrder<Descriptor, kKindCount>(
        {
            Describe<Archive>(),
            Describe<Signature>(),
            Describe<Member>(),
            Describe<MemberHeader>(),
            Describe<HeaderField>(),
            Describe<Data>(),
            Describe<LinkerPartNode>(),
            Describe<LinkerSymbol>(),
            Describe<MemberOffset>(),
            Describe<LongName>(),
        },
        1);

// ---------------------------------------------------------------------------------------------
// The library's own nodes, asked of their kind's descriptor

bool LibraryStructure::IsValidOuter(NodeId item) const {
    const Kinds::Descriptor* kind = Kinds::Of(item);
    if (kind == nullptr)
        return false;
    const uint32_t member = Items::OuterMember(item);
    return (kind->usesMember ? member < MemberCount() : member == 0) &&
           (kind->usesIndex || Items::OuterIndex(item) == 0) && kind->isValid(*this, item);
}

uint32_t LibraryStructure::OuterChildCount(NodeId item) const {
    return Kinds::OfValid(item).childCount(*this, item);
}

NodeId LibraryStructure::OuterChild(NodeId item, uint32_t row) const {
    return Kinds::OfValid(item).child(*this, item, row);
}

NodeId LibraryStructure::OuterParent(NodeId item) const {
    return Kinds::OfValid(item).parent(*this, item);
}

uint32_t LibraryStructure::OuterRow(NodeId item) const {
    return Kinds::OfValid(item).row(*this, item);
}

void LibraryStructure::FormatOuter(NodeId item, LabelBuffer& label) const {
    Kinds::OfValid(item).label(*this, item, label);
}

std::optional<ByteRange> LibraryStructure::OuterRange(NodeId item) const {
    return Kinds::OfValid(item).range(*this, item);
}

void LibraryStructure::FormatOuterMeaning(NodeId item, LabelBuffer& meaning) const {
    Kinds::OfValid(item).meaning(*this, item, meaning);
}

std::optional<Reference> LibraryStructure::OuterReference(NodeId item) const {
    return Kinds::OfValid(item).reference(*this, item);
}

// ---------------------------------------------------------------------------------------------
// What a member lists, asked of its role's descriptor

std::span<const LinkerPart> LibraryStructure::PartsOf(uint32_t member) const {
    return Kinds::RoleOf(*this, member).parts;
}

uint32_t LibraryStructure::ContentRows(uint32_t member) const {
    return Kinds::RoleOf(*this, member).contentRows(*this, member);
}

void LibraryStructure::ConsiderContent(uint32_t member, uint32_t offset,
                                       SmallestHolder& holder) const {
    Kinds::RoleOf(*this, member).considerContent(*this, member, offset, holder);
}

} // namespace structure
