// On-disk records of a COFF object file, as read in place from the image. Field names are the
// format's own so the code can be checked against a dump line by line. Multi-byte fields are
// little-endian types: the records lie as in the file, with no padding, on any host.
#pragma once

#include "coff/coff_format.h"
#include "coff/endian.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace coff {

struct FileHeader {
    ulittle16_t Machine;
    ulittle16_t NumberOfSections;
    ulittle32_t TimeDateStamp;
    ulittle32_t PointerToSymbolTable;
    ulittle32_t NumberOfSymbols;
    ulittle16_t SizeOfOptionalHeader;
    ulittle16_t Characteristics;
};

struct SectionHeader {
    char Name[kShortNameSize];
    ulittle32_t VirtualSize;
    ulittle32_t VirtualAddress;
    ulittle32_t SizeOfRawData;
    ulittle32_t PointerToRawData;
    ulittle32_t PointerToRelocations;
    ulittle32_t PointerToLinenumbers;
    ulittle16_t NumberOfRelocations;
    ulittle16_t NumberOfLinenumbers;
    ulittle32_t Characteristics;
};

struct Relocation {
    ulittle32_t VirtualAddress;
    ulittle32_t SymbolTableIndex;
    ulittle16_t Type;
};

struct Symbol {
    unsigned char Name[kShortNameSize]; // short name, or zero u32 then a string-table offset
    ulittle32_t Value;
    little16_t SectionNumber;
    ulittle16_t Type;
    uint8_t StorageClass;
    uint8_t NumberOfAuxSymbols;
};

// The auxiliary record that follows a section's definition in the symbol table. Number is the
// section a COMDAT section is associated with; a big object keeps its high 16 bits apart.
struct AuxSectionDefinition {
    ulittle32_t Length;
    ulittle16_t NumberOfRelocations;
    ulittle16_t NumberOfLinenumbers;
    ulittle32_t CheckSum;
    ulittle16_t Number;
    uint8_t Selection;
    uint8_t Unused;
    ulittle16_t NumberHighPart;
};

// The auxiliary record of a function's definition.
struct AuxFunctionDefinition {
    ulittle32_t TagIndex;
    ulittle32_t TotalSize;
    ulittle32_t PointerToLinenumber;
    ulittle32_t PointerToNextFunction;
    uint8_t Unused[2];
};

// The auxiliary record of a ".bf" or ".ef" symbol, which opens or closes a function's lines.
struct AuxBeginEndFunction {
    uint8_t Unused1[4];
    ulittle16_t Linenumber;
    uint8_t Unused2[6];
    ulittle32_t PointerToNextFunction;
    uint8_t Unused3[2];
};

// The auxiliary record of a weak external: the symbol it stands for unless defined elsewhere.
struct AuxWeakExternal {
    ulittle32_t TagIndex;
    ulittle32_t Characteristics;
    uint8_t Unused[10];
};

// The auxiliary record of a CLR token symbol.
struct AuxClrToken {
    uint8_t AuxType;
    uint8_t Reserved;
    ulittle32_t SymbolTableIndex;
    uint8_t Unused[12];
};

// The anonymous header's fields that every kind of anonymous object has.
struct AnonymousHeader {
    ulittle16_t Sig1;
    ulittle16_t Sig2;
    ulittle16_t Version;
    ulittle16_t Machine;
    ulittle32_t TimeDateStamp;
    uint8_t ClassID[kClassIdSize];
    ulittle32_t SizeOfData;
};

// The header of a big object, which lifts the section count to 32 bits.
struct BigObjectHeader {
    ulittle16_t Sig1;
    ulittle16_t Sig2;
    ulittle16_t Version;
    ulittle16_t Machine;
    ulittle32_t TimeDateStamp;
    uint8_t ClassID[kClassIdSize];
    ulittle32_t SizeOfData;
    ulittle32_t Flags;
    ulittle32_t MetaDataSize;
    ulittle32_t MetaDataOffset;
    ulittle32_t NumberOfSections;
    ulittle32_t PointerToSymbolTable;
    ulittle32_t NumberOfSymbols;
};

// A big object's symbol record: the section number is 32 bits wide.
struct BigObjectSymbol {
    unsigned char Name[kShortNameSize];
    ulittle32_t Value;
    little32_t SectionNumber;
    ulittle16_t Type;
    uint8_t StorageClass;
    uint8_t NumberOfAuxSymbols;
};

// The header of a short import member; the names follow it.
struct ImportHeader {
    ulittle16_t Sig1;
    ulittle16_t Sig2;
    ulittle16_t Version;
    ulittle16_t Machine;
    ulittle32_t TimeDateStamp;
    ulittle32_t SizeOfData;
    ulittle16_t OrdinalHint;
    ulittle16_t TypeInfo; // import type, name type and reserved bits
};

static_assert(sizeof(FileHeader) == kFileHeaderSize);
static_assert(sizeof(SectionHeader) == kSectionHeaderSize);
static_assert(sizeof(Relocation) == kRelocationSize);
static_assert(sizeof(Symbol) == kSymbolSize);
static_assert(sizeof(AuxSectionDefinition) == kSymbolSize);
static_assert(sizeof(AuxFunctionDefinition) == kSymbolSize);
static_assert(sizeof(AuxBeginEndFunction) == kSymbolSize);
static_assert(sizeof(AuxWeakExternal) == kSymbolSize);
static_assert(sizeof(AuxClrToken) == kSymbolSize);
static_assert(sizeof(AnonymousHeader) == kAnonymousHeaderSize);
static_assert(sizeof(BigObjectHeader) == kBigObjectHeaderSize);
static_assert(sizeof(BigObjectSymbol) == kBigObjectSymbolSize);
static_assert(sizeof(ImportHeader) == kImportHeaderSize);

// Copies a record out of bytes that ImageView::Bytes has vouched for; its fields read the file's
// byte order whatever the host's.
template <typename Record> Record LoadRecord(const uint8_t* bytes) {
    static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
    Record record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

} // namespace coff
