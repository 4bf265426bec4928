// What the hex view shows besides the bytes, as its host set it.
#pragma once

#include <cstdint>

struct HexViewSettings {
    uint32_t bytesPerRow = 16;
    bool autoBytesPerRow = false; // as many bytes per row as fit the width (multi-line only)
    uint32_t addressDigits = 8;
    bool showAddress = false;
    bool showText = false;
    bool readOnly = false;
};
