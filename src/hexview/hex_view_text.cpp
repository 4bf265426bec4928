#include "hexview/hex_view_text.h"

#include "common/hex_digits.h"
#include "hexview/hex_view_geometry.h"

#include <algorithm>

namespace hexview {

void AppendHexCells(std::string& out, const uint8_t* bytes, size_t count) {
    if (count == 0)
        return;
    const size_t start = out.size();
    out.resize(start + 3 * count - 1, ' ');
    // The blanks between the pairs are in place already.
    for (size_t i = 0; i < count; ++i)
        common::PutHexByte(bytes[i], common::HexCase::kUpper, out.data() + start + 3 * i);
}

void AppendTextCells(std::string& out, const uint8_t* bytes, size_t count) {
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(DisplayChar(bytes[i]));
}

std::string FormatAddress(uint32_t offset, uint32_t digits) {
    // At least one digit, even for offset 0 with no padding.
    const int count = std::max(static_cast<int>(std::min(digits, kMaxAddressDigits)),
                               common::HexDigitCount(offset));
    std::string text(static_cast<size_t>(count), '0');
    common::PutHexDigits(offset, count, common::HexCase::kUpper, text.data());
    return text;
}

} // namespace hexview
