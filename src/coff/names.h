// Display names of the format's values: machine types, symbol storage classes and types, and the
// type bits of short import members.
#pragma once

#include <cstdint>
#include <string_view>

namespace coff {

// Whether `machine` is one of the machine types the viewer knows.
bool IsKnownMachine(uint16_t machine);

// "UNKNOW" for values without a name of their own.
std::string_view MachineName(uint16_t machine);
// The format's constant for `machine` ("IMAGE_FILE_MACHINE_ARM64"); empty for a value it lacks.
std::string_view MachineConstant(uint16_t machine);
std::string_view StorageClassName(uint8_t storageClass);
std::string_view SymbolTypeName(uint16_t type);
std::string_view ImportTypeName(uint16_t importType);
std::string_view ImportNameTypeName(uint16_t nameType);

} // namespace coff
