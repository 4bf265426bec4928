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
inline constexpr uint16_t kMachineR3000BE = 0x0160;
inline constexpr uint16_t kMachineR3000 = 0x0162;
inline constexpr uint16_t kMachineR4000 = 0x0166;
inline constexpr uint16_t kMachineR10000 = 0x0168;
inline constexpr uint16_t kMachineWceMipsV2 = 0x0169;
inline constexpr uint16_t kMachineAlpha = 0x0184;
inline constexpr uint16_t kMachineSh3 = 0x01A2;
inline constexpr uint16_t kMachineSh3Dsp = 0x01A3;
inline constexpr uint16_t kMachineSh4 = 0x01A6;
inline constexpr uint16_t kMachineSh5 = 0x01A8;
inline constexpr uint16_t kMachineArm = 0x01C0;
inline constexpr uint16_t kMachineThumb = 0x01C2;
inline constexpr uint16_t kMachineArmNt = 0x01C4;
inline constexpr uint16_t kMachineAm33 = 0x01D3;
inline constexpr uint16_t kMachinePowerPc = 0x01F0;
inline constexpr uint16_t kMachinePowerPcFp = 0x01F1;
inline constexpr uint16_t kMachinePowerPcBE = 0x01F2;
inline constexpr uint16_t kMachineIa64 = 0x0200;
inline constexpr uint16_t kMachineMips16 = 0x0266;
inline constexpr uint16_t kMachineAlpha64 = 0x0284;
inline constexpr uint16_t kMachineMipsFpu = 0x0366;
inline constexpr uint16_t kMachineMipsFpu16 = 0x0466;
inline constexpr uint16_t kMachineEbc = 0x0EBC;
inline constexpr uint16_t kMachineRiscV32 = 0x5032;
inline constexpr uint16_t kMachineRiscV64 = 0x5064;
inline constexpr uint16_t kMachineRiscV128 = 0x5128;
inline constexpr uint16_t kMachineLoongArch32 = 0x6232;
inline constexpr uint16_t kMachineLoongArch64 = 0x6264;
inline constexpr uint16_t kMachineAmd64 = 0x8664;
inline constexpr uint16_t kMachineM32R = 0x9041;
inline constexpr uint16_t kMachineArm64EC = 0xA641;
inline constexpr uint16_t kMachineArm64X = 0xA64E;
inline constexpr uint16_t kMachineArm64 = 0xAA64;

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

// A machine type: its value, the name shown for it, and the format's constant for the value, as
// llvm-readobj prints it where it knows the value.
struct MachineType {
    uint16_t value;
    std::string_view name;
    std::string_view constant;
};

// Every Machine value the viewer accepts, in ascending order.
// clang-format off
inline constexpr std::array<MachineType, 35> kMachines{{
    {kMachineUnknown,     "UNKNOW",      "IMAGE_FILE_MACHINE_UNKNOWN"},
    {kMachineI386,        "x86",         "IMAGE_FILE_MACHINE_I386"},
    {kMachineR3000BE,     "MIPS",        "IMAGE_FILE_MACHINE_R3000BE"},
    {kMachineR3000,       "MIPS",        "IMAGE_FILE_MACHINE_R3000"},
    {kMachineR4000,       "MIPS",        "IMAGE_FILE_MACHINE_R4000"},
    {kMachineR10000,      "MIPS",        "IMAGE_FILE_MACHINE_R10000"},
    {kMachineWceMipsV2,   "MIPS",        "IMAGE_FILE_MACHINE_WCEMIPSV2"},
    {kMachineAlpha,       "Alpha",       "IMAGE_FILE_MACHINE_ALPHA"},
    {kMachineSh3,         "Hitachi",     "IMAGE_FILE_MACHINE_SH3"},
    {kMachineSh3Dsp,      "Hitachi",     "IMAGE_FILE_MACHINE_SH3DSP"},
    {kMachineSh4,         "Hitachi",     "IMAGE_FILE_MACHINE_SH4"},
    {kMachineSh5,         "Hitachi",     "IMAGE_FILE_MACHINE_SH5"},
    {kMachineArm,         "ARM",         "IMAGE_FILE_MACHINE_ARM"},
    {kMachineThumb,       "Thumb",       "IMAGE_FILE_MACHINE_THUMB"},
    {kMachineArmNt,       "ARMNT",       "IMAGE_FILE_MACHINE_ARMNT"},
    {kMachineAm33,        "UNKNOW",      "IMAGE_FILE_MACHINE_AM33"},
    {kMachinePowerPc,     "PPC",         "IMAGE_FILE_MACHINE_POWERPC"},
    {kMachinePowerPcFp,   "PPC",         "IMAGE_FILE_MACHINE_POWERPCFP"},
    {kMachinePowerPcBE,   "PPC",         "IMAGE_FILE_MACHINE_POWERPCBE"},
    {kMachineIa64,        "IA64",        "IMAGE_FILE_MACHINE_IA64"},
    {kMachineMips16,      "MIPS",        "IMAGE_FILE_MACHINE_MIPS16"},
    {kMachineAlpha64,     "Alpha64",     "IMAGE_FILE_MACHINE_ALPHA64"},
    {kMachineMipsFpu,     "MIPS",        "IMAGE_FILE_MACHINE_MIPSFPU"},
    {kMachineMipsFpu16,   "MIPS",        "IMAGE_FILE_MACHINE_MIPSFPU16"},
    {kMachineEbc,         "EBC",         "IMAGE_FILE_MACHINE_EBC"},
    {kMachineRiscV32,     "RISCV32",     "IMAGE_FILE_MACHINE_RISCV32"},
    {kMachineRiscV64,     "RISCV64",     "IMAGE_FILE_MACHINE_RISCV64"},
    {kMachineRiscV128,    "RISCV128",    "IMAGE_FILE_MACHINE_RISCV128"},
    {kMachineLoongArch32, "LoongArch32", "IMAGE_FILE_MACHINE_LOONGARCH32"},
    {kMachineLoongArch64, "LoongArch64", "IMAGE_FILE_MACHINE_LOONGARCH64"},
    {kMachineAmd64,       "x64",         "IMAGE_FILE_MACHINE_AMD64"},
    {kMachineM32R,        "M32R",        "IMAGE_FILE_MACHINE_M32R"},
    {kMachineArm64EC,     "ARM64EC",     "IMAGE_FILE_MACHINE_ARM64EC"},
    {kMachineArm64X,      "ARM64X",      "IMAGE_FILE_MACHINE_ARM64X"},
    {kMachineArm64,       "ARM64",       "IMAGE_FILE_MACHINE_ARM64"},
}};
// clang-format on

// Ascending values also keep one entry per value: a value listed twice would show its first name
// and hide the second.
static_assert(std::adjacent_find(kMachines.begin(), kMachines.end(),
                                 [](const MachineType& a, const MachineType& b) {
                                     return a.value >= b.value;
                                 }) == kMachines.end());

// clang-format off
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

// The entry of `table` (of NamedValue or MachineType) for `value`, or null.
template <typename Entry, size_t N, typename Value>
constexpr const Entry* FindNamed(const std::array<Entry, N>& table, Value value) {
    const auto* it = std::find_if(table.begin(), table.end(),
                                  [value](const Entry& e) { return e.value == value; });
    return it == table.end() ? nullptr : it;
}

template <typename Entry, size_t N, typename Value>
constexpr std::string_view NameOf(const std::array<Entry, N>& table, Value value) {
    const Entry* entry = FindNamed(table, value);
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
