// Which node of an object holds a byte. Each table says from the byte's position alone which of
// its nodes can hold it (a section header, a relocation entry, a symbol row); the raw data and the
// relocation tables, which each section's header places anywhere, are looked for section by
// section in the section table. Ranges may overlap or nest anywhere in a damaged or crafted file,
// so every candidate's range is asked for and the smallest that holds the byte wins.

#include "structure/node_at_offset.h"

#include "structure/record_fields.h"

#include <algorithm>

using namespace coff;

namespace structure {

namespace {

// The record at `offset` of a table of `count` records of `size` bytes from `start`, if any.
std::optional<uint32_t> RecordAt(uint32_t offset, uint64_t start, uint32_t size, uint64_t count) {
    if (size == 0 || offset < start)
        return std::nullopt;
    const uint64_t record = (offset - start) / size;
    if (record >= count)
        return std::nullopt;
    return static_cast<uint32_t>(record);
}

} // namespace

NodeId CoffStructure::NodeAt(uint32_t offset) const {
    if (!IsOpen() || offset >= m_image.size)
        return kNoItem;
    SmallestHolder holder(offset);
    const auto consider = [this, &holder](NodeId item) {
        holder.Consider(item, RangeForItem(item));
    };
    consider(MakeItem(NodeKind::Coff, 0));
    for (uint32_t row = 0; row < m_topLevelRows; ++row)
        consider(MakeItem(NodeKind::TopLevel, m_topLevel[row]));
    for (uint32_t field = 0; field < m_headerFieldCount; ++field)
        consider(MakeItem(NodeKind::HeaderField, field));
    if (const auto section = RecordAt(offset, m_positions.m_sectionTableOffset, kSectionHeaderSize,
                                      m_listedSections)) {
        consider(MakeItem(NodeKind::Section, *section));
        for (uint32_t field = 0; field < kSectionFields.size(); ++field)
            consider(MakeItem(NodeKind::SectionField, *section, 0, field));
    }
    for (uint32_t section = 0; section < m_listedSections; ++section)
        ConsiderSectionTargets(section, offset, holder);
    ConsiderSymbolRow(offset, holder);
    return holder.Best();
}

// The raw data and the relocation table a section's header points at now, and the relocation
// entries: a relocation's range follows the header as it is now, its fields the table where it
// lay when the image was opened, so both places are looked at.
void CoffStructure::ConsiderSectionTargets(uint32_t section, uint32_t offset,
                                           SmallestHolder& holder) const {
    const auto consider = [this, &holder](NodeId item) {
        holder.Consider(item, RangeForItem(item));
    };
    const auto header = ReadSectionHeader(m_image, section);
    if (header && header->PointerToRawData <= offset &&
        offset - uint64_t{header->PointerToRawData} < header->SizeOfRawData)
        consider(MakeItem(NodeKind::SectionField, section, 0, kPointerToRawDataRow));
    const RelocationList& listed = m_relocations[section];
    std::optional<uint32_t> now;
    if (header) {
        now = RecordAt(offset, header->PointerToRelocations, kRelocationSize,
                       header->NumberOfRelocations);
        if (now) {
            consider(MakeItem(NodeKind::SectionField, section, 0, kPointerToRelocationsRow));
            consider(MakeItem(NodeKind::SectionField, section, 0, kNumberOfRelocationsRow));
        }
    }
    const auto opened = RecordAt(offset, listed.pointer, kRelocationSize, listed.count);
    for (const auto entry : {now, opened}) {
        if (!entry || *entry >= listed.count)
            continue;
        consider(MakeItem(NodeKind::Relocation, section, *entry));
        for (uint32_t field = 0; field < kRelocationFields.size(); ++field)
            consider(MakeItem(NodeKind::RelocationField, section, *entry, field));
    }
}

void CoffStructure::ConsiderSymbolRow(uint32_t offset, SmallestHolder& holder) const {
    const auto record = RecordAt(offset, m_positions.m_symbolTableOffset, m_positions.m_symbolSize,
                                 m_listedRecords);
    if (!record)
        return;
    const uint32_t row = SymbolRowOfRecord(*record);
    holder.Consider(MakeItem(NodeKind::Symbol, row), RangeForItem(MakeItem(NodeKind::Symbol, row)));
    for (uint32_t field = 0; field < kSymbolFields.size(); ++field) {
        const NodeId item = MakeItem(NodeKind::SymbolField, row, 0, field);
        holder.Consider(item, RangeForItem(item));
    }
}

} // namespace structure
