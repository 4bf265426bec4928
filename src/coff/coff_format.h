// The vocabulary of the COFF object format: record sizes, machine types and their display names,
// storage classes, symbol types and the rules that tell what a symbol's auxiliary records hold.
// Values only; the code that reads records lives elsewhere.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace coff {

// Record sizes.
inline constexpr uint32_t kFileHeaderSize = 20;
inline constexpr uint32_t kSectionHeaderSize = 40;
inline constexpr uint32_t kRelocationSize = 10;
inline constexpr uint32_t kSymbolSize = 18;
inline constexpr uint32_t kShortNameSize = 8;

// Objects whose first four bytes are Sig1 0 and Sig2 0xFFFF start with an anonymous header
// instead: its Version and class id tell a big object, a short import member or something else.
inline constexpr uint16_t kAnonymousSig1 = 0x0000;
inline constexpr uint16_t kAnonymousSig2 = 0xFFFF;
inline constexpr uint32_t kAnonymousHeaderSize = 32; // the fields every anonymous header has
inline constexpr uint32_t kBigObjectHeaderSize = 56;
inline constexpr uint32_t kBigObjectSymbolSize = 20;
inline constexpr uint16_t kBigObjectMinVersion = 2;
inline constexpr uint32_t kImportHeaderSize = 20;
inline constexpr uint16_t kImportMemberVersion = 0;
inline constexpr uint32_t kClassIdSize = 16;
// {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8} as stored.
inline constexpr std::array<uint8_t, kClassIdSize> kBigObjectClassId = {
    0xC7, 0xA1, 0xBA, 0xD1, 0xEE, 0xBA, 0xA9, 0x4B, 0xAF, 0x20, 0xFA, 0xF6, 0x6A, 0xA4, 0xDC, 0xB8};

// Machine types.
inline constexpr uint16_t kMachineUnknown = 0x0000;
inline constexpr uint16_t kMachineI386 = 0x014C;
inline constexpr uint16_t kMachineR4000 = 0x0166;
inline constexpr uint16_t kMachineWceMipsV2 = 0x0169;
inline constexpr uint16_t kMachineSh3 = 0x01A2;
inline constexpr uint16_t kMachineSh3Dsp = 0x01A3;
inline constexpr uint16_t kMachineSh4 = 0x01A6;
inline constexpr uint16_t kMachineSh5 = 0x01A8;
inline constexpr uint16_t kMachineArm = 0x01C0;
inline constexpr uint16_t kMachineThumb = 0x01C2;
inline constexpr uint16_t kMachineAm33 = 0x01D3;
inline constexpr uint16_t kMachinePowerPc = 0x01F0;
inline constexpr uint16_t kMachinePowerPcFp = 0x01F1;
inline constexpr uint16_t kMachineIa64 = 0x0200;
inline constexpr uint16_t kMachineMips16 = 0x0266;
inline constexpr uint16_t kMachineMipsFpu = 0x0366;
inline constexpr uint16_t kMachineMipsFpu16 = 0x0466;
inline constexpr uint16_t kMachineEbc = 0x0EBC;
inline constexpr uint16_t kMachineAmd64 = 0x8664;
inline constexpr uint16_t kMachineM32R = 0x9041;

// The symbol index field of a MIPS R4000 PAIR relocation holds a displacement, not a symbol.
inline constexpr uint16_t kRelocationMipsPair = 0x0025;

// Storage classes with a display name of their own.
inline constexpr uint8_t kSymbolClassExternal = 2;
inline constexpr uint8_t kSymbolClassStatic = 3;
inline constexpr uint8_t kSymbolClassLabel = 6;
inline constexpr uint8_t kSymbolClassFunction = 0x65;
inline constexpr uint8_t kSymbolClassFile = 0x67;

// Symbol types with a display name of their own: no type, and a function returning nothing.
inline constexpr uint16_t kSymbolTypeNull = 0x00;
inline constexpr uint16_t kSymbolTypeFunction = 0x20;

// Short import members: the import type (low two bits of the type word) and the name type (the
// next three).
inline constexpr uint16_t kImportTypeBits = 2;
inline constexpr uint16_t kImportNameTypeBits = 3;

// Shown for every value without a name of its own.
inline constexpr std::string_view kUnknownName = "UNKNOW";

template <typename Value> struct NamedValue {
    Value value;
    std::string_view name;
};

// Every Machine value the viewer accepts, with the name shown for it.
// clang-format off
inline constexpr std::array<NamedValue<uint16_t>, 20> kMachines{{
    {kMachineUnknown,   "UNKNOW"},
    {kMachineI386,      "x86"},
    {kMachineR4000,     "MIPS"},
    {kMachineWceMipsV2, "MIPS"},
    {kMachineSh3,       "Hitachi"},
    {kMachineSh3Dsp,    "Hitachi"},
    {kMachineSh4,       "Hitachi"},
    {kMachineSh5,       "Hitachi"},
    {kMachineArm,       "ARM"},
    {kMachineThumb,     "Thumb"},
    {kMachineAm33,      "UNKNOW"},
    {kMachinePowerPc,   "PPC"},
    {kMachinePowerPcFp, "PPC"},
    {kMachineIa64,      "IA64"},
    {kMachineMips16,    "MIPS"},
    {kMachineMipsFpu,   "MIPS"},
    {kMachineMipsFpu16, "MIPS"},
    {kMachineEbc,       "EBC"},
    {kMachineAmd64,     "x64"},
    {kMachineM32R,      "M32R"},
}};

inline constexpr std::array<NamedValue<uint8_t>, 5> kStorageClasses{{
    {kSymbolClassExternal, "External"},
    {kSymbolClassStatic,   "STATIC"},
    {kSymbolClassLabel,    "LABEL"},
    {kSymbolClassFunction, "FUNCTION"},
    {kSymbolClassFile,     "FILE"},
}};

inline constexpr std::array<NamedValue<uint16_t>, 2> kSymbolTypes{{
    {kSymbolTypeFunction, "Function"},
    {kSymbolTypeNull,     "Not Function"},
}};

// The names llvm-readobj gives them, so that the two can be read side by side.
inline constexpr std::array<NamedValue<uint16_t>, 3> kImportTypes{{
    {0, "code"},
    {1, "data"},
    {2, "const"},
}};

inline constexpr std::array<NamedValue<uint16_t>, 5> kImportNameTypes{{
    {0, "ordinal"},
    {1, "name"},
    {2, "noprefix"},
    {3, "undecorate"},
    {4, "export as"},
}};
// clang-format on

template <typename Value, size_t N>
constexpr const NamedValue<Value>* FindNamed(const std::array<NamedValue<Value>, N>& table,
                                             Value value) {
    const auto* it = std::find_if(table.begin(), table.end(),
                                  [value](const NamedValue<Value>& e) { return e.value == value; });
    return it == table.end() ? nullptr : it;
}

template <typename Value, size_t N>
constexpr std::string_view NameOf(const std::array<NamedValue<Value>, N>& table, Value value) {
    const NamedValue<Value>* entry = FindNamed(table, value);
    return entry == nullptr ? kUnknownName : entry->name;
}

// The name a ".file" symbol has: its auxiliary records hold the source file name.
inline constexpr std::string_view kFileSymbolName = ".file";
// How many bytes of a name to read to tell ".file" from every longer name.
inline constexpr size_t kFileNameTestLength = kFileSymbolName.size() + 1;
// A file name in a single auxiliary record is shown as that record; from two on, all of them are
// one row.
inline constexpr uint8_t kMinFileNameRecords = 2;

// Whether a symbol named `name` (read with at least kFileNameTestLength bytes) with `auxCount`
// auxiliary records holds a source file name that spans them all.
constexpr bool IsFileNameSymbol(std::optional<std::string_view> name, uint8_t auxCount) {
    return auxCount >= kMinFileNameRecords && name == kFileSymbolName;
}

// Whether a symbol named `name` with `auxCount` auxiliary records is a section definition, whose
// one auxiliary record starts with the section's length. The name is tested rather than its first
// byte, so that long section names (held in the string table) count too.
constexpr bool IsSectionDefinition(std::optional<std::string_view> name, uint8_t auxCount) {
    return auxCount == 1 && name && name->starts_with('.');
}

} // namespace coff
