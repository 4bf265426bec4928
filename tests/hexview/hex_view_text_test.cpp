// The texts of a row: digit pairs, display characters and addresses.
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hexview {

namespace {

TEST(HexRowText, PairsSeparatedBySingleBlanksWithoutTrailingBlank) {
    const uint8_t bytes[] = {0x00, 0x11, 0x22, 0x33, 0x44};
    std::string text;
    AppendHexCells(text, bytes, 5);
    EXPECT_EQ(text, "00 11 22 33 44");
    text.clear();
    const uint8_t mixed[] = {0xAB, 0x0F, 0xF0};
    AppendHexCells(text, mixed, 3);
    EXPECT_EQ(text, "AB 0F F0");
    AppendHexCells(text, mixed, 1); // after what is there, with no blank between
    EXPECT_EQ(text, "AB 0F F0AB");
}

TEST(HexRowText, CharacterColumnShowsPrintableAsciiOnly) {
    const uint8_t bytes[] = {0x1F, 0x20, 0x7E, 0x7F, 0xC4, 0x41, 0x00, 0xFF};
    std::string text;
    AppendTextCells(text, bytes, sizeof bytes);
    EXPECT_EQ(text, ". ~..A..");
}

TEST(HexRowText, Addresses) {
    const struct {
        uint32_t offset;
        uint32_t digits;
        const char* text;
    } cases[] = {
        {0x1A, 8, "0000001A"},
        {0x100, 2, "100"}, // longer than the column: the painter cuts it at the column's edge
        {0, 0, "0"},
        {0xFFFFFFFF, 8, "FFFFFFFF"},
        {0xABC, 255, "0000000000000ABC"}, // padding stops at 16 digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatAddress(c.offset, c.digits), c.text);
    }
}

} // namespace

} // namespace hexview
