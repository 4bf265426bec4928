// One description per record kind: the fields the tree lists for it, in order, each with its label
// and where it lies in the record. Labels, child counts and ranges all read these tables, so a
// field's row, its text and the bytes it is read from cannot drift apart.
#pragma once

#include "coff/records.h"
#include "treectrl/label_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// What follows a field's value in its label.
enum class FieldName : uint8_t { None, Machine, SymbolType, StorageClass };

struct FieldLayout {
    std::string_view label; // the text before the value's hex digits
    uint8_t offset;
    uint8_t width; // 1, 2 or 4 bytes
    FieldName name = FieldName::None;
    bool isSigned = false; // shown sign-extended to 32 bits
};

#define TARNWICK_FIELD(Record, Field) offsetof(Record, Field), sizeof(Record::Field)

// clang-format off
inline constexpr std::array<FieldLayout, 7> kFileHeaderFields{{
    {"Machine -- 0x",              TARNWICK_FIELD(coff::FileHeader, Machine), FieldName::Machine},
    {"NumberOfSections -- 0x",     TARNWICK_FIELD(coff::FileHeader, NumberOfSections)},
    {"TimeDateStamp -- 0x",        TARNWICK_FIELD(coff::FileHeader, TimeDateStamp)},
    {"PointerToSymbolTable -- 0x", TARNWICK_FIELD(coff::FileHeader, PointerToSymbolTable)},
    {"NumberOfSymbols -- 0x",      TARNWICK_FIELD(coff::FileHeader, NumberOfSymbols)},
    {"SizeOfOptionalHeader -- 0x", TARNWICK_FIELD(coff::FileHeader, SizeOfOptionalHeader)},
    {"Characteristics -- 0x",      TARNWICK_FIELD(coff::FileHeader, Characteristics)},
}};

inline constexpr std::array<FieldLayout, 9> kSectionFields{{
    {"VirtualSize -- 0x",          TARNWICK_FIELD(coff::SectionHeader, VirtualSize)},
    {"VirtualAddress -- 0x",       TARNWICK_FIELD(coff::SectionHeader, VirtualAddress)},
    {"SizeOfRawData -- 0x",        TARNWICK_FIELD(coff::SectionHeader, SizeOfRawData)},
    {"PointerToRawData -- 0x",     TARNWICK_FIELD(coff::SectionHeader, PointerToRawData)},
    {"PointerToRelocations -- 0x", TARNWICK_FIELD(coff::SectionHeader, PointerToRelocations)},
    {"PointerToLinenumbers -- 0x", TARNWICK_FIELD(coff::SectionHeader, PointerToLinenumbers)},
    {"NumberOfRelocations -- 0x",  TARNWICK_FIELD(coff::SectionHeader, NumberOfRelocations)},
    {"NumberOfLinenumbers -- 0x",  TARNWICK_FIELD(coff::SectionHeader, NumberOfLinenumbers)},
    {"Characteristics -- 0x",      TARNWICK_FIELD(coff::SectionHeader, Characteristics)},
}};

inline constexpr std::array<FieldLayout, 3> kRelocationFields{{
    {"VirtualAddress -- 0x",   TARNWICK_FIELD(coff::Relocation, VirtualAddress)},
    {"SymbolTableIndex -- 0x", TARNWICK_FIELD(coff::Relocation, SymbolTableIndex)},
    {"Type -- 0x",             TARNWICK_FIELD(coff::Relocation, Type)},
}};

// Auxiliary records are listed with these fields too, read as if they were symbols.
inline constexpr std::array<FieldLayout, 5> kSymbolFields{{
    {"Value --  0x",              TARNWICK_FIELD(coff::Symbol, Value)},
    {"SectionNumber --  0x",      TARNWICK_FIELD(coff::Symbol, SectionNumber), FieldName::None, true},
    {"Type --  0x",               TARNWICK_FIELD(coff::Symbol, Type), FieldName::SymbolType},
    {"StorageClass --  0x",       TARNWICK_FIELD(coff::Symbol, StorageClass), FieldName::StorageClass},
    {"NumberOfAuxSymbols -- 0x",  TARNWICK_FIELD(coff::Symbol, NumberOfAuxSymbols)},
}};

// The row of a section definition's auxiliary record shows the section's length, then a space.
inline constexpr FieldLayout kSectionDefinitionLength =
    {"0x", TARNWICK_FIELD(coff::AuxSectionDefinition, Length)};
// clang-format on

#undef TARNWICK_FIELD

// The row of the field that lies at `offset` in a table.
template <size_t N>
constexpr uint32_t FieldRow(const std::array<FieldLayout, N>& fields, size_t offset) {
    for (uint32_t row = 0; row < N; ++row) {
        if (fields[row].offset == offset)
            return row;
    }
    throw "no field at this offset"; // a compile-time error where the row is a constant
}

// The section fields whose nodes frame the raw data, the relocation table, or hold the relocation
// entries.
inline constexpr uint32_t kPointerToRawDataRow =
    FieldRow(kSectionFields, offsetof(coff::SectionHeader, PointerToRawData));
inline constexpr uint32_t kPointerToRelocationsRow =
    FieldRow(kSectionFields, offsetof(coff::SectionHeader, PointerToRelocations));
inline constexpr uint32_t kNumberOfRelocationsRow =
    FieldRow(kSectionFields, offsetof(coff::SectionHeader, NumberOfRelocations));

// The value of `field` in a record whose bytes start at `record`, widened to 32 bits.
uint32_t ReadField(const FieldLayout& field, const uint8_t* record);

// Formats `field` of the record at `record` into `label`: its text, its value and, for fields that
// have one, the value's name in parentheses.
LabelBuffer& FormatField(const FieldLayout& field, const uint8_t* record, LabelBuffer& label);
