// What each kind of node is. For every NodeKind one descriptor says which identities of that kind
// name a node of the open image, how many children such a node has and which they are, its parent,
// its row among its siblings, its label and the range its selection frames. The structure's
// answers look the kind up in one table and ask its descriptor, so adding a kind of node is adding
// a descriptor and its row. Labels and ranges are worked out in structure_labels.cpp and
// selection_mapping.cpp; the descriptors say which of them a kind uses.

#include "structure/coff_structure.h"
#include "structure/record_fields.h"

#include <array>
#include <cstddef>
#include <optional>

using namespace coff;

namespace structure {

// With the descriptors rather than with opening: the validity and the row of every top-level node
// ask it.
uint32_t CoffStructure::TopLevelRowOf(uint32_t node) const {
    for (uint32_t row = 0; row < m_topLevelRows; ++row) {
        if (m_topLevel[row] == node)
            return row;
    }
    return m_topLevelRows;
}

struct CoffStructure::Kinds {
    using Kind = NodeKind;
    using Structure = CoffStructure;

    struct Descriptor {
        NodeKind kind;
        // Which parts of the identity the kind uses; those it does not are 0 in every node, so
        // that a node has one identity.
        bool usesEntry;
        bool usesField;
        // Whether the identity's parts name a node of the open image.
        bool (*isValid)(const Structure&, NodeId);
        uint32_t (*childCount)(const Structure&, NodeId);
        NodeId (*child)(const Structure&, NodeId, uint32_t row); // row below childCount
        NodeId (*parent)(const Structure&, NodeId);
        uint32_t (*row)(const Structure&, NodeId);
        void (*label)(const Structure&, NodeId, LabelBuffer&);
        std::optional<ByteRange> (*range)(const Structure&, NodeId);
        void (*meaning)(const Structure&, NodeId, LabelBuffer&);
    };

    // Kinds whose label says all there is.
    struct Meaningless {
        static void Meaning(const Structure&, NodeId, LabelBuffer&) {}
    };

    // Most kinds use the index only; fields have no children, and frame their own bytes.
    struct IndexOnly {
        static constexpr bool kUsesEntry = false;
        static constexpr bool kUsesField = false;
    };
    struct Leaf {
        static uint32_t ChildCount(const Structure&, NodeId) { return 0; }
        static NodeId Child(const Structure&, NodeId, uint32_t) { return kNoItem; }
    };

    // "COFF", the one node at the top.
    struct Coff : IndexOnly, Meaningless {
        static constexpr Kind kKind = Kind::Coff;
        static bool IsValid(const Structure&, NodeId item) { return IndexOf(item) == 0; }
        static uint32_t ChildCount(const Structure& s, NodeId) { return s.m_topLevelRows; }
        static NodeId Child(const Structure& s, NodeId, uint32_t row) {
            return MakeItem(Kind::TopLevel, s.m_topLevel[row]);
        }
        static NodeId Parent(const Structure&, NodeId) { return kRootNode; }
        static uint32_t Row(const Structure&, NodeId) { return 0; }
        static void Label(const Structure&, NodeId, LabelBuffer& label) { label.Text("COFF"); }
        static std::optional<ByteRange> Range(const Structure& s, NodeId) {
            return ByteRange{0, s.m_image.size};
        }
    };

    // The nodes below "COFF", whose index is the TopLevelNode they are (the object's kind says
    // which it lists, in which order).
    struct TopLevel : IndexOnly, Meaningless {
        static constexpr Kind kKind = Kind::TopLevel;
        static bool IsValid(const Structure& s, NodeId item) {
            return s.TopLevelRowOf(IndexOf(item)) < s.m_topLevelRows;
        }
        static uint32_t ChildCount(const Structure& s, NodeId item) {
            switch (IndexOf(item)) {
            case kHeader:
                return s.m_headerFieldCount;
            case kSections:
                return s.m_listedSections;
            case kSymbols:
                return s.m_symbolRows;
            default:
                return 0;
            }
        }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            switch (IndexOf(item)) {
            case kHeader:
                return MakeItem(Kind::HeaderField, row);
            case kSections:
                return MakeItem(Kind::Section, row);
            default:
                return MakeItem(Kind::Symbol, row);
            }
        }
        static NodeId Parent(const Structure&, NodeId) { return MakeItem(Kind::Coff, 0); }
        static uint32_t Row(const Structure& s, NodeId item) {
            return s.TopLevelRowOf(IndexOf(item));
        }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatTopLevel(IndexOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForTopLevel(IndexOf(item));
        }
    };

    // A field of the header, index: its row.
    struct HeaderField : IndexOnly, Leaf {
        static constexpr Kind kKind = Kind::HeaderField;
        static bool IsValid(const Structure& s, NodeId item) {
            return IndexOf(item) < s.m_headerFieldCount;
        }
        static NodeId Parent(const Structure&, NodeId) { return MakeItem(Kind::TopLevel, kHeader); }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatHeaderField(IndexOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanHeaderField(IndexOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForHeaderField(IndexOf(item));
        }
    };

    // A section, index: the section.
    struct Section : IndexOnly {
        static constexpr Kind kKind = Kind::Section;
        static bool IsValid(const Structure& s, NodeId item) {
            return IndexOf(item) < s.m_listedSections;
        }
        static uint32_t ChildCount(const Structure&, NodeId) { return kSectionFields.size(); }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return MakeItem(Kind::SectionField, IndexOf(item), 0, row);
        }
        static NodeId Parent(const Structure&, NodeId) {
            return MakeItem(Kind::TopLevel, kSections);
        }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatSection(IndexOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanSection(IndexOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForSection(IndexOf(item));
        }
    };

    // A field of a section's header, index: the section, field: its row. NumberOfRelocations
    // holds the section's relocation entries.
    struct SectionField {
        static constexpr Kind kKind = Kind::SectionField;
        static constexpr bool kUsesEntry = false;
        static constexpr bool kUsesField = true;
        static bool IsValid(const Structure& s, NodeId item) {
            return IndexOf(item) < s.m_listedSections && FieldOf(item) < kSectionFields.size();
        }
        static uint32_t ChildCount(const Structure& s, NodeId item) {
            return FieldOf(item) == kNumberOfRelocationsRow ? s.m_relocations[IndexOf(item)].count
                                                            : 0;
        }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return MakeItem(Kind::Relocation, IndexOf(item), row);
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return MakeItem(Kind::Section, IndexOf(item));
        }
        static uint32_t Row(const Structure&, NodeId item) { return FieldOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatSectionField(IndexOf(item), FieldOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanSectionField(IndexOf(item), FieldOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForSectionField(IndexOf(item), FieldOf(item));
        }
    };

    // A relocation entry, index: the section, entry: its row.
    struct Relocation : Meaningless {
        static constexpr Kind kKind = Kind::Relocation;
        static constexpr bool kUsesEntry = true;
        static constexpr bool kUsesField = false;
        static bool IsValid(const Structure& s, NodeId item) {
            const uint32_t section = IndexOf(item);
            return section < s.m_listedSections && EntryOf(item) < s.m_relocations[section].count;
        }
        static uint32_t ChildCount(const Structure&, NodeId) { return kRelocationFields.size(); }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return MakeItem(Kind::RelocationField, IndexOf(item), EntryOf(item), row);
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return MakeItem(Kind::SectionField, IndexOf(item), 0, kNumberOfRelocationsRow);
        }
        static uint32_t Row(const Structure&, NodeId item) { return EntryOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatRelocation(IndexOf(item), EntryOf(item), label);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForRelocation(IndexOf(item), EntryOf(item));
        }
    };

    // A field of a relocation entry, index: the section, entry: the entry, field: its row.
    struct RelocationField : Leaf {
        static constexpr Kind kKind = Kind::RelocationField;
        static constexpr bool kUsesEntry = true;
        static constexpr bool kUsesField = true;
        static bool IsValid(const Structure& s, NodeId item) {
            return Relocation::IsValid(s, item) && FieldOf(item) < kRelocationFields.size();
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return MakeItem(Kind::Relocation, IndexOf(item), EntryOf(item));
        }
        static uint32_t Row(const Structure&, NodeId item) { return FieldOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatRelocationField(IndexOf(item), EntryOf(item), FieldOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanRelocationField(IndexOf(item), EntryOf(item), FieldOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForRelocationField(IndexOf(item), EntryOf(item), FieldOf(item));
        }
    };

    // A row under "Symbols" (a symbol record, or an auxiliary record), index: the row.
    struct Symbol : IndexOnly {
        static constexpr Kind kKind = Kind::Symbol;
        static bool IsValid(const Structure& s, NodeId item) {
            return IndexOf(item) < s.m_symbolRows;
        }
        static uint32_t ChildCount(const Structure&, NodeId) { return kSymbolFields.size(); }
        static NodeId Child(const Structure&, NodeId item, uint32_t row) {
            return MakeItem(Kind::SymbolField, IndexOf(item), 0, row);
        }
        static NodeId Parent(const Structure&, NodeId) {
            return MakeItem(Kind::TopLevel, kSymbols);
        }
        static uint32_t Row(const Structure&, NodeId item) { return IndexOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatSymbol(IndexOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanSymbol(IndexOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForSymbol(IndexOf(item));
        }
    };

    // A field of a row under "Symbols", index: the row, field: its row.
    struct SymbolField : Leaf {
        static constexpr Kind kKind = Kind::SymbolField;
        static constexpr bool kUsesEntry = false;
        static constexpr bool kUsesField = true;
        static bool IsValid(const Structure& s, NodeId item) {
            return IndexOf(item) < s.m_symbolRows && FieldOf(item) < kSymbolFields.size();
        }
        static NodeId Parent(const Structure&, NodeId item) {
            return MakeItem(Kind::Symbol, IndexOf(item));
        }
        static uint32_t Row(const Structure&, NodeId item) { return FieldOf(item); }
        static void Label(const Structure& s, NodeId item, LabelBuffer& label) {
            s.FormatSymbolField(IndexOf(item), FieldOf(item), label);
        }
        static void Meaning(const Structure& s, NodeId item, LabelBuffer& meaning) {
            s.MeanSymbolField(IndexOf(item), FieldOf(item), meaning);
        }
        static std::optional<ByteRange> Range(const Structure& s, NodeId item) {
            return s.RangeForSymbolField(IndexOf(item), FieldOf(item));
        }
    };

    template <typename K> static constexpr Descriptor Describe() {
        return {K::kKind,   K::kUsesEntry, K::kUsesField, &K::IsValid, &K::ChildCount, &K::Child,
                &K::Parent, &K::Row,       &K::Label,     &K::Range,   &K::Meaning};
    }
    // The rows in the order of NodeKind's values from 1, or a compile-time error.
    template <size_t N>
    static constexpr std::array<Descriptor, N> InKindOrder(std::array<Descriptor, N> table) {
        for (size_t row = 0; row < N; ++row) {
            if (static_cast<size_t>(table[row].kind) != row + 1)
                throw "the table is not in the order of NodeKind";
        }
        return table;
    }
    // NodeKind's values run from 1 to this; a kind without a row names no node.
    static constexpr size_t kKindCount = static_cast<size_t>(Kind::SymbolField);
    static const std::array<Descriptor, kKindCount> kTable;

    // The descriptor of `item`'s kind, or null for an identity of no kind.
    static const Descriptor* Of(NodeId item) {
        const auto kind = static_cast<size_t>(KindOf(item));
        return kind - 1 < kTable.size() ? &kTable[kind - 1] : nullptr;
    }
    // The descriptor of a node known to be valid.
    static const Descriptor& OfValid(NodeId item) {
        return kTable[static_cast<size_t>(KindOf(item)) - 1];
    }
};

constexpr std::array<CoffStructure::Kinds::Descriptor, CoffStructure::Kinds::kKindCount>
    CoffStructure::Kinds::kTable = InKindOrder<kKindCount>({
        Describe<Coff>(),
        Describe<TopLevel>(),
        Describe<HeaderField>(),
        Describe<Section>(),
        Describe<SectionField>(),
        Describe<Relocation>(),
        Describe<RelocationField>(),
        Describe<Symbol>(),
        Describe<SymbolField>(),
    });

bool CoffStructure::IsValid(NodeId item) const {
    const Kinds::Descriptor* kind = Kinds::Of(item);
    return IsOpen() && kind != nullptr && (kind->usesEntry || EntryOf(item) == 0) &&
           (kind->usesField || FieldOf(item) == 0) && kind->isValid(*this, item);
}

uint32_t CoffStructure::ChildCount(NodeId item) const {
    if (item != kRootNode && !IsValid(item))
        return 0;
    return ChildCountOfValid(item);
}

uint32_t CoffStructure::ChildCountOfValid(NodeId item) const {
    if (item == kRootNode)
        return IsOpen() ? 1 : 0;
    return Kinds::OfValid(item).childCount(*this, item);
}

NodeId CoffStructure::Child(NodeId item, uint32_t row) const {
    if (row >= ChildCount(item))
        return kNoItem;
    return ChildOfValid(item, row);
}

NodeId CoffStructure::ChildOfValid(NodeId item, uint32_t row) const {
    if (item == kRootNode)
        return MakeItem(NodeKind::Coff, 0);
    return Kinds::OfValid(item).child(*this, item, row);
}

NodeId CoffStructure::Parent(NodeId item) const {
    return IsValid(item) ? Kinds::OfValid(item).parent(*this, item) : kNoItem;
}

uint32_t CoffStructure::Row(NodeId item) const {
    return IsValid(item) ? Kinds::OfValid(item).row(*this, item) : 0;
}

std::string_view CoffStructure::FormatLabel(NodeId item, LabelBuffer& label) const {
    if (!IsValid(item))
        return label.Clear().View();
    return FormatValidLabel(item, label);
}

std::string_view CoffStructure::FormatValidLabel(NodeId item, LabelBuffer& label) const {
    Kinds::OfValid(item).label(*this, item, label.Clear());
    return label.View();
}

std::string_view CoffStructure::FormatMeaning(NodeId item, LabelBuffer& meaning) const {
    if (!IsValid(item))
        return meaning.Clear().View();
    return FormatValidMeaning(item, meaning);
}

std::string_view CoffStructure::FormatValidMeaning(NodeId item, LabelBuffer& meaning) const {
    Kinds::OfValid(item).meaning(*this, item, meaning.Clear());
    return meaning.View();
}

std::optional<ByteRange> CoffStructure::RangeForItem(NodeId item) const {
    if (!IsValid(item))
        return std::nullopt;
    return RangeForValid(item);
}

std::optional<ByteRange> CoffStructure::RangeForValid(NodeId item) const {
    return Kinds::OfValid(item).range(*this, item);
}

} // namespace structure
