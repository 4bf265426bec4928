// The format's own constant names for the values it names (IMAGE_SCN_CNT_CODE,
// IMAGE_REL_AMD64_REL32, IMAGE_SYM_CLASS_EXTERNAL, ...), as a meaning of a value spells them.
// Data and lookups only: how a meaning is put together from them lives with the structure.
//
// Where llvm-readobj prints a constant (relocation types of AMD64, I386, ARMNT and ARM64, flag
// names), the name here is the one it prints, so the two can be read side by side.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace coff {

// One name of a flag set: the value's bits under `mask` equal `value`. A single flag has
// mask == value; a field of several bits (a section's alignment) has one entry per value it names.
struct FlagName {
    uint32_t mask;
    uint32_t value;
    std::string_view name;
};

// In ascending bit order (by the lowest bit of mask). A bit the format names twice (0x00020000 of
// a section) has both entries.
std::span<const FlagName> FileCharacteristicFlags();
std::span<const FlagName> SectionCharacteristicFlags();

// Each returns an empty view for a value the format does not name.

// The relocation family of the file's machine; machines without one (Alpha, EBC, AM33, RISC-V,
// LoongArch, unknown values) name nothing.
std::string_view RelocationTypeConstant(uint16_t machine, uint16_t type);
std::string_view StorageClassConstant(uint8_t storageClass);
// Of the low four bits: IMAGE_SYM_TYPE_NULL ... IMAGE_SYM_TYPE_DWORD.
std::string_view SymbolBaseTypeConstant(uint16_t type);
// Of bits 4 and 5: IMAGE_SYM_DTYPE_NULL, _POINTER, _FUNCTION, _ARRAY.
std::string_view SymbolComplexTypeConstant(uint16_t type);
std::string_view ComdatSelectionConstant(uint8_t selection);
std::string_view WeakExternSearchConstant(uint32_t characteristics);
// A short import member's import type and name type, each as a value of its own (not the type
// word they share).
std::string_view ImportTypeConstant(uint16_t type);
std::string_view ImportNameTypeConstant(uint16_t nameType);

} // namespace coff
