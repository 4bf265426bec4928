// What the hex view shows besides the bytes, as its host set it.
#pragma once

#include <QFont>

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
    // Its glyphs share one advance: every cell is laid out from the width of "0".
    QFont font;
};

} // namespace hexview
