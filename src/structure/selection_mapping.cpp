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

std::optional<ByteRange> CCoffStructure::RangeForSection(uint32_t section) const {
    return ByteRange{m_positions.m_nSectionTableOffset + coff::kSectionHeaderSize * section,
                     coff::kSectionHeaderSize};
}

std::optional<ByteRange> CCoffStructure::RangeForTopLevel(uint32_t row) const {
    const TablePositions& p = m_positions;
    switch (row) {
    case kHeader:
        return ByteRange{0, m_nHeaderSize};
    case kOptheader:
        return ByteRange{p.m_nOptHeaderOffset, p.m_nOptHeaderSize};
    case kSections:
        return ByteRange{p.m_nSectionTableOffset, coff::kSectionHeaderSize * p.m_nSectionCount};
    case kSymbols:
        return ByteRange{p.m_nSymbolTableOffset, p.m_nSymbolSize * p.m_nSymbolCount};
    case kStrings: {
        uint32_t size = 0;
        if (p.m_nStringTableOffset != 0 && m_image.ReadU32(p.m_nStringTableOffset, size))
            return ByteRange{p.m_nStringTableOffset, size};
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

std::optional<ByteRange> CCoffStructure::RangeForHeaderField(uint32_t field) const {
    return FieldRange(m_image, 0, m_pHeaderFields[field]);
}

// A pointer with nothing behind it still frames its own bytes, as every other field does.
std::optional<ByteRange> CCoffStructure::RangeForSectionField(uint32_t section,
                                                              uint32_t field) const {
    if (auto target = RangeForSectionTarget(section, field))
        return target;
    return FieldRange(m_image, m_positions.SectionHeaderOffset(section), kSectionFields[field]);
}

// What PointerToRawData (the raw data), PointerToRelocations and NumberOfRelocations (the
// relocation table) frame instead of their own bytes, as the section header says now.
std::optional<ByteRange> CCoffStructure::RangeForSectionTarget(uint32_t section,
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

std::optional<ByteRange> CCoffStructure::RangeForRelocation(uint32_t section,
                                                            uint32_t entry) const {
    const auto header = ReadSectionHeader(m_image, section);
    if (!header || header->NumberOfRelocations == 0)
        return std::nullopt;
    return ByteRange{header->PointerToRelocations + coff::kRelocationSize * entry,
                     coff::kRelocationSize};
}

std::optional<ByteRange> CCoffStructure::RangeForRelocationField(uint32_t section, uint32_t entry,
                                                                 uint32_t field) const {
    return FieldRange(m_image, RelocationRecordOffset(m_relocations[section].pointer, entry),
                      kRelocationFields[field]);
}

std::optional<ByteRange> CCoffStructure::RangeForSymbol(uint32_t row) const {
    const uint32_t record = RecordOfSymbolRow(row);
    const uint32_t start = m_positions.m_nSymbolTableOffset + m_positions.m_nSymbolSize * record;
    if (const uint8_t fileNameRecords = FileNameRecordCount(m_image, m_positions, record))
        return ByteRange{start, m_positions.m_nSymbolSize * fileNameRecords};
    return ByteRange{start, m_positions.m_nSymbolSize};
}

// A file name's row lists the fields of its first record.
std::optional<ByteRange> CCoffStructure::RangeForSymbolField(uint32_t row, uint32_t field) const {
    return FieldRange(m_image, m_positions.SymbolRecordOffset(RecordOfSymbolRow(row)),
                      m_pSymbolFields[field]);
}

} // namespace structure
