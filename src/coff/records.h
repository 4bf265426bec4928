// On-disk records of a COFF object file, as read in place from the image. Field names are the
// format's own so the code can be checked against a dump line by line.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace coff {

inline constexpr uint32_t kFileHeaderSize = 20;
inline constexpr uint32_t kSectionHeaderSize = 40;
inline constexpr uint32_t kRelocationSize = 10;
inline constexpr uint32_t kSymbolSize = 18;
inline constexpr uint32_t kShortNameSize = 8;

inline constexpr uint16_t kMachineMipsR4000 = 0x0166;
inline constexpr uint16_t kRelocationMipsPair = 0x0025;

#pragma pack(push, 1)

struct FileHeader {
    uint16_t Machine;
    uint16_t NumberOfSections;
    uint32_t TimeDateStamp;
    uint32_t PointerToSymbolTable;
    uint32_t NumberOfSymbols;
    uint16_t SizeOfOptionalHeader;
    uint16_t Characteristics;
};

struct SectionHeader {
    char Name[kShortNameSize];
    uint32_t VirtualSize;
    uint32_t VirtualAddress;
    uint32_t SizeOfRawData;
    uint32_t PointerToRawData;
    uint32_t PointerToRelocations;
    uint32_t PointerToLinenumbers;
    uint16_t NumberOfRelocations;
    uint16_t NumberOfLinenumbers;
    uint32_t Characteristics;
};

struct Relocation {
    uint32_t VirtualAddress;
    uint32_t SymbolTableIndex;
    uint16_t Type;
};

struct Symbol {
    unsigned char Name[kShortNameSize]; // short name, or zero u32 then a string-table offset
    uint32_t Value;
    int16_t SectionNumber;
    uint16_t Type;
    uint8_t StorageClass;
    uint8_t NumberOfAuxSymbols;
};

#pragma pack(pop)

static_assert(sizeof(FileHeader) == kFileHeaderSize);
static_assert(sizeof(SectionHeader) == kSectionHeaderSize);
static_assert(sizeof(Relocation) == kRelocationSize);
static_assert(sizeof(Symbol) == kSymbolSize);

// The records are copied out of the image byte for byte; the format is little-endian, and so is
// every machine this program is built for.
static_assert(std::endian::native == std::endian::little);

// Copies a record out of bytes that ImageView::Bytes has vouched for.
template <typename Record> Record LoadRecord(const uint8_t* bytes) {
    Record record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

} // namespace coff
