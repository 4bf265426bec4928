// What the hex view shows besides the bytes, as its host set it.
#pragma once

#include "platform/font_handle.h"

#include <cstdint>

namespace hexview {

struct HexViewSettings {
    // Several rows with vertical scrolling and scroll bars; fixed when the view is made.
    bool multiLine = true;
    uint32_t bytesPerRow = 16;
    bool autoBytesPerRow = false; // as many bytes per row as fit the width (multi-line only)
    uint32_t addressDigits = 8;
    bool showAddress = false;
    bool showText = false;
    bool readOnly = false;
    // Fixed-pitch, the control's own copy.
    platform::CFontHandle font;
};

} // namespace hexview
