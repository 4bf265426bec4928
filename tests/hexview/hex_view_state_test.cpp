// Binding data and the settings operations, on a real control.
#include "test_hex_view.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hexview {

namespace {

std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

TEST(HexViewState, SelectionEndsAreClampedToTheDataAndKeptInTheirOrder) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;

    v.SetSelection(0, 0, false); // no data: both ends become unset
    EXPECT_EQ(Selection(v), (SelectionEnds{kHexUnset, kHexUnset}));
    EXPECT_FALSE(v.HasSelection());

    std::vector<uint8_t> data = Bytes(100);
    v.SetData({data.data(), 100});
    v.SetSelection(90, 250, false);
    EXPECT_EQ(Selection(v), (SelectionEnds{90, 99}));
    EXPECT_TRUE(v.HasSelection());

    v.SetSelection(7, 3, false);
    EXPECT_EQ(Selection(v), (SelectionEnds{7, 3}));

    v.SetSelection(5, kHexUnset, false);
    EXPECT_FALSE(v.HasSelection());
}

// Twelve rows of 16 bytes; the control shows two full rows.
class HexViewHighlight : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        v.SetData({data.data(), uint32_t(data.size())});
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
    v.SetHighlight(common::ByteRange::FromEnds(100, 110), true);
    EXPECT_EQ(v.GetLayout().topLine, 5u); // rows 5 and 6 hold bytes 80 to 111
    v.Scroller().ScrollToLine(0);
    v.SetHighlight(common::ByteRange::FromEnds(100, 110), true);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
}

TEST_F(HexViewHighlight, RangeCutAtTheEndIsBroughtBackEveryTime) {
    v.SetHighlight(common::ByteRange::FromEnds(185, 300), true);
    EXPECT_EQ(v.Highlight()->first, 185u);
    EXPECT_EQ(v.Highlight()->last(), 191u);
    EXPECT_EQ(v.GetLayout().topLine, 10u);
    v.Scroller().ScrollToLine(0);
    v.SetHighlight(common::ByteRange::FromEnds(185, 300), true); // 300 differs from the stored 191
    EXPECT_EQ(v.GetLayout().topLine, 10u);
}

TEST_F(HexViewHighlight, OneEndUnsetIsStoredWithoutScrolling) {
    v.SetHighlight(common::ByteRange::FromEnds(150, kHexUnset), true);
    EXPECT_EQ(v.Highlight()->first, 150u);
    EXPECT_EQ(v.Highlight()->last(), kHexUnset);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
}

// An empty node range arrives as (first, first - 1); the view goes to the first byte, not to the
// end of the data.
TEST_F(HexViewHighlight, EmptyRangeBringsItsStartIntoView) {
    v.SetHighlight(common::ByteRange::FromEnds(100, 99), true);
    EXPECT_EQ(v.GetLayout().topLine, 5u);
}

TEST(HexViewState, NewDataKeepsTheScrollPositionAsFarAsItReaches) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    std::vector<uint8_t> big = Bytes(16 * 1000);
    v.SetData({big.data(), uint32_t(big.size())});
    w.view->setGeometry(0, 0, 400, 8 * v.GetLayout().lineHeight + 10);
    HexViewWindow::Settle();
    ASSERT_EQ(v.GetLayout().fullRows, 8u);
    v.Scroller().ScrollToLine(500);
    ASSERT_EQ(v.GetLayout().topLine, 500u);

    std::vector<uint8_t> small = Bytes(16 * 20);
    v.SetData({small.data(), uint32_t(small.size())});
    EXPECT_EQ(v.GetLayout().topLine, 12u); // the new last top row, not 0
}

TEST(HexViewState, BindingDataDropsRangesAnchorAndMovesTheCaretHome) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    std::vector<uint8_t> first = Bytes(64);
    std::vector<uint8_t> second = Bytes(64);
    v.SetData({first.data(), 64});
    v.SetSelection(3, 9, false);
    v.SetHighlight(common::ByteRange::FromEnds(10, 20), false);
    v.PlaceCaret(30, false);
    QTest::keyPress(&v, Qt::Key_Shift); // Shift alone starts a selection gesture at byte 30
    QTest::keyRelease(&v, Qt::Key_Shift, Qt::ShiftModifier);

    v.SetData({second.data(), 64});
    EXPECT_EQ(v.Model().Data(), second.data());
    EXPECT_EQ(v.Model().Size(), 64u);
    EXPECT_FALSE(v.HasSelection());
    EXPECT_FALSE(v.Highlight());
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{0, true}));
    EXPECT_EQ(ShiftSelectionStart(v), 0u); // not from byte 30
}

TEST(HexViewState, SizeWithoutBytesShowsNothing) {
    HexViewWindow w(400, 200);
    w.view->SetData({});
    HexViewWindow::Settle();
    EXPECT_EQ(w.view->Model().Size(), 0u);
    EXPECT_EQ(w.view->GetLayout().maxTopLine, 0u);
}

// With no data bound nothing but a paint runs the layout, and a layout pass is what shows the
// digits setting.
TEST(HexViewState, UnchangedColumnIsSkippedButAddressDigitsAlwaysApply) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    v.SetShowText(true);
    HexViewWindow::Settle();
    PaintRecorder paints(v.viewport());

    v.SetShowText(true);
    HexViewWindow::Settle();
    EXPECT_TRUE(paints.rects.empty());

    v.SetAddressDigits(8);
    HexViewWindow::Settle();
    EXPECT_FALSE(paints.rects.empty());
}

TEST(HexViewState, AddressDigitsAreBounded) {
    HexViewWindow w(400, 200);
    TestHexView& v = *w.view;
    v.SetShowAddress(true);
    const struct {
        uint8_t digits;
        uint32_t shown;
    } cases[] = {{255, 16}, {17, 16}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.digits));
        v.SetAddressDigits(c.digits);
        HexViewWindow::Settle();
        // The hex column starts after the address digits and the gap that follows them.
        EXPECT_EQ(v.GetLayout().hexX, int32_t(c.shown) * v.GetLayout().charWidth + 5);
    }
}

} // namespace

} // namespace hexview
