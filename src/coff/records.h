// On-disk records of a COFF object file, as read in place from the image. Field names are the
// format's own so the code can be checked against a dump line by line.
#pragma once

#include "coff/coff_format.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace coff {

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

// The auxiliary record that follows a section's definition in the symbol table.
struct AuxSectionDefinition {
    uint32_t Length;
    uint16_t NumberOfRelocations;
    uint16_t NumberOfLinenumbers;
    uint32_t CheckSum;
    uint16_t Number;
    uint8_t Selection;
    uint8_t Unused[3];
};

// The anonymous header's fields that every kind of anonymous object has.
struct AnonymousHeader {
    uint16_t Sig1;
    uint16_t Sig2;
    uint16_t Version;
    uint16_t Machine;
    uint32_t TimeDateStamp;
    uint8_t ClassID[kClassIdSize];
    uint32_t SizeOfData;
};

// The header of a big object, which lifts the section count to 32 bits.
struct BigObjectHeader {
    uint16_t Sig1;
    uint16_t Sig2;
    uint16_t Version;
    uint16_t Machine;
    uint32_t TimeDateStamp;
    uint8_t ClassID[kClassIdSize];
    uint32_t SizeOfData;
    uint32_t Flags;
    uint32_t MetaDataSize;
    uint32_t MetaDataOffset;
    uint32_t NumberOfSections;
    uint32_t PointerToSymbolTable;
    uint32_t NumberOfSymbols;
};

// A big object's symbol record: the section number is 32 bits wide.
struct BigObjectSymbol {
    unsigned char Name[kShortNameSize];
    uint32_t Value;
    int32_t SectionNumber;
    uint16_t Type;
    uint8_t StorageClass;
    uint8_t NumberOfAuxSymbols;
};

// The header of a short import member; the names follow it.
struct ImportHeader {
    uint16_t Sig1;
    uint16_t Sig2;
    uint16_t Version;
    uint16_t Machine;
    uint32_t TimeDateStamp;
    uint32_t SizeOfData;
    uint16_t OrdinalHint;
    uint16_t TypeInfo; // import type, name type and reserved bits
};

#pragma pack(pop)

static_assert(sizeof(FileHeader) == kFileHeaderSize);
static_assert(sizeof(SectionHeader) == kSectionHeaderSize);
static_assert(sizeof(Relocation) == kRelocationSize);
static_assert(sizeof(Symbol) == kSymbolSize);
static_assert(sizeof(AuxSectionDefinition) == kSymbolSize);
static_assert(sizeof(AnonymousHeader) == kAnonymousHeaderSize);
static_assert(sizeof(BigObjectHeader) == kBigObjectHeaderSize);
static_assert(sizeof(BigObjectSymbol) == kBigObjectSymbolSize);
static_assert(sizeof(ImportHeader) == kImportHeaderSize);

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
