// The texts of one row of the hex view. Each is built for just the bytes asked for, so a row of any
// width (one-row mode holds the whole buffer) costs only what is on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hexview {

// The character column shows printable ASCII as itself and every other byte as '.'.
inline char DisplayChar(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
}

// Appends `count` bytes as upper-case digit pairs separated by single blanks, with no blank after
// the last pair: 3 * count - 1 characters.
void AppendHexCells(std::string& out, const uint8_t* bytes, size_t count);

// Appends one display character per byte.
void AppendTextCells(std::string& out, const uint8_t* bytes, size_t count);

// The offset in upper-case hexadecimal, zero-padded to `digits` (at most kMaxAddressDigits), and
// longer when the offset needs more digits.
std::string FormatAddress(uint32_t offset, uint32_t digits);

} // namespace hexview
