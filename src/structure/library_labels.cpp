// The labels of a library's tree and the ranges its nodes frame. Like an object's, they show the
// bytes as the library was opened; a member object's nodes are the object's own.

#include "structure/library_structure.h"

#include "common/hex_digits.h"
#include "structure/record_fields.h"

using namespace coff;

namespace structure {

namespace {

using Items = LibraryItems;

// Where a symbol or an offset leads: " -> [0x<member>]", or " -> none" for no member's header.
void PutTarget(std::optional<uint32_t> member, LabelBuffer& label) {
    if (member)
        label.Text(" -> [0x").Hex(*member).Text("]");
    else
        label.Text(" -> none");
}

// A range moved by `offset`, in the 32-bit arithmetic every range is computed in.
std::optional<ByteRange> Moved(std::optional<ByteRange> range, uint32_t offset) {
    if (range)
        range->first += offset;
    return range;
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

std::string_view LibraryStructure::FormatLabel(NodeId item, LabelBuffer& label) const {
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

void LibraryStructure::FormatHeaderField(uint32_t member, uint32_t field,
                                         LabelBuffer& label) const {
    label.Text(MemberHeaderFieldSpan(field).label).Text(" -- \"");
    label.Text(MemberHeaderFieldText(m_labelBytes, MemberAt(member).headerOffset, field));
    label.Text("\"");
}

void LibraryStructure::FormatLongName(uint32_t member, uint32_t index, LabelBuffer& label) const {
    const LongNameEntry& name = LongNames()[index];
    const ImageView data = MemberAt(member).Data(m_labelBytes);
    label.Text("0x").Hex(name.offset).Text(" -- \"");
    label.Text({reinterpret_cast<const char*>(data.data) + name.offset, name.length});
    label.Text("\"");
}

void LibraryStructure::PutLinkerNumber(uint32_t member, uint32_t offset, uint32_t width,
                                       LabelBuffer& label) const {
    label.Text("0x");
    PutHex64(ReadLinkerNumber(m_labelBytes, MemberAt(member), offset, width), label);
}

void LibraryStructure::FormatLinkerSymbol(uint32_t member, uint32_t row, LabelBuffer& label) const {
    const LinkerMemberLayout linker = Linker(member);
    label.Text("[0x").Hex(row).Text("]");
    const std::vector<uint32_t>& starts = SymbolNameStarts(member);
    if (row < starts.size())
        label.Text(NameAt(m_labelBytes, linker.strings, starts[row]));
    const uint32_t entry = linker.symbolEntries.offset + linker.entrySize * row;
    label.Text(" -- ");
    PutLinkerNumber(member, entry, linker.entrySize, label);
    PutTarget(MemberOfSymbol(member, row), label);
}

void LibraryStructure::FormatMemberOffset(uint32_t member, uint32_t row, LabelBuffer& label) const {
    const LinkerMemberLayout linker = Linker(member);
    const uint32_t entry = linker.memberOffsets.offset + 4 * row;
    label.Text("[0x").Hex(row).Text("] ");
    PutLinkerNumber(member, entry, 4, label);
    PutTarget(MemberOfOffsetRow(member, row), label);
}

std::optional<ByteRange> LibraryStructure::RangeForItem(NodeId item) const {
    if (!IsValid(item))
        return std::nullopt;
    if (!Items::IsInner(item))
        return OuterRange(item);
    uint32_t member;
    NodeId inner;
    const OpenedObject* object = ResolveInner(item, member, inner);
    return Moved(object->structure.RangeForItem(inner), MemberAt(member).DataOffset());
}

} // namespace structure
