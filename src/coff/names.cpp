/*
 * Turns numeric codes from headers, symbols and import members into text by looking each up in a
 * constant table from coff_format.h. The functions share no state and can be called in any order.
 */
#include "coff/names.h"

#include "coff/coff_format.h"

namespace coff {

bool IsKnownMachine(uint16_t machine) {
    return coff::FindNamed(coff::kMachines, machine) != nullptr;
}

std::string_view MachineName(uint16_t machine) {
    return coff::NameOf(coff::kMachines, machine);
}

std::string_view MachineConstant(uint16_t machine) {
    // This needs the entry itself, not its display name, and FindNamed gives null for a machine
    // outside the table.
    const coff::MachineType* entry = coff::FindNamed(coff::kMachines, machine);
    // Empty, yet pointing somewhere: a label may copy it with memcpy.
    return entry == nullptr ? std::string_view("") : entry->constant;
}

std::string_view StorageClassName(uint8_t storageClass) {
    return coff::NameOf(coff::kStorageClasses, storageClass);
}

std::string_view SymbolTypeName(uint16_t type) {
    return coff::NameOf(coff::kSymbolTypes, type);
}

std::string_view ImportTypeName(uint16_t importType) {
    return coff::NameOf(coff::kImportTypes, importType);
}

std::string_view ImportNameTypeName(uint16_t nameType) {
    return coff::NameOf(coff::kImportNameTypes, nameType);
}

} // namespace coff
