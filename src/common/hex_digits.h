// Hexadecimal digits as the program writes them everywhere, in either case: upper case in the hex
// view (its cells, its address column and the text it copies) and in the class ids of tree
// labels (a GUID's registry form), lower case in the other tree label values and the dump, as
// "%x" writes them. Free of Qt so that every library can use it.
#pragma once

#include <bit>
#include <cstdint>

namespace common {

enum class HexCase { kUpper, kLower };

// The digit of the low four bits of `value`.
constexpr char HexDigit(uint32_t value, HexCase letterCase) {
    constexpr char kUpper[] = "0123456789ABCDEF";
    constexpr char kLower[] = "0123456789abcdef";
    return (letterCase == HexCase::kUpper ? kUpper : kLower)[value & 0xF];
}

// How many digits `value` needs without leading zeros: 1 for 0, at most 8.
constexpr int HexDigitCount(uint32_t value) {
    return value == 0 ? 1 : (32 - std::countl_zero(value) + 3) / 4;
}

// Writes the last `count` digits of `value`, zero-padded on the left when `value` needs fewer,
// at `out`; returns the end.
constexpr char* PutHexDigits(uint32_t value, int count, HexCase letterCase, char* out) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = HexDigit(value, letterCase);
        value >>= 4; // zero from the ninth digit on
    }
    return out + count;
}

// Writes `value` without leading zeros, as "%x" and "%X" do, at `out` (room for 8); returns the
// end.
constexpr char* PutHexNumber(uint32_t value, HexCase letterCase, char* out) {
    return PutHexDigits(value, HexDigitCount(value), letterCase, out);
}

// Writes the two digits of `byte` at `out`; returns the end.
constexpr char* PutHexByte(uint8_t byte, HexCase letterCase, char* out) {
    out[0] = HexDigit(byte >> 4, letterCase);
    out[1] = HexDigit(byte, letterCase);
    return out + 2;
}

} // namespace common
