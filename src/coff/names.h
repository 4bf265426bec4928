// Display names of symbol storage classes and types.
#pragma once

#include <cstdint>

const char* StorageClassName(uint8_t storageClass);
const char* SymbolTypeName(uint16_t type);
