#include "coff/names.h"

const char* StorageClassName(uint8_t storageClass) {
    switch (storageClass) {
    case 2:
        return "External";
    case 3:
        return "STATIC";
    case 6:
        return "LABEL";
    case 0x65:
        return "FUNCTION";
    case 0x67:
        return "FILE";
    default:
        return "UNKNOW";
    }
}

const char* SymbolTypeName(uint16_t type) {
    switch (type) {
    case 0x20:
        return "Function";
    case 0:
        return "Not Function";
    default:
        return "UNKNOW";
    }
}
