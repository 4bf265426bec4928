// Which bytes a selected tree node stands for, worked out from what the node is: the whole file,
// a header, a table, a section header or its raw data or relocations, a relocation record, a
// symbol record (all the records of a file name for its one row), or a field's own bytes in its
// record. Headers, records and the string table's size are read from the image at the time of the
// selection, so bytes pasted since it was opened count here, though the labels still show the
// values it was opened with. A field's bytes need no read: its record lies where it lay when the
// image was opened, where its label was read from. Ranges are computed in 32 bits and sent
// unclipped; the hex view clamps them to its data.

#include "coff/records.h"
#include "structure/coff_structure.h"
#include "structure/record_fields.h"

using namespace coff;

namespace structure {

std::optional<ByteRange> CoffStructure::RangeForSection(uint32_t section) const {
    return ByteRange{m_positions.m_sectionTableOffset + coff::kSectionHeaderSize * section,
                     coff::kSectionHeaderSize};
}

std::optional<ByteRange> CoffStructure::RangeForTopLevel(uint32_t row) const {
    const TablePositions& p = m_positions;
    switch (row) {
    case kHeader:
        return ByteRange{0, m_headerSize};
    case kOptheader:
        return ByteRange{p.m_optHeaderOffset, p.m_optHeaderSize};
    case kSections:
        return ByteRange{p.m_sectionTableOffset, coff::kSectionHeaderSize * p.m_sectionCount};
    case kSymbols:
        return ByteRange{p.m_symbolTableOffset, p.m_symbolSize * p.m_symbolCount};
    case kStrings: {
        uint32_t size = 0;
        if (p.m_stringTableOffset != 0 && m_image.ReadU32(p.m_stringTableOffset, size))
            return ByteRange{p.m_stringTableOffset, size};
        return std::nullopt;
    }
    case kImportSymbolName:
    case kImportDllName: {
        const coff::ImportName& name = m_importNames[row == kImportSymbolName ? 0 : 1];
        return ByteRange{name.offset, name.framed};
    }
    default:
        return m_opaqueData;
    }
}

std::optional<ByteRange> CoffStructure::RangeForHeaderField(uint32_t field) const {
    return FieldRange(m_image, 0, m_headerFields[field]);
}

// A pointer with nothing behind it still frames its own bytes, as every other field does.
std::optional<ByteRange> CoffStructure::RangeForSectionField(uint32_t section,
                                                             uint32_t field) const {
    if (auto target = RangeForSectionTarget(section, field))
        return target;
    return FieldRange(m_image, m_positions.SectionHeaderOffset(section), kSectionFields[field]);
}

// What PointerToRawData (the raw data), PointerToRelocations and NumberOfRelocations (the
// relocation table) frame instead of their own bytes, as the section header says now.
std::optional<ByteRange> CoffStructure::RangeForSectionTarget(uint32_t section,
                                                              uint32_t field) const {
    if (field != kPointerToRawDataRow && field != kPointerToRelocationsRow &&
        field != kNumberOfRelocationsRow)
        return std::nullopt;
    const auto header = ReadSectionHeader(m_image, section);
    if (!header)
        return std::nullopt;
    if (field == kPointerToRawDataRow) {
        if (header->PointerToRawData == 0 || header->SizeOfRawData == 0)
            return std::nullopt;
        return ByteRange{header->PointerToRawData, header->SizeOfRawData};
    }
    if (header->PointerToRelocations == 0 || header->NumberOfRelocations == 0)
        return std::nullopt;
    return ByteRange{header->PointerToRelocations,
                     coff::kRelocationSize * header->NumberOfRelocations};
}

std::optional<ByteRange> CoffStructure::RangeForRelocation(uint32_t section, uint32_t entry) const {
    const auto header = ReadSectionHeader(m_image, section);
    if (!header || header->NumberOfRelocations == 0)
        return std::nullopt;
    return ByteRange{header->PointerToRelocations + coff::kRelocationSize * entry,
                     coff::kRelocationSize};
}

std::optional<ByteRange> CoffStructure::RangeForRelocationField(uint32_t section, uint32_t entry,
                                                                uint32_t field) const {
    return FieldRange(m_image, RelocationRecordOffset(m_relocations[section].pointer, entry),
                      kRelocationFields[field]);
}

std::optional<ByteRange> CoffStructure::RangeForSymbol(uint32_t row) const {
    const uint32_t record = RecordOfSymbolRow(row);
    const uint32_t start = m_positions.m_symbolTableOffset + m_positions.m_symbolSize * record;
    if (const uint8_t fileNameRecords = FileNameRecordCount(m_image, m_positions, record))
        return ByteRange{start, m_positions.m_symbolSize * fileNameRecords};
    return ByteRange{start, m_positions.m_symbolSize};
}

// A file name's row lists the fields of its first record.
std::optional<ByteRange> CoffStructure::RangeForSymbolField(uint32_t row, uint32_t field) const {
    return FieldRange(m_image, m_positions.SymbolRecordOffset(RecordOfSymbolRow(row)),
                      m_symbolFields[field]);
}

} // namespace structure
