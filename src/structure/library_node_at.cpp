// Which node of a library holds a byte: the member whose header or data hold it, found by its
// header's position; then within the member its header's fields, a linker member's tables and
// rows, a long name, or the member object's own node for the byte, its range moved to where the
// member lies. The pad byte after odd-sized data belongs to no member: "Archive" holds it.

#include "structure/library_structure.h"
#include "structure/node_at_offset.h"

#include <algorithm>

using namespace coff;

namespace structure {

namespace {

using Kind = LibraryNodeKind;
using Items = LibraryItems;

} // namespace

// Looks from the outside in: the archive-wide nodes are offered first, then those of the one
// member that can hold the byte. Nodes are offered without testing them against `offset`, because
// each goes to the holder together with its range.
NodeId LibraryStructure::NodeAt(uint32_t offset) const {
    if (!IsOpen() || offset >= m_image.size)
        return kNoItem;
    SmallestHolder holder(offset);
    const auto consider = [this, &holder](NodeId item) {
        holder.Consider(item, RangeForItem(item));
    };
    consider(Items::Outer(Kind::Archive));
    consider(Items::Outer(Kind::Signature));
    const auto& members = m_layout.members;
    // The members must be in ascending header order for this search. It finds the first header
    // past `offset`, so the member before it is the candidate: with headers at 8 and 100, byte 99
    // gives member 0 and byte 100 gives member 1.
    const auto after = std::upper_bound(
        members.begin(), members.end(), offset,
        [](uint32_t o, const ArchiveMember& member) { return o < member.headerOffset; });
    // A byte before the first header, or an archive without members, has no candidate; stepping
    // back from begin() would wrap the index.
    if (after != members.begin())
        ConsiderMemberNodes(static_cast<uint32_t>(after - members.begin() - 1), offset, holder);
    return holder.Best();
}

void LibraryStructure::ConsiderMemberNodes(uint32_t member, uint32_t offset,
                                           SmallestHolder& holder) const {
    const auto consider = [this, &holder](NodeId item) {
        holder.Consider(item, RangeForItem(item));
    };
    consider(Items::Outer(Kind::Member, member));
    consider(Items::Outer(Kind::MemberHeader, member));
    for (uint32_t field = 0; field < kMemberHeaderFieldCount; ++field)
        consider(Items::Outer(Kind::HeaderField, member, field));
    ConsiderContent(member, offset, holder);
}

void LibraryStructure::ConsiderLongName(uint32_t member, uint32_t offset,
                                        SmallestHolder& holder) const {
    const ArchiveMember& at = MemberAt(member);
    // The subtraction below is unsigned, so a byte in the header would wrap to a huge offset and
    // pick the last name.
    if (offset < at.DataOffset())
        return;
    const std::vector<LongNameEntry>& names = LongNames();
    const uint32_t within = offset - at.DataOffset();
    const auto next =
        std::upper_bound(names.begin(), names.end(), within,
                         [](uint32_t o, const LongNameEntry& name) { return o < name.offset; });
    // The last name starting at or before the byte is the only candidate.
    if (next != names.begin()) {
        const NodeId item =
            Items::Outer(Kind::LongName, member, static_cast<uint32_t>(next - names.begin() - 1));
        holder.Consider(item, RangeForItem(item));
    }
}

void LibraryStructure::ConsiderLinkerRows(uint32_t member, uint32_t offset,
                                          SmallestHolder& holder) const {
    const auto consider = [this, &holder](NodeId item) {
        holder.Consider(item, RangeForItem(item));
    };
    for (const LinkerPart part : PartsOf(member))
        consider(Items::Outer(Kind::LinkerPart, member, static_cast<uint32_t>(part)));
    const LinkerMemberLayout linker = Linker(member);
    // An entry size of 0 would divide by zero.
    if (offset >= linker.symbolEntries.offset && linker.entrySize != 0) {
        // With entries at 72, each 4 bytes wide, byte 81 gives 9 / 4, row 2. The row is checked
        // against the listed count before use, since the byte may lie beyond the table.
        const uint64_t row = (offset - linker.symbolEntries.offset) / linker.entrySize;
        if (row < linker.listedSymbols)
            consider(Items::Outer(Kind::LinkerSymbol, member, static_cast<uint32_t>(row)));
    }
    if (offset >= linker.memberOffsets.offset) {
        const uint64_t row = (offset - linker.memberOffsets.offset) / 4;
        if (row < linker.listedMembers)
            consider(Items::Outer(Kind::MemberOffset, member, static_cast<uint32_t>(row)));
    }
}

void LibraryStructure::ConsiderObjectNode(uint32_t member, uint32_t offset,
                                          SmallestHolder& holder) const {
    const ArchiveMember& at = MemberAt(member);
    // ResolveInner refuses members that do not fit too, so a node made here could not be resolved;
    // returning first also avoids opening the object.
    if (offset < at.DataOffset() || !m_items.Fits(at.dataSize))
        return;
    const OpenedObject* object = ObjectOf(member);
    // The object counts its bytes from the start of the member's data, not of the library.
    const NodeId inner = object->structure.NodeAt(offset - at.DataOffset());
    if (inner == kNoItem)
        return;
    const NodeId item = FromObjectItem(member, *object, inner);
    holder.Consider(item, RangeForItem(item));
}

} // namespace structure
