/*
 * Compares the label hash with known CRC-32 values and a bit-by-bit reference, then tests the
 * index that maps such hashes to symbol numbers. The index is filled with Insert, then sealed,
 * then searched; Clear starts that sequence again. Equal hashes are told apart by order of
 * insertion, and a search that finds nothing gives 0, which is also a number that can be entered.
 */
#include "coff/label_index.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelHash, IsTheUninvertedCrc32) {
    // With no bytes the register keeps its starting value; the standard CRC-32 would invert it to
    // 0 at the end.
    EXPECT_EQ(LabelHash(""), 0xFFFFFFFFu);
    EXPECT_EQ(LabelHash("abc"), 0xCADBBE3Du);
    // The standard CRC-32 of "123456789" is 0xCBF43926; the hash is its complement.
    EXPECT_EQ(LabelHash("123456789"), ~0xCBF43926u);
    EXPECT_EQ(LabelHash("The quick brown fox jumps over the lazy dog"), ~0x414FA339u);
    // Every length around the eight-byte steps agrees with the byte-at-a-time definition.
    const std::string text = "[0x1f]?function_number_1715004@@YAXH@Z\xff\x80";
    for (size_t length = 0; length <= text.size(); ++length) {
        uint32_t r = 0xFFFFFFFFu;
        // Taking bytes as unsigned matters for the last two: 0xFF must enter as 255, since a
        // sign-extended -1 would flip the upper 24 bits of r too.
        for (unsigned char b : text.substr(0, length)) {
            r ^= b;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        }
        EXPECT_EQ(LabelHash(text.substr(0, length)), r) << length;
    }
}

TEST(SymbolLabelIndex, RepeatedLabelsResolveByOrderOfAppearance) {
    SymbolLabelIndex index;
    const uint32_t repeated = LabelHash("0x1c ");
    index.Insert(LabelHash("[0x0].text"), 0);
    index.Insert(repeated, 1);
    index.Insert(LabelHash("[0x2].data"), 2);
    index.Insert(repeated, 3);
    index.Seal();

    EXPECT_EQ(index.LookupSymbolIndex(LabelHash("[0x2].data")), 2u);
    // The count of earlier equal labels is what LookupSymbolIndex takes as its second argument, so
    // the two calls undo each other: symbol 3 gives occurrence 1, which gives symbol 3 again.
    EXPECT_EQ(index.OccurrenceBefore(repeated, 1), 0u);
    EXPECT_EQ(index.OccurrenceBefore(repeated, 3), 1u);
    EXPECT_EQ(index.LookupSymbolIndex(repeated, 0), 1u);
    EXPECT_EQ(index.LookupSymbolIndex(repeated, 1), 3u);
    EXPECT_EQ(index.LookupSymbolIndex(repeated, 2), 0u) << "more repeats than entered";
    EXPECT_EQ(index.LookupSymbolIndex(LabelHash("never entered")), 0u);
}

TEST(SymbolLabelIndex, ClearForgetsTheFormerTree) {
    SymbolLabelIndex index;
    index.Insert(LabelHash("[0x7]only_here"), 7);
    index.Seal();
    index.Clear();
    index.Insert(LabelHash("0x1c "), 4);
    index.Seal();
    EXPECT_EQ(index.LookupSymbolIndex(LabelHash("[0x7]only_here")), 0u);
    EXPECT_EQ(index.LookupSymbolIndex(LabelHash("0x1c ")), 4u);
}

} // namespace
