// One description per record kind: the fields the tree lists for it, in order, each with its label
// and where it lies in the record. Labels, child counts and ranges all read these tables, so a
// field's row, its text and the bytes it is read from cannot drift apart.
#pragma once

#include "coff/image.h"
#include "coff/records.h"
#include "structure/coff_structure.h"
#include "structure/label_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace structure {

// What a field's value is. It says which name, if any, follows the value in the field's label,
// and what the value means (meanings.cpp).
enum class ValueKind : uint8_t {
    Plain,
    Machine, // named in the label
    TimeDateStamp,
    FileCharacteristics,
    ClassId,
    SectionCharacteristics,
    SymbolIndex,
    RelocationType,
    SectionNumber,
    SymbolType,     // named in the label
    StorageClass,   // named in the label
    ImportType,     // named in the label
    ImportNameType, // named in the label
};

// Whether a field's label names its value after the number.
constexpr bool IsNamedInLabel(ValueKind kind) {
    return kind == ValueKind::Machine || kind == ValueKind::SymbolType ||
           kind == ValueKind::StorageClass || kind == ValueKind::ImportType ||
           kind == ValueKind::ImportNameType;
}

struct FieldLayout {
    std::string_view label; // the text before the value
    uint8_t offset;
    uint8_t width; // 1, 2 or 4 bytes, or a class id shown as a GUID
    ValueKind kind = ValueKind::Plain;
    bool isSigned = false; // shown sign-extended to 32 bits
    // A field of a few bits within the word: where they start and how many (0: the whole word).
    uint8_t shift = 0;
    uint8_t bits = 0;
};

#define TARNWICK_FIELD(Record, Field) offsetof(Record, Field), sizeof(Record::Field)

// clang-format off
inline constexpr std::array<FieldLayout, 7> kFileHeaderFields{{
    {"Machine -- 0x",              TARNWICK_FIELD(coff::FileHeader, Machine), ValueKind::Machine},
    {"NumberOfSections -- 0x",     TARNWICK_FIELD(coff::FileHeader, NumberOfSections)},
    {"TimeDateStamp -- 0x",        TARNWICK_FIELD(coff::FileHeader, TimeDateStamp), ValueKind::TimeDateStamp},
    {"PointerToSymbolTable -- 0x", TARNWICK_FIELD(coff::FileHeader, PointerToSymbolTable)},
    {"NumberOfSymbols -- 0x",      TARNWICK_FIELD(coff::FileHeader, NumberOfSymbols)},
    {"SizeOfOptionalHeader -- 0x", TARNWICK_FIELD(coff::FileHeader, SizeOfOptionalHeader)},
    {"Characteristics -- 0x",      TARNWICK_FIELD(coff::FileHeader, Characteristics), ValueKind::FileCharacteristics},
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
    {"Characteristics -- 0x",      TARNWICK_FIELD(coff::SectionHeader, Characteristics), ValueKind::SectionCharacteristics},
}};

inline constexpr std::array<FieldLayout, 3> kRelocationFields{{
    {"VirtualAddress -- 0x",   TARNWICK_FIELD(coff::Relocation, VirtualAddress)},
    {"SymbolTableIndex -- 0x", TARNWICK_FIELD(coff::Relocation, SymbolTableIndex), ValueKind::SymbolIndex},
    {"Type -- 0x",             TARNWICK_FIELD(coff::Relocation, Type), ValueKind::RelocationType},
}};

// The anonymous headers. A big object's and every other anonymous object's start alike; an
// import member's shares the first five fields.
inline constexpr std::array<FieldLayout, 13> kBigObjectHeaderFields{{
    {"Sig1 -- 0x",                 TARNWICK_FIELD(coff::BigObjectHeader, Sig1)},
    {"Sig2 -- 0x",                 TARNWICK_FIELD(coff::BigObjectHeader, Sig2)},
    {"Version -- 0x",              TARNWICK_FIELD(coff::BigObjectHeader, Version)},
    {"Machine -- 0x",              TARNWICK_FIELD(coff::BigObjectHeader, Machine), ValueKind::Machine},
    {"TimeDateStamp -- 0x",        TARNWICK_FIELD(coff::BigObjectHeader, TimeDateStamp), ValueKind::TimeDateStamp},
    {"ClassID -- ",                TARNWICK_FIELD(coff::BigObjectHeader, ClassID), ValueKind::ClassId},
    {"SizeOfData -- 0x",           TARNWICK_FIELD(coff::BigObjectHeader, SizeOfData)},
    {"Flags -- 0x",                TARNWICK_FIELD(coff::BigObjectHeader, Flags)},
    {"MetaDataSize -- 0x",         TARNWICK_FIELD(coff::BigObjectHeader, MetaDataSize)},
    {"MetaDataOffset -- 0x",       TARNWICK_FIELD(coff::BigObjectHeader, MetaDataOffset)},
    {"NumberOfSections -- 0x",     TARNWICK_FIELD(coff::BigObjectHeader, NumberOfSections)},
    {"PointerToSymbolTable -- 0x", TARNWICK_FIELD(coff::BigObjectHeader, PointerToSymbolTable)},
    {"NumberOfSymbols -- 0x",      TARNWICK_FIELD(coff::BigObjectHeader, NumberOfSymbols)},
}};

inline constexpr std::array<FieldLayout, 7> kAnonymousHeaderFields{{
    {"Sig1 -- 0x",          TARNWICK_FIELD(coff::AnonymousHeader, Sig1)},
    {"Sig2 -- 0x",          TARNWICK_FIELD(coff::AnonymousHeader, Sig2)},
    {"Version -- 0x",       TARNWICK_FIELD(coff::AnonymousHeader, Version)},
    {"Machine -- 0x",       TARNWICK_FIELD(coff::AnonymousHeader, Machine), ValueKind::Machine},
    {"TimeDateStamp -- 0x", TARNWICK_FIELD(coff::AnonymousHeader, TimeDateStamp), ValueKind::TimeDateStamp},
    {"ClassID -- ",         TARNWICK_FIELD(coff::AnonymousHeader, ClassID), ValueKind::ClassId},
    {"SizeOfData -- 0x",    TARNWICK_FIELD(coff::AnonymousHeader, SizeOfData)},
}};

inline constexpr std::array<FieldLayout, 10> kImportHeaderFields{{
    {"Sig1 -- 0x",          TARNWICK_FIELD(coff::ImportHeader, Sig1)},
    {"Sig2 -- 0x",          TARNWICK_FIELD(coff::ImportHeader, Sig2)},
    {"Version -- 0x",       TARNWICK_FIELD(coff::ImportHeader, Version)},
    {"Machine -- 0x",       TARNWICK_FIELD(coff::ImportHeader, Machine), ValueKind::Machine},
    {"TimeDateStamp -- 0x", TARNWICK_FIELD(coff::ImportHeader, TimeDateStamp), ValueKind::TimeDateStamp},
    {"SizeOfData -- 0x",    TARNWICK_FIELD(coff::ImportHeader, SizeOfData)},
    {"OrdinalHint -- 0x",   TARNWICK_FIELD(coff::ImportHeader, OrdinalHint)},
    {"Type -- 0x",          TARNWICK_FIELD(coff::ImportHeader, TypeInfo), ValueKind::ImportType,
                            false, 0, coff::kImportTypeBits},
    {"NameType -- 0x",      TARNWICK_FIELD(coff::ImportHeader, TypeInfo), ValueKind::ImportNameType,
                            false, coff::kImportTypeBits, coff::kImportNameTypeBits},
    {"Reserved -- 0x",      TARNWICK_FIELD(coff::ImportHeader, TypeInfo), ValueKind::Plain,
                            false, coff::kImportTypeBits + coff::kImportNameTypeBits,
                            16 - coff::kImportTypeBits - coff::kImportNameTypeBits},
}};

// Auxiliary records are listed with these fields too, read as if they were symbols.
inline constexpr std::array<FieldLayout, 5> kSymbolFields{{
    {"Value --  0x",              TARNWICK_FIELD(coff::Symbol, Value)},
    {"SectionNumber --  0x",      TARNWICK_FIELD(coff::Symbol, SectionNumber), ValueKind::SectionNumber, true},
    {"Type --  0x",               TARNWICK_FIELD(coff::Symbol, Type), ValueKind::SymbolType},
    {"StorageClass --  0x",       TARNWICK_FIELD(coff::Symbol, StorageClass), ValueKind::StorageClass},
    {"NumberOfAuxSymbols -- 0x",  TARNWICK_FIELD(coff::Symbol, NumberOfAuxSymbols)},
}};

inline constexpr std::array<FieldLayout, 5> kBigObjectSymbolFields{{
    {"Value --  0x",              TARNWICK_FIELD(coff::BigObjectSymbol, Value)},
    {"SectionNumber --  0x",      TARNWICK_FIELD(coff::BigObjectSymbol, SectionNumber), ValueKind::SectionNumber, true},
    {"Type --  0x",               TARNWICK_FIELD(coff::BigObjectSymbol, Type), ValueKind::SymbolType},
    {"StorageClass --  0x",       TARNWICK_FIELD(coff::BigObjectSymbol, StorageClass), ValueKind::StorageClass},
    {"NumberOfAuxSymbols -- 0x",  TARNWICK_FIELD(coff::BigObjectSymbol, NumberOfAuxSymbols)},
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

// The symbol fields that tell what a symbol's auxiliary records hold, in the rows both record
// sizes list them.
inline constexpr uint32_t kSymbolValueRow = FieldRow(kSymbolFields, offsetof(coff::Symbol, Value));
inline constexpr uint32_t kSymbolSectionNumberRow =
    FieldRow(kSymbolFields, offsetof(coff::Symbol, SectionNumber));
inline constexpr uint32_t kSymbolTypeRow = FieldRow(kSymbolFields, offsetof(coff::Symbol, Type));
inline constexpr uint32_t kSymbolStorageClassRow =
    FieldRow(kSymbolFields, offsetof(coff::Symbol, StorageClass));
static_assert(kSymbolValueRow ==
                  FieldRow(kBigObjectSymbolFields, offsetof(coff::BigObjectSymbol, Value)) &&
              kSymbolSectionNumberRow == FieldRow(kBigObjectSymbolFields,
                                                  offsetof(coff::BigObjectSymbol, SectionNumber)) &&
              kSymbolTypeRow ==
                  FieldRow(kBigObjectSymbolFields, offsetof(coff::BigObjectSymbol, Type)) &&
              kSymbolStorageClassRow ==
                  FieldRow(kBigObjectSymbolFields, offsetof(coff::BigObjectSymbol, StorageClass)));

// The value of `field` in a record whose bytes start at `record`, widened to 32 bits.
[[gnu::always_inline]] inline uint32_t ReadField(const FieldLayout& field, const uint8_t* record) {
    const uint8_t* bytes = record + field.offset;
    uint32_t word = 0;
    if (field.width == 1)
        word = field.isSigned ? static_cast<uint32_t>(static_cast<int8_t>(bytes[0])) : bytes[0];
    else if (field.width == 2)
        word = field.isSigned ? static_cast<uint32_t>(static_cast<int16_t>(coff::LoadU16(bytes)))
                              : coff::LoadU16(bytes);
    else
        word = coff::LoadU32(bytes);
    if (field.bits == 0)
        return word;
    return (word >> field.shift) & ((uint32_t{1} << field.bits) - 1);
}

// The bytes a field node frames: the field's own, in a record that starts at `record` in `image`;
// nothing when they do not all lie within the image. Every kind of field node, the member headers'
// text fields included, frames by this one rule. The record's position is fixed when the image is
// opened, so nothing is read here, and a dump that asks it of every field pays a few compares.
template <typename Field>
[[gnu::always_inline]] inline std::optional<ByteRange>
FieldRange(coff::ImageView image, uint64_t record, const Field& field) {
    const uint64_t first = record + field.offset;
    if (!image.Contains(first, field.width))
        return std::nullopt;
    return ByteRange{static_cast<uint32_t>(first), field.width};
}

// The text after a value: the name of the value in parentheses, or a class id as a GUID.
LabelBuffer& FormatValueName(ValueKind kind, uint32_t value, LabelBuffer& label);
LabelBuffer& FormatClassId(const uint8_t* id, LabelBuffer& label);

// Formats `field` of the record at `record` into `label`: its text, its value and, for fields that
// have one, the value's name in parentheses. Inline, so that a field known where it is called
// costs a copy of known length and a few moves.
[[gnu::always_inline]] inline LabelBuffer& FormatField(const FieldLayout& field,
                                                       const uint8_t* record, LabelBuffer& label) {
    if (field.width == coff::kClassIdSize)
        return FormatClassId(record + field.offset, label.Text(field.label));
    const uint32_t value = ReadField(field, record);
    label.Text(field.label).Hex(value);
    return IsNamedInLabel(field.kind) ? FormatValueName(field.kind, value, label) : label;
}

// One formatting function per field of a table, each with its field known when it is compiled:
// the rows a table lists are formatted by calling the one of their row.
using FieldFormatter = void (*)(const uint8_t* record, LabelBuffer& label);

template <const auto& Fields, size_t... Rows>
constexpr std::array<FieldFormatter, sizeof...(Rows)>
MakeFieldFormatters(std::index_sequence<Rows...>) {
    return {[](const uint8_t* record, LabelBuffer& label) {
        FormatField(Fields[Rows], record, label);
    }...};
}

template <const auto& Fields>
inline constexpr auto
    kFieldFormatters = MakeFieldFormatters<Fields>(std::make_index_sequence<Fields.size()>());

} // namespace structure
