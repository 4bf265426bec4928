// Binding data and the settings operations, on a real control.
#include "test_hex_view.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

TEST(HexViewState, SelectionEndsAreClampedToTheDataAndKeptInTheirOrder) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;

    v.SetSelection(0, 0, false, false); // no data: both ends become unset
    EXPECT_EQ(v.Cursor().selStart, kHexUnset);
    EXPECT_EQ(v.Cursor().selEnd, kHexUnset);
    EXPECT_FALSE(v.HasSelection());

    std::vector<uint8_t> data = Bytes(100);
    v.SetData(data.data(), 100, true);
    v.SetSelection(90, 250, false, true);
    EXPECT_EQ(v.Cursor().selStart, 90u);
    EXPECT_EQ(v.Cursor().selEnd, 99u);
    EXPECT_TRUE(v.HasSelection());

    v.SetSelection(7, 3, false, true);
    EXPECT_EQ(v.Cursor().selStart, 7u);
    EXPECT_EQ(v.Cursor().selEnd, 3u);

    v.SetSelection(5, kHexUnset, false, true);
    EXPECT_FALSE(v.HasSelection());
}

// Twelve rows of 16 bytes; the control shows two full rows.
class HexViewHighlight : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetBytesPerRow(16, false, false);
        v.SetData(data.data(), uint32_t(data.size()), true);
        w.view->setGeometry(0, 0, 400, 2 * v.GetLayout().lineHeight + 10);
        HexViewWindow::Settle();
        ASSERT_EQ(v.GetLayout().fullRows, 2u);
        ASSERT_EQ(v.GetLayout().maxTopLine, 10u);
    }

    HexViewWindow w{400, 200};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = Bytes(12 * 16);
};

TEST_F(HexViewHighlight, SameRangeAgainDoesNotBringItBack) {
    v.SetHighlight(100, 110, true, true);
    EXPECT_EQ(v.GetLayout().topLine, 5u); // rows 5 and 6 hold bytes 80 to 111
    v.ScrollToLine(0, true);
    v.SetHighlight(100, 110, true, true);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
}

TEST_F(HexViewHighlight, RangeCutAtTheEndIsBroughtBackEveryTime) {
    v.SetHighlight(185, 300, true, true);
    EXPECT_EQ(v.m_nHighlightStart, 185u);
    EXPECT_EQ(v.m_nHighlightEnd, 191u);
    EXPECT_EQ(v.GetLayout().topLine, 10u);
    v.ScrollToLine(0, true);
    v.SetHighlight(185, 300, true, true); // 300 differs from the stored 191
    EXPECT_EQ(v.GetLayout().topLine, 10u);
}

TEST_F(HexViewHighlight, OneEndUnsetIsStoredWithoutScrolling) {
    v.SetHighlight(150, kHexUnset, true, true);
    EXPECT_EQ(v.m_nHighlightStart, 150u);
    EXPECT_EQ(v.m_nHighlightEnd, kHexUnset);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
}

// An empty node range arrives as (first, first - 1); the view goes to the first byte, not to the
// end of the data.
TEST_F(HexViewHighlight, EmptyRangeBringsItsStartIntoView) {
    v.SetHighlight(100, 99, true, true);
    EXPECT_EQ(v.GetLayout().topLine, 5u);
}

TEST(HexViewState, NewDataKeepsTheScrollPositionAsFarAsItReaches) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    std::vector<uint8_t> big = Bytes(16 * 1000);
    v.SetData(big.data(), uint32_t(big.size()), true);
    w.view->setGeometry(0, 0, 400, 8 * v.GetLayout().lineHeight + 10);
    HexViewWindow::Settle();
    ASSERT_EQ(v.GetLayout().fullRows, 8u);
    v.ScrollToLine(500, true);
    ASSERT_EQ(v.GetLayout().topLine, 500u);

    std::vector<uint8_t> small = Bytes(16 * 20);
    v.SetData(small.data(), uint32_t(small.size()), true);
    EXPECT_EQ(v.GetLayout().topLine, 12u); // the new last top row, not 0
}

TEST(HexViewState, BindingDataDropsRangesAnchorAndMovesTheCaretHome) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    std::vector<uint8_t> first = Bytes(64);
    std::vector<uint8_t> second = Bytes(64);
    v.SetData(first.data(), 64, true);
    v.SetSelection(3, 9, false, false);
    v.SetHighlight(10, 20, false, false);
    v.PlaceCaret(30, false);

    v.SetData(second.data(), 64, true);
    EXPECT_EQ(v.m_pData, second.data());
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.m_nHighlightStart, kHexUnset);
    EXPECT_EQ(v.m_nHighlightEnd, kHexUnset);
    EXPECT_EQ(v.Cursor().anchor, kHexUnset);
    EXPECT_EQ(v.Cursor().caret.offset, 0u);
    EXPECT_TRUE(v.Cursor().caret.highNibble);
}

TEST(HexViewState, SizeWithoutBytesShowsNothing) {
    HexViewWindow w(400, 200);
    w.view->SetData(nullptr, 50, true);
    HexViewWindow::Settle();
    EXPECT_EQ(w.view->m_nDataSize, 0u);
    EXPECT_EQ(w.view->GetLayout().maxTopLine, 0u);
}

// With no data bound nothing but a paint runs the layout, so both the flag and the paint show.
TEST(HexViewState, UnchangedColumnIsSkippedButAddressDigitsAlwaysApply) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    v.SetShowText(true, true);
    HexViewWindow::Settle();
    ASSERT_FALSE(v.m_bRecalcLayout);
    PaintRecorder paints(v.viewport());

    v.SetShowText(true, true);
    EXPECT_FALSE(v.m_bRecalcLayout);
    HexViewWindow::Settle();
    EXPECT_TRUE(paints.rects.empty());

    v.SetAddressDigits(8, true);
    EXPECT_TRUE(v.m_bRecalcLayout);
    HexViewWindow::Settle();
    EXPECT_FALSE(paints.rects.empty());
    EXPECT_FALSE(v.m_bRecalcLayout);
}

TEST(HexViewState, AddressDigitsAreBounded) {
    HexViewWindow w(400, 200);
    w.view->SetAddressDigits(255, false);
    EXPECT_EQ(w.view->m_nAddressDigits, kMaxAddressDigits);
    w.view->SetAddressDigits(2, false);
    EXPECT_EQ(w.view->m_nAddressDigits, 2u);
}

} // namespace
