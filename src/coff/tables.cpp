#include "coff/tables.h"

#include "coff/image.h"
#include "coff/records.h"

#include <algorithm>

TablePositions ComputeTablePositions(ImageView image) {
    TablePositions positions;
    const uint8_t* bytes = image.Bytes(0, coff::kFileHeaderSize);
    if (bytes == nullptr)
        return positions;
    const auto header = coff::LoadRecord<coff::FileHeader>(bytes);
    positions.m_nOptHeaderSize = header.SizeOfOptionalHeader;
    positions.m_nSectionCount = header.NumberOfSections;
    positions.m_nSectionTableOffset = coff::kFileHeaderSize + header.SizeOfOptionalHeader;
    positions.m_nSymbolCount = header.NumberOfSymbols;
    positions.m_nSymbolTableOffset = header.PointerToSymbolTable;
    positions.m_nStringTableOffset =
        header.PointerToSymbolTable + coff::kSymbolSize * header.NumberOfSymbols;
    return positions;
}

std::string_view SectionNameText(const char (&name)[8]) {
    const char* end = std::find(name, name + coff::kShortNameSize, '\0');
    return {name, static_cast<size_t>(end - name)};
}

std::optional<std::string_view> SymbolName(ImageView image, const TablePositions& positions,
                                           uint32_t index, size_t maxLength) {
    if (index >= positions.m_nSymbolCount)
        return std::nullopt;
    const uint8_t* record = image.Bytes(positions.SymbolRecordOffset(index), coff::kSymbolSize);
    if (record == nullptr)
        return std::nullopt;

    if (LoadU32(record) != 0) {
        const auto* text = reinterpret_cast<const char*>(record);
        const char* end =
            std::find(text, text + std::min<size_t>(coff::kShortNameSize, maxLength), '\0');
        return std::string_view(text, static_cast<size_t>(end - text));
    }

    // A long name: the sum is taken in 32 bits, as the format's readers do.
    const uint32_t start = positions.m_nStringTableOffset + LoadU32(record + 4);
    if (start >= image.size)
        return std::nullopt;
    const size_t available = std::min<size_t>(image.size - start, maxLength);
    const auto* text = reinterpret_cast<const char*>(image.Bytes(start, available));
    const char* end = std::find(text, text + available, '\0');
    return std::string_view(text, static_cast<size_t>(end - text));
}

uint8_t FileNameRecordCount(ImageView image, const TablePositions& positions, uint32_t index) {
    if (index == 0)
        return 0;
    const uint8_t* previous =
        image.Bytes(positions.SymbolRecordOffset(index - 1), coff::kSymbolSize);
    if (previous == nullptr)
        return 0;
    const uint8_t count = coff::LoadRecord<coff::Symbol>(previous).NumberOfAuxSymbols;
    if (count < coff::kMinFileNameRecords)
        return 0;
    const auto name = SymbolName(image, positions, index - 1, coff::kFileNameTestLength);
    return coff::IsFileNameSymbol(name, count) ? count : 0;
}
