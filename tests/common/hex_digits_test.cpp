// The hex digits shared by the hex view, its clipboard text, the tree labels and the dump.
#include "common/hex_digits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace common;

namespace {

// Eight characters hold the longest value, 0xFFFFFFFF. The buffer is never terminated, so the end
// of the string comes from what PutHexNumber returns.
std::string Number(uint32_t value, HexCase letterCase) {
    char out[8];
    return {out, PutHexNumber(value, letterCase, out)};
}

// PutHexDigits returns the position just past its last digit, which gives the length to keep. The
// count must not exceed the 16 characters here, and any position left unwritten would show as '?'.
std::string Digits(uint32_t value, int count) {
    std::string out(16, '?');
    out.resize(
        static_cast<size_t>(PutHexDigits(value, count, HexCase::kUpper, out.data()) - out.data()));
    return out;
}

TEST(HexDigits, NumbersAsPrintfWritesThem) {
    // Values lie on both sides of a change in length, such as 0xFF and 0x100, and zero must still
    // give one digit.
    for (uint32_t value : {0u, 1u, 0xAu, 0xFu, 0x10u, 0x1Au, 0xFFu, 0x100u, 0xABCDu, 0x0FFFFFFFu,
                           0x10000000u, 0x80000000u, 0xFFFFFFFFu}) {
        char lower[16];
        char upper[16];
        std::snprintf(lower, sizeof lower, "%x", value);
        std::snprintf(upper, sizeof upper, "%X", value);
        EXPECT_EQ(Number(value, HexCase::kLower), lower);
        EXPECT_EQ(Number(value, HexCase::kUpper), upper);
    }
}

TEST(HexDigits, PaddedToTheCountAskedFor) {
    EXPECT_EQ(Digits(0x1A, 8), "0000001A");
    EXPECT_EQ(Digits(0, 1), "0");
    // More digits than a 32-bit value has: the extra ones must be zeros, although shifting a
    // uint32_t by 32 or more is undefined.
    EXPECT_EQ(Digits(0xABC, 16), "0000000000000ABC");
    EXPECT_EQ(Digits(0xFFFFFFFF, 12), "0000FFFFFFFF");
    EXPECT_EQ(Digits(0x12345, 3), "345"); // the last digits only
}

TEST(HexDigits, Bytes) {
    char pair[2];
    PutHexByte(0x0F, HexCase::kUpper, pair);
    EXPECT_EQ(std::string(pair, 2), "0F");
    PutHexByte(0xA0, HexCase::kLower, pair);
    EXPECT_EQ(std::string(pair, 2), "a0");
    EXPECT_EQ(HexDigitCount(0), 1);
    EXPECT_EQ(HexDigitCount(0xF), 1);
    EXPECT_EQ(HexDigitCount(0x10), 2);
    EXPECT_EQ(HexDigitCount(0xFFFFFFFF), 8);
}

} // namespace
