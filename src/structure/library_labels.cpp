// The labels of a library's tree and the ranges its nodes frame. Like an object's, they show the
// bytes as the library was opened; a member object's nodes are the object's own.

#include "structure/library_structure.h"

#include "common/hex_digits.h"
#include "structure/record_fields.h"

using namespace coff;

namespace structure {

namespace {

using Kind = LibraryNodeKind;
using Items = CLibraryItems;

// Where a symbol or an offset leads: " -> [0x<member>]", or " -> none" for no member's header.
void PutTarget(std::optional<uint32_t> member, LabelBuffer& label) {
    if (member)
        label.Text(" -> [0x").Hex(*member).Text("]");
    else
        label.Text(" -> none");
}

// A range moved by `offset`, in the 32-bit arithmetic every range is computed in.
std::optional<ShowRange> Moved(std::optional<ShowRange> range, uint32_t offset) {
    if (range)
        range->first += offset;
    return range;
}

ShowRange RangeOf(ByteSpan span) {
    return {span.offset, span.size};
}

// A number of a linker member in hexadecimal, as "%llx" writes it: "/SYM64/" holds 8-byte ones.
void PutHex64(uint64_t value, LabelBuffer& label) {
    const auto high = static_cast<uint32_t>(value >> 32);
    if (high == 0) {
        label.Hex(static_cast<uint32_t>(value));
        return;
    }
    char low[8];
    common::PutHexDigits(static_cast<uint32_t>(value), 8, common::HexCase::kLower, low);
    label.Hex(high).Text({low, sizeof low});
}

} // namespace

std::string_view CLibraryStructure::FormatLabel(NodeId item, LabelBuffer& label) const {
    label.Clear();
    if (!IsValid(item))
        return label.View();
    if (!Items::IsInner(item)) {
        FormatOuter(item, label);
        return label.View();
    }
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    return object->structure.FormatLabel(inner, label);
}

void CLibraryStructure::FormatOuter(NodeId item, LabelBuffer& label) const {
    const uint32_t member = Items::OuterMember(item);
    const uint32_t index = Items::OuterIndex(item);
    switch (Items::OuterKind(item)) {
    case Kind::Archive:
        label.Text("Archive");
        break;
    case Kind::Signature:
        label.Text("Signature");
        break;
    case Kind::Member:
        label.Text("[0x").Hex(member).Text("] \"");
        label.Text(ArchiveMemberName(m_labelBytes, m_layout, member)).Text("\"");
        break;
    case Kind::MemberHeader:
        label.Text("Header");
        break;
    case Kind::HeaderField:
        label.Text(MemberHeaderFieldSpan(index).label).Text(" -- \"");
        label.Text(MemberHeaderFieldText(m_labelBytes, MemberAt(member).headerOffset, index));
        label.Text("\"");
        break;
    case Kind::Data:
        label.Text("Data");
        break;
    case Kind::LinkerPart:
        FormatLinkerPart(member, LinkerPart{index}, label);
        break;
    case Kind::LinkerSymbol:
        FormatLinkerSymbol(member, index, label);
        break;
    case Kind::MemberOffset:
        FormatMemberOffset(member, index, label);
        break;
    case Kind::LongName: {
        const LongNameEntry& name = LongNames()[index];
        const ImageView data = MemberAt(member).Data(m_labelBytes);
        label.Text("0x").Hex(name.offset).Text(" -- \"");
        label.Text({reinterpret_cast<const char*>(data.data) + name.offset, name.length});
        label.Text("\"");
        break;
    }
    }
}

void CLibraryStructure::FormatLinkerPart(uint32_t member, LinkerPart part,
                                         LabelBuffer& label) const {
    const LinkerMemberLayout linker = Linker(member);
    const auto count = [&](ByteSpan span) {
        return ReadLinkerNumber(m_labelBytes, MemberAt(member), span.offset, linker.numberSize);
    };
    switch (part) {
    case LinkerPart::SymbolCount:
        label.Text("NumberOfSymbols -- 0x");
        PutHex64(count(linker.symbolCount), label);
        break;
    case LinkerPart::Symbols:
        label.Text("Symbols");
        break;
    case LinkerPart::MemberCount:
        label.Text("NumberOfMembers -- 0x");
        PutHex64(count(linker.memberCount), label);
        break;
    case LinkerPart::MemberOffsets:
        label.Text("Offsets");
        break;
    case LinkerPart::Indices:
        label.Text("Indices");
        break;
    case LinkerPart::Strings:
        label.Text("Strings");
        break;
    }
}

void CLibraryStructure::FormatLinkerSymbol(uint32_t member, uint32_t row,
                                           LabelBuffer& label) const {
    const LinkerMemberLayout linker = Linker(member);
    label.Text("[0x").Hex(row).Text("]");
    const std::vector<uint32_t>& starts = SymbolNameStarts(member);
    if (row < starts.size())
        label.Text(NameAt(m_labelBytes, linker.strings, starts[row]));
    const uint32_t entry = linker.symbolEntries.offset + linker.entrySize * row;
    label.Text(" -- 0x");
    PutHex64(ReadLinkerNumber(m_labelBytes, MemberAt(member), entry, linker.entrySize), label);
    PutTarget(MemberOfSymbol(member, row), label);
}

void CLibraryStructure::FormatMemberOffset(uint32_t member, uint32_t row,
                                           LabelBuffer& label) const {
    const LinkerMemberLayout linker = Linker(member);
    const uint32_t entry = linker.memberOffsets.offset + 4 * row;
    label.Text("[0x").Hex(row).Text("] 0x");
    PutHex64(ReadLinkerNumber(m_labelBytes, MemberAt(member), entry, 4), label);
    PutTarget(MemberOfOffsetRow(member, row), label);
}

std::optional<ShowRange> CLibraryStructure::RangeForItem(NodeId item) const {
    if (!IsValid(item))
        return std::nullopt;
    if (!Items::IsInner(item))
        return OuterRange(item);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    return Moved(object->structure.RangeForItem(inner), MemberAt(member).DataOffset());
}

std::optional<ShowRange> CLibraryStructure::OuterRange(NodeId item) const {
    const uint32_t member = Items::OuterMember(item);
    const uint32_t index = Items::OuterIndex(item);
    switch (Items::OuterKind(item)) {
    case Kind::Archive:
        return ShowRange{0, m_image.size};
    case Kind::Signature:
        return ShowRange{0, coff::kArchiveSignatureSize};
    case Kind::Member:
        // The header and the data, not the pad byte.
        return ShowRange{MemberAt(member).headerOffset,
                         coff::kArchiveMemberHeaderSize + MemberAt(member).dataSize};
    case Kind::MemberHeader:
        return ShowRange{MemberAt(member).headerOffset, coff::kArchiveMemberHeaderSize};
    case Kind::HeaderField:
        return FieldRange(m_image, MemberAt(member).headerOffset, MemberHeaderFieldSpan(index));
    case Kind::Data:
        return ShowRange{MemberAt(member).DataOffset(), MemberAt(member).dataSize};
    case Kind::LinkerPart:
        return LinkerPartRange(member, LinkerPart{index});
    case Kind::LinkerSymbol: {
        const LinkerMemberLayout linker = Linker(member);
        return ShowRange{linker.symbolEntries.offset + linker.entrySize * index, linker.entrySize};
    }
    case Kind::MemberOffset:
        return ShowRange{Linker(member).memberOffsets.offset + 4 * index, 4};
    case Kind::LongName: {
        const LongNameEntry& name = LongNames()[index];
        return ShowRange{MemberAt(member).DataOffset() + name.offset, name.framed};
    }
    }
    return std::nullopt;
}

std::optional<ShowRange> CLibraryStructure::LinkerPartRange(uint32_t member,
                                                            LinkerPart part) const {
    const LinkerMemberLayout linker = Linker(member);
    switch (part) {
    case LinkerPart::SymbolCount:
        return RangeOf(linker.symbolCount);
    case LinkerPart::Symbols:
    case LinkerPart::Indices:
        return RangeOf(linker.symbolEntries);
    case LinkerPart::MemberCount:
        return RangeOf(linker.memberCount);
    case LinkerPart::MemberOffsets:
        return RangeOf(linker.memberOffsets);
    case LinkerPart::Strings:
        return RangeOf(linker.strings);
    }
    return std::nullopt;
}

} // namespace structure
