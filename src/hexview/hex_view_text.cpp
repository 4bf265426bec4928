#include "hexview/hex_view_text.h"

#include "hexview/hex_view_geometry.h"

#include <algorithm>

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

void AppendHexCells(std::string& out, const uint8_t* bytes, size_t count) {
    if (count == 0)
        return;
    out.reserve(out.size() + 3 * count - 1);
    for (size_t i = 0; i < count; ++i) {
        if (i != 0)
            out.push_back(' ');
        out.push_back(kHexDigits[bytes[i] >> 4]);
        out.push_back(kHexDigits[bytes[i] & 0x0F]);
    }
}

void AppendTextCells(std::string& out, const uint8_t* bytes, size_t count) {
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(DisplayChar(bytes[i]));
}

std::string FormatAddress(uint32_t offset, uint32_t digits) {
    digits = std::min(digits, kMaxAddressDigits);
    std::string text;
    uint32_t rest = offset;
    do { // at least one digit, even for offset 0 with no padding
        text.push_back(kHexDigits[rest & 0x0F]);
        rest >>= 4;
    } while (rest != 0);
    while (text.size() < digits)
        text.push_back('0');
    std::reverse(text.begin(), text.end());
    return text;
}
