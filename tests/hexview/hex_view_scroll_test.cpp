// Scrolling and caret placement driven through Qt: wheel events, scroll-bar actions and clicks,
// resizing and focus changes.
#include "test_hex_view.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hexview {

namespace {

// 200 rows of 16 bytes, no optional columns, exactly 10 full rows in view.
class HexViewScroll : public ::testing::Test {
protected:
    // The asserted figures are what the tests below count on: 200 rows less 10 full ones leave row
    // 190 as the last top row.
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        // The extra 10 pixels are the 5-pixel margins above and below the data rectangle, so
        // exactly ten rows fit between them. The line height comes from the layout, which keeps
        // the row count independent of the font.
        ResizeView(400, 10 * v.GetLayout().lineHeight + 10);
        ASSERT_EQ(v.GetLayout().fullRows, 10u);
        ASSERT_EQ(v.GetLayout().visibleRows, 10u);
        ASSERT_EQ(v.GetLayout().maxTopLine, 190u);
    }

    void ResizeView(int width, int height) {
        v.setGeometry(0, 0, width, height);
        HexViewWindow::Settle();
    }

    // Qt counts 120 units of angle delta per wheel notch, and a positive delta scrolls towards the
    // start. The event is delivered synchronously, so callers can read the top row straight after
    // it.
    void Wheel(int delta) {
        const QPointF at(20, 20);
        QWheelEvent event(at, v.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v.viewport(), &event);
    }

    // A byte takes three character cells: high digit, low digit and gap. Byte 35 on its low digit
    // is row 2, column 3, so it lies 3 * 3 + 1 = 10 cells into the hex column. The caret starts
    // one pixel below the top of its row and is one pixel shorter than the row. The formula holds
    // for 16 bytes per row and for a row that is fully in view.
    QRect ExpectedCaret(uint32_t offset, bool high) const {
        const int row = int(offset / 16 - v.GetLayout().topLine);
        const int column = int(offset % 16);
        return QRect(v.GetLayout().dataRect.left + v.GetLayout().hexX - int(v.GetLayout().scrollX) +
                         v.GetLayout().charWidth * (3 * column + (high ? 0 : 1)),
                     v.GetLayout().dataRect.top + row * v.GetLayout().lineHeight + 1,
                     v.GetLayout().charWidth, v.GetLayout().lineHeight - 1);
    }

    HexViewWindow w{400, 300};
    // This reference is initialised from the window, so it has to be declared after it.
    TestHexView& v = *w.view;
    // The view is handed a pointer to these bytes and reads them in place, so the vector must not
    // reallocate while it is bound.
    std::vector<uint8_t> data = std::vector<uint8_t>(200 * 16);
};

TEST_F(HexViewScroll, WheelScrollsWholeNotchesOnly) {
    // Every case starts from row 5. Parts of a notch are dropped, not summed: if +60 and -119 were
    // carried over, +600 would count as 541, which is four notches, and end at row 1 instead of 0.
    const struct {
        int delta;
        uint32_t row;
    } cases[] = {{+120, 4}, {-360, 8}, {+60, 5}, {-119, 5}, {+600, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        v.Scroller().ScrollToLine(5);
        Wheel(c.delta);
        EXPECT_EQ(v.GetLayout().topLine, c.row);
    }
}

TEST_F(HexViewScroll, VerticalBarFollowsTheLayout) {
    QScrollBar* bar = v.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 190);
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_FALSE(v.horizontalScrollBar()->isVisible());

    v.Scroller().ScrollToLine(42);
    EXPECT_EQ(bar->value(), 42);

    // Eight rows fit into the ten that the view can show, so there is nothing left to scroll.
    v.SetData({data.data(), 16 * 8}); // fits
    HexViewWindow::Settle();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(HexViewScroll, BarActionsMoveByRowsAndPages) {
    QScrollBar* bar = v.verticalScrollBar();
    // The steps build on each other, so their order matters: 0, 1, 11, 10, 0, then a page up that
    // stays clamped at 0, then 10.
    const struct {
        QAbstractSlider::SliderAction action;
        uint32_t row;
    } steps[] = {
        {QAbstractSlider::SliderSingleStepAdd, 1},  {QAbstractSlider::SliderPageStepAdd, 11},
        {QAbstractSlider::SliderSingleStepSub, 10}, {QAbstractSlider::SliderPageStepSub, 0},
        {QAbstractSlider::SliderPageStepSub, 0},    {QAbstractSlider::SliderPageStepAdd, 10},
        {QAbstractSlider::SliderToMaximum, 10}, // nothing: the bar does not move the view itself
    };
    for (const auto& step : steps) {
        bar->triggerAction(step.action);
        EXPECT_EQ(v.GetLayout().topLine, step.row) << step.action;
        // Qt moves the slider position before it emits the action signal and takes it over as the
        // value afterwards. The view therefore has to put the position back, or SliderToMaximum
        // would leave the bar at 190 over a view still at row 10.
        EXPECT_EQ(bar->value(), int(step.row)) << step.action;
    }
}

TEST_F(HexViewScroll, ViewFollowsTheThumbWhileItIsDragged) {
    QScrollBar* bar = v.verticalScrollBar();
    // Qt emits sliderMoved only while the slider is down, so this call is what makes the next ones
    // count as a drag.
    bar->setSliderDown(true);
    bar->setSliderPosition(77);
    EXPECT_EQ(v.GetLayout().topLine, 77u);
    bar->setSliderPosition(120);
    EXPECT_EQ(v.GetLayout().topLine, 120u);
    bar->setSliderDown(false); // the release leaves the view where the thumb was let go
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(v.GetLayout().topLine, 120u);
}

TEST_F(HexViewScroll, ClickBelowTheThumbPagesDown) {
    QScrollBar* bar = v.verticalScrollBar();
    // With the view at row 0 the thumb is at the top and covers about a twentieth of the groove,
    // so a click at three quarters of the height lands well below it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 3 / 4));
    EXPECT_EQ(v.GetLayout().topLine, 10u);
}

TEST_F(HexViewScroll, RelativeScrollsClampAtBothEnds) {
    v.Scroller().ScrollToLine(2);
    // Rows are unsigned, so 2 - 5 must be clamped before it can wrap to a huge row number.
    v.Scroller().ScrollLines(-5);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
    v.Scroller().ScrollToLine(1000);
    EXPECT_EQ(v.GetLayout().topLine, 190u);
    // Adding INT32_MAX to row 190 does not fit into 32 signed bits; the sum has to be clamped
    // without overflowing.
    v.Scroller().ScrollLines(INT32_MAX);
    EXPECT_EQ(v.GetLayout().topLine, 190u);
}

TEST_F(HexViewScroll, NoDataNoScrolling) {
    v.Scroller().ScrollToLine(4);
    v.SetData({});
    v.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    v.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Checked before the events settle: the action itself must not move an empty view, whatever a
    // later layout pass would correct.
    EXPECT_EQ(v.GetLayout().scrollX, 0u);
    HexViewWindow::Settle(); // the layout pass without data forces the first row
    EXPECT_EQ(v.GetLayout().topLine, 0u);
    EXPECT_FALSE(v.verticalScrollBar()->isVisible());
}

TEST_F(HexViewScroll, SetHighlightBringsTheRangeIntoView) {
    // Both ends are inclusive. Byte 1600 is in row 1600 / 16 = 100, and with ten full rows the top
    // row becomes 100 - 9 = 91.
    v.SetHighlight(common::ByteRange::FromEnds(1600, 1605), true);
    EXPECT_EQ(v.GetLayout().topLine, 91u); // row 100 becomes the last full row
}

// Rows of 64 bytes are wider than the view: the horizontal bar and pixel scrolling.
TEST_F(HexViewScroll, HorizontalScrollingByBarAndResize) {
    v.SetBytesPerRow(64, false);
    HexViewWindow::Settle();
    QScrollBar* bar = v.horizontalScrollBar();
    ASSERT_GT(v.GetLayout().maxScrollX, 0);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), v.GetLayout().maxScrollX);
    EXPECT_EQ(bar->pageStep(), v.GetLayout().dataRect.right - v.GetLayout().dataRect.left);

    // A single step is one character width and a page is the width of the data rectangle, so after
    // both the offset is their sum.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.GetLayout().scrollX, uint32_t(v.GetLayout().charWidth));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v.GetLayout().scrollX,
              uint32_t(v.GetLayout().charWidth + v.GetLayout().dataRect.right -
                       v.GetLayout().dataRect.left));
    // The first page back leaves one character width; the second would go below zero and has to
    // stop at 0, as the offset is unsigned.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(v.GetLayout().scrollX, 0u);

    // A nonzero offset first, so that the resize has something to reset.
    v.Scroller().ScrollToX(100);
    ResizeView(3000, v.height()); // everything fits now
    EXPECT_EQ(v.GetLayout().maxScrollX, 0);
    EXPECT_EQ(v.GetLayout().scrollX, 0u);
    EXPECT_FALSE(bar->isVisible());
}

// Far along a wide row the thumb position passes 16 bits; the view must follow it, not wrap.
TEST_F(HexViewScroll, ThumbPositionBeyondSixteenBits) {
    // The hex column alone takes about 12288 character cells here, so even a 6-pixel character
    // gives a range of over 73000 pixels.
    v.SetBytesPerRow(4096, false);
    HexViewWindow::Settle();
    ASSERT_GT(v.GetLayout().maxScrollX, 70000);
    // The slider is not down, so Qt sends no sliderMoved and the view must follow the action or
    // value change instead. Cut to 16 bits, 70000 would become 4464.
    v.horizontalScrollBar()->setSliderPosition(70000);
    EXPECT_EQ(v.GetLayout().scrollX, 70000u);
    v.horizontalScrollBar()->setSliderPosition(80000);
    EXPECT_EQ(v.GetLayout().scrollX, 80000u);
}

TEST_F(HexViewScroll, ResizeClampsTheFirstRow) {
    v.Scroller().ScrollToLine(190);
    // Twenty full rows lower the last top row to 200 - 20 = 180, so the old row 190 would leave
    // empty space below the data.
    ResizeView(400, 20 * v.GetLayout().lineHeight + 10);
    EXPECT_EQ(v.GetLayout().maxTopLine, 180u);
    EXPECT_EQ(v.GetLayout().topLine, 180u);
}

TEST(HexViewOneRow, OnlyHorizontalScrolling) {
    HexViewWindow w(300, 40, 0);
    TestHexView& v = *w.view;
    std::vector<uint8_t> data(200);
    v.SetData({data.data(), 200});
    HexViewWindow::Settle();
    EXPECT_EQ(v.GetLayout().bytesPerRow, 200u);
    v.Scroller().ScrollToLine(3);
    EXPECT_EQ(v.GetLayout().topLine, 0u);
    v.Scroller().UpdateScrollBars();
    HexViewWindow::Settle();
    EXPECT_FALSE(v.verticalScrollBar()->isVisible());
    EXPECT_FALSE(v.horizontalScrollBar()->isVisible());
    // Hidden bars do not stop horizontal scrolling: the offset still changes when it is set
    // directly.
    v.Scroller().ScrollToX(50);
    EXPECT_EQ(v.GetLayout().scrollX, 50u);
}

TEST_F(HexViewScroll, CaretFollowsTheFocus) {
    const platform::Caret& caret = v.Caret();
    w.FocusView();
    EXPECT_TRUE(caret.Exists());
    EXPECT_TRUE(caret.IsShown());
    EXPECT_EQ(caret.Rect(), ExpectedCaret(0, true));

    w.FocusOther();
    EXPECT_FALSE(caret.Exists());

    // Placed without the focus: recorded, not shown; the focus brings it back there.
    v.PlaceCaret(35, false);
    EXPECT_EQ(v.Cursor().Caret().offset, 35u);
    EXPECT_FALSE(v.Cursor().Caret().highNibble);
    EXPECT_FALSE(caret.Exists());
    w.FocusView();
    EXPECT_TRUE(caret.Exists());
    EXPECT_EQ(caret.Rect(), ExpectedCaret(35, false));
}

TEST_F(HexViewScroll, CaretLeavesAndComesBackWithItsRow) {
    const platform::Caret& caret = v.Caret();
    w.FocusView();
    v.PlaceCaret(20, true);
    // Scrolling removes the caret from the screen but not its recorded position, which is how it
    // can return to the same digit.
    Wheel(-3 * 120); // three rows down: byte 20 (row 1) is above the view
    EXPECT_EQ(v.GetLayout().topLine, 3u);
    EXPECT_FALSE(caret.Exists());
    Wheel(+3 * 120);
    EXPECT_TRUE(caret.Exists());
    EXPECT_EQ(caret.Rect(), ExpectedCaret(20, true));
}

TEST_F(HexViewScroll, UnbindingRemovesTheCaret) {
    w.FocusView();
    ASSERT_TRUE(v.Caret().Exists());
    v.SetData({});
    EXPECT_FALSE(v.Caret().Exists());
}

// A resize that uncovers 6 pixels of row 10 brings the caret there, one pixel shorter than them.
TEST_F(HexViewScroll, ResizeShowsTheCaretOnThePartialRow) {
    w.FocusView();
    // Byte 162 is in row 10, just below rows 0 to 9. Placing the caret does not scroll to it, so
    // nothing is shown although the view has the focus.
    v.PlaceCaret(10 * 16 + 2, true);
    EXPECT_FALSE(v.Caret().Exists());
    ResizeView(400, 10 * v.GetLayout().lineHeight + 6 + 10);
    ASSERT_EQ(v.GetLayout().visibleRows, 11u);
    EXPECT_EQ(v.GetLayout().lastRowHeight, 6);
    EXPECT_TRUE(v.Caret().Exists());
    EXPECT_EQ(v.Caret().Rect().height(), 5);
}

// Bytes per row that follow the width: a resize that changes them keeps the bytes in view, not
// the row number, which would now point elsewhere (at the end of the data when widening).
TEST(HexViewResize, KeepsTheCaretOrElseTheFirstByteInView) {
    HexViewWindow w{1400, 600};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data(0x200000);
    v.SetBytesPerRow(16, true);
    v.SetData({data.data(), uint32_t(data.size())});
    // Tells whether the bytes per row changed. The callers assert it, since a width that keeps the
    // row length would test nothing.
    const auto resize = [&](int width, int height) {
        const uint32_t bytesPerRow = v.GetLayout().bytesPerRow;
        v.setGeometry(0, 0, width, height);
        HexViewWindow::Settle();
        return bytesPerRow != v.GetLayout().bytesPerRow;
    };
    const auto firstByte = [&] { return v.GetLayout().topLine * v.GetLayout().bytesPerRow; };
    const auto rowOnScreen = [&](uint32_t offset) {
        // Signed 64-bit arithmetic, so that a byte above the view gives a negative row instead of
        // wrapping.
        return int64_t{offset / v.GetLayout().bytesPerRow} - v.GetLayout().topLine;
    };
    resize(400, 300);

    // A member framed from the tree: the caret (at 0) is out of view, the first byte stays first.
    v.SetHighlight(common::ByteRange::FromEnds(0x113294, 0x113294 + 0x3C), true);
    ASSERT_GT(v.GetLayout().topLine, 0u);
    for (const int width : {1200, 400, 700}) {
        // Read again for every width, because the new top row may start before this byte. With 16
        // bytes per row and top row 100 it is 1600; at 48 per row that is in row 33, which starts
        // at 1584.
        const uint32_t first = firstByte();
        ASSERT_TRUE(resize(width, 300)) << width;
        EXPECT_EQ(v.GetLayout().topLine, first / v.GetLayout().bytesPerRow) << width;
        EXPECT_GE(rowOnScreen(0x113294), 0) << width << ": the frame stays in view";
        EXPECT_LT(rowOnScreen(0x113294), int64_t{v.GetLayout().fullRows}) << width;
    }

    // The caret in view, four rows down: it stays on its screen row, and in view when the rows
    // that fit are fewer than that.
    w.FocusView();
    const uint32_t caret = firstByte() + 4 * v.GetLayout().bytesPerRow + 3;
    v.PlaceCaret(caret, true);
    for (const int width : {1200, 400}) {
        ASSERT_TRUE(resize(width, 300)) << width;
        EXPECT_EQ(rowOnScreen(caret), 4) << width;
        EXPECT_TRUE(v.Caret().Exists()) << width;
    }
    // Only two full rows fit now, so the caret cannot keep screen row 4 and the view has to scroll
    // to keep it visible.
    ASSERT_TRUE(resize(1000, 2 * v.GetLayout().lineHeight + 10));
    EXPECT_GE(rowOnScreen(caret), 0);
    EXPECT_LT(rowOnScreen(caret), int64_t{v.GetLayout().visibleRows});
    EXPECT_TRUE(v.Caret().Exists());
}

} // namespace

namespace {

TEST_F(HexViewScroll, AWheelOverTheScrollBarScrollsAsOverTheRows) {
    QScrollBar* bar = v.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
    // Sent to the bar, not to the viewport. QScrollBar's own handling would move by the system's
    // wheel lines, usually three, instead of one row.
    QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(bar, &event);
    HexViewWindow::Settle();
    EXPECT_EQ(v.GetLayout().topLine, 1u) << "one notch is one row";
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::NoContextMenu)
        << "the bar's own menu would move the thumb behind the control's back";
}

TEST_F(HexViewScroll, OnlyTheLeftButtonTakesTheFocusAndAltKeysAreNotTheControls) {
    w.FocusOther();
    QTest::mouseClick(v.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    HexViewWindow::Settle();
    EXPECT_FALSE(v.hasFocus());
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    HexViewWindow::Settle();
    ASSERT_TRUE(v.hasFocus());
    // Taken after the left click, which may itself have moved the caret.
    const uint32_t caret = v.Cursor().Caret().offset;
    QTest::keyClick(&v, Qt::Key_End, Qt::AltModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(v.Cursor().Caret().offset, caret);
    EXPECT_FALSE(v.HasSelection());
}

} // namespace

} // namespace hexview
