// Pointer input driven by real mouse events: where a click lands, drag selection and its
// threshold box, double-clicks, auto-scrolling above and below the rows, and a grab lost mid-drag.
#include "test_hex_view.h"

#include "hexview/hex_view_navigation.h"
#include "platform/caret.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// 1,000 bytes, 16 per row, address and character columns shown, 10 full rows and 6 pixels of an
// eleventh in view. The drag box is 4 pixels square.
class HexViewPointer : public ::testing::Test {
protected:
    void SetUp() override {
        m_nSavedDragDistance = QGuiApplication::styleHints()->startDragDistance();
        QGuiApplication::styleHints()->setStartDragDistance(4);
        v.SetShowAddress(true, false);
        v.SetShowText(true, false);
        v.SetBytesPerRow(16, false, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData(data.data(), uint32_t(data.size()), true);
        v.setGeometry(0, 0, 700, 10 * v.m_nLineHeight + 6 + 10);
        HexViewWindow::Settle();
        ASSERT_EQ(v.m_nFullRows, 10u);
        ASSERT_EQ(v.m_nVisibleRows, 11u);
        ASSERT_EQ(v.m_nBytesPerRow, 16u);
        ASSERT_EQ(v.m_nMaxScrollX, 0);
        ASSERT_GE(v.m_nCharWidth, 2);
    }
    void TearDown() override {
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(1, 1));
        QGuiApplication::styleHints()->setStartDragDistance(m_nSavedDragDistance);
    }

    QWidget* Port() const { return v.viewport(); }
    // The left edge of digit `digit` (2 is the blank after the byte) of column `col`.
    int DigitX(int col, int digit) const {
        return v.m_rcData.left + v.m_nHexX - int(v.m_nScrollX) + v.m_nCharWidth * (3 * col + digit);
    }
    // The middle of visible row `row`.
    int RowY(int row) const { return v.m_rcData.top + row * v.m_nLineHeight + v.m_nLineHeight / 2; }
    QPoint At(uint32_t offset) const {
        return QPoint(DigitX(int(offset % 16), 0), RowY(int(offset / 16 - v.m_nTopLine)));
    }

    void Press(QPoint p) { QTest::mousePress(Port(), Qt::LeftButton, {}, p); }
    void Move(QPoint p) { QTest::mouseMove(Port(), p); }
    void Release(QPoint p) { QTest::mouseRelease(Port(), Qt::LeftButton, {}, p); }
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i)
            v.OnTimer(kAutoScrollTimerId);
    }

    HexViewWindow w{700, 300};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(1000);
    int m_nSavedDragDistance = 10;
};

TEST_F(HexViewPointer, ClicksLandOnTheNearestCellBoundary) {
    const int cw = v.m_nCharWidth;
    const int width = v.viewport()->width();
    const struct {
        const char* where;
        QPoint point;
        uint32_t offset;
        bool high;
    } cases[] = {
        {"left half of the first digit", {DigitX(3, 0), RowY(2)}, 35, true},
        {"right half of the first digit", {DigitX(3, 0) + cw - 1, RowY(2)}, 35, false},
        {"end of the second digit", {DigitX(3, 1) + cw - 1, RowY(2)}, 35, false},
        {"left half of the blank", {DigitX(3, 2), RowY(2)}, 35, false},
        {"right half of the blank", {DigitX(3, 2) + cw - 1, RowY(2)}, 36, true},
        {"address column", {v.m_rcData.left + 2, RowY(2)}, 32, true},
        {"left margin", {0, RowY(2)}, 32, true},
        {"character column", {v.m_rcData.left + v.m_nTextX + 3 * cw, RowY(2)}, 47, false},
        {"right margin", {width - 1, RowY(2)}, 47, false},
        {"above the rows", {DigitX(3, 0), 1}, 3, true},
        // In the inset below the partial row: the partial row. (Below the client area, where only
        // a drag reaches, it is the row after it; see the auto-scroll tests.)
        {"below the rows", {DigitX(3, 0), v.viewport()->height() - 1}, 10 * 16 + 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(v.m_nCaretPos, c.offset);
        EXPECT_EQ(v.m_bCaretHighNibble, c.high);
        EXPECT_EQ(v.m_nDragAnchor, c.offset);
        EXPECT_FALSE(v.HasSelection());
        EXPECT_FALSE(v.HasCapture()); // given back with the button
    }

    v.ScrollToLine(5, true);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(DigitX(3, 0), RowY(2)));
    EXPECT_EQ(v.m_nCaretPos, 7u * 16 + 3);
}

TEST_F(HexViewPointer, PastTheEndOfTheDataTheLastBytesLowDigit) {
    v.SetData(data.data(), 40, true); // two rows and a half
    HexViewWindow::Settle();
    const struct {
        QPoint point;
        const char* where;
    } cases[] = {
        {{DigitX(3, 0), RowY(6)}, "rows below the data"},
        {{DigitX(12, 0), RowY(2)}, "beyond the short last row"},
        {{DigitX(3, 0), v.viewport()->height() - 1}, "below everything"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(v.m_nCaretPos, 39u);
        EXPECT_FALSE(v.m_bCaretHighNibble);
    }
}

TEST_F(HexViewPointer, AClickWhileTheLayoutIsDueRunsItFirst) {
    const QPoint point = At(35);
    v.m_bRecalcLayout = true;
    v.m_nCharWidth = 0;
    v.m_nLineHeight = 0;
    v.m_nBytesPerRow = 0;
    QTest::mouseClick(Port(), Qt::LeftButton, {}, point);
    EXPECT_EQ(v.m_nCaretPos, 35u);
    EXPECT_TRUE(v.m_bCaretHighNibble);
    EXPECT_FALSE(v.m_bRecalcLayout);
}

TEST_F(HexViewPointer, ButtonDownTakesFocusCaretAnchorAndGrab) {
    v.SetSelection(100, 120, false, true);
    w.FocusOther();
    Press(At(35));
    EXPECT_TRUE(v.hasFocus());
    EXPECT_EQ(CCaret::Instance().Owner(), v.viewport());
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.m_nDragAnchor, 35u);
    EXPECT_TRUE(v.HasCapture());
    const QPoint p = At(35);
    EXPECT_EQ(v.m_rcDragStart, (CRect{p.x() - 2, p.y() - 2, p.x() + 2, p.y() + 2}));
}

TEST_F(HexViewPointer, DragSelectsOnceThePointerLeavesTheThresholdBox) {
    const QPoint p = At(35);
    Press(p);
    // Jitter inside the 4 x 4 box: nothing selected, the box still in force.
    for (const QPoint jitter : {QPoint(1, 1), QPoint(-2, -2), QPoint(1, -2)}) {
        Move(p + jitter);
        EXPECT_FALSE(v.HasSelection()) << jitter.x() << "," << jitter.y();
    }
    const CRect box = v.m_rcDragStart;
    EXPECT_EQ(box.Width(), 4);

    Move(At(70));
    EXPECT_EQ(v.m_nSelStart, 35u);
    EXPECT_EQ(v.m_nSelEnd, 70u);
    EXPECT_EQ(v.m_rcDragStart, (CRect{-1, -1, -1, -1}));

    // Back inside where the box was: the drag goes on as anywhere else.
    Move(p + QPoint(1, 0));
    EXPECT_EQ(v.m_nSelStart, 35u);
    EXPECT_EQ(v.m_nSelEnd, 35u);

    // Upwards: the ends come out ordered.
    Move(At(3));
    EXPECT_EQ(v.m_nSelStart, 3u);
    EXPECT_EQ(v.m_nSelEnd, 35u);
    EXPECT_EQ(v.m_nCaretPos, 3u);

    Release(At(3));
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(v.m_nSelStart, 3u);
    EXPECT_EQ(v.m_nSelEnd, 35u);
    EXPECT_EQ(v.m_nDragAnchor, 35u);
}

TEST_F(HexViewPointer, MovesWithoutTheButtonOrAnchorDoNothing) {
    v.OnMouseMove(0, At(70)); // no button
    EXPECT_FALSE(v.HasSelection());
    v.OnMouseMove(1, At(70)); // button, but no press ever set the anchor
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.m_nCaretPos, 0u);
}

TEST_F(HexViewPointer, ClickThenShiftRightExtendsFromTheClickedByte) {
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(35));
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(v.m_nSelStart, 35u);
    EXPECT_EQ(v.m_nSelEnd, 36u);
    QTest::keyClick(&v, Qt::Key_Right);
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.m_nDragAnchor, kHexUnset);
}

TEST_F(HexViewPointer, DoubleClickSelectsTheFramedRangeOrOneByte) {
    v.SetHighlight(20, 41, false, true);
    const struct {
        uint32_t clicked;
        uint32_t start, end;
    } cases[] = {{30, 20, 41}, {20, 20, 41}, {41, 20, 41}, {60, 60, 60}, {19, 19, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, At(c.clicked));
        QTest::mouseDClick(Port(), Qt::LeftButton, {}, At(c.clicked));
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(c.clicked));
        EXPECT_EQ(v.m_nSelStart, c.start);
        EXPECT_EQ(v.m_nSelEnd, c.end);
        EXPECT_EQ(v.m_nCaretPos, c.clicked);
    }

    v.SetHighlight(kHexUnset, kHexUnset, false, true);
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, At(30));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(30));
    EXPECT_EQ(v.m_nSelStart, 30u);
    EXPECT_EQ(v.m_nSelEnd, 30u);

    // Neither a grab nor a new anchor: the anchor stays where the last press put it.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(5));
    v.OnLButtonDblClk(1, At(9));
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(v.m_nDragAnchor, 5u);
    EXPECT_EQ(v.m_nSelStart, 9u);
}

// Held p pixels above the rows, the view scrolls a row up every delay(p) + 1 ticks, the caret on
// the first visible row and the selection growing from the anchor.
TEST_F(HexViewPointer, AutoScrollPaceFollowsTheDistanceAboveTheRows) {
    const struct {
        int beyond;
        uint16_t delay;
    } cases[] = {{1, 7},  {3, 7},  {4, 6},  {8, 6},  {9, 5},  {13, 5}, {14, 4},
                 {18, 4}, {19, 3}, {23, 3}, {24, 2}, {28, 2}, {29, 1}, {400, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beyond);
        v.ScrollToLine(50, true);
        const uint32_t anchor = 55 * 16 + 4;
        Press(At(anchor));
        const QPoint held(DigitX(4, 0), v.m_rcData.top - c.beyond);
        Move(held);
        ASSERT_TRUE(v.m_bAutoScrollActive);
        EXPECT_EQ(v.m_nAutoScrollStep, -1);
        EXPECT_EQ(v.m_nAutoScrollDelay, c.delay);
        EXPECT_EQ(v.m_ptAutoScroll, held);

        Tick(c.delay);
        EXPECT_EQ(v.m_nTopLine, 50u);
        Tick();
        EXPECT_EQ(v.m_nTopLine, 49u);
        EXPECT_EQ(v.m_nCaretPos, 49u * 16 + 4);
        Tick(c.delay + 1);
        EXPECT_EQ(v.m_nTopLine, 48u);
        EXPECT_EQ(v.m_nSelStart, 48u * 16 + 4);
        EXPECT_EQ(v.m_nSelEnd, anchor);
        Release(held);
        EXPECT_FALSE(v.m_bAutoScrollActive);
    }
}

TEST_F(HexViewPointer, AutoScrollDownSelectsIntoTheRowAfterTheView) {
    Press(At(20));
    const QPoint held(DigitX(2, 0), v.m_rcData.bottom + 30);
    Move(held);
    ASSERT_TRUE(v.m_bAutoScrollActive);
    EXPECT_EQ(v.m_nAutoScrollStep, 1);
    EXPECT_EQ(v.m_nAutoScrollDelay, 1);
    Tick(2);
    EXPECT_EQ(v.m_nTopLine, 1u);
    // Row 1 + 11: the row just after the partial one.
    EXPECT_EQ(v.m_nCaretPos, 12u * 16 + 2);
    EXPECT_EQ(v.m_nSelStart, 20u);
    EXPECT_EQ(v.m_nSelEnd, 12u * 16 + 2);

    // The last row stops it moving, not ticking.
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_EQ(v.m_nTopLine, v.m_nMaxTopLine);
    EXPECT_EQ(v.m_nSelEnd, 999u);
    EXPECT_TRUE(v.m_bAutoScrollActive);
}

TEST_F(HexViewPointer, BesideTheRowsAutoScrollNeitherStartsNorStops) {
    Press(At(20));
    const QPoint beside(v.viewport()->width() - 1, RowY(3));
    const QPoint onBottomEdge(DigitX(2, 0), v.m_rcData.bottom);
    Move(beside);
    EXPECT_FALSE(v.m_bAutoScrollActive);
    Move(onBottomEdge);
    EXPECT_FALSE(v.m_bAutoScrollActive);
    EXPECT_EQ(v.m_ptAutoScroll, onBottomEdge);

    Move(QPoint(DigitX(2, 0), v.m_rcData.top - 10)); // above: starts, delay 5
    ASSERT_TRUE(v.m_bAutoScrollActive);
    Tick(2);
    Move(beside);
    EXPECT_TRUE(v.m_bAutoScrollActive);
    EXPECT_EQ(v.m_ptAutoScroll, beside);
    // The countdown under way is kept when the pointer moves on.
    Move(QPoint(DigitX(2, 0), v.m_rcData.top - 40));
    EXPECT_EQ(v.m_nAutoScrollDelay, 1);
    EXPECT_EQ(v.m_nAutoScrollCountdown, 3);

    Move(At(40)); // back inside the rows: stops
    EXPECT_FALSE(v.m_bAutoScrollActive);
}

TEST_F(HexViewPointer, TheRealTimerScrolls) {
    v.ScrollToLine(50, true);
    Press(At(55 * 16));
    Move(QPoint(DigitX(0, 0), v.m_rcData.top - 50));
    ASSERT_TRUE(v.m_bAutoScrollActive);
    QTest::qWait(200);
    EXPECT_LT(v.m_nTopLine, 50u);
    Release(QPoint(DigitX(0, 0), v.m_rcData.top - 50));
    const uint32_t stopped = v.m_nTopLine;
    QTest::qWait(50);
    EXPECT_EQ(v.m_nTopLine, stopped);
}

TEST_F(HexViewPointer, TicksOfOtherTimersOrWithoutAutoScrollAreIgnored) {
    v.ScrollToLine(50, true);
    Press(At(55 * 16));
    Move(QPoint(DigitX(0, 0), v.m_rcData.top - 50));
    for (int i = 0; i < 10; ++i)
        v.OnTimer(kAutoScrollTimerId + 1);
    EXPECT_EQ(v.m_nTopLine, 50u);
    Release(QPoint(DigitX(0, 0), v.m_rcData.top - 50));
    Tick(10);
    EXPECT_EQ(v.m_nTopLine, 50u);
}

TEST_F(HexViewPointer, LosingTheGrabStopsAutoScrolling) {
    const QPoint above(DigitX(0, 0), v.m_rcData.top - 50);

    // The focus goes elsewhere during the drag.
    v.ScrollToLine(50, true);
    Press(At(55 * 16));
    Move(above);
    ASSERT_TRUE(v.m_bAutoScrollActive);
    w.FocusOther();
    EXPECT_FALSE(v.m_bAutoScrollActive);
    EXPECT_FALSE(v.HasCapture());
    Tick(10);
    EXPECT_EQ(v.m_nTopLine, 50u);
    Release(above);

    // Another widget takes the pointer.
    Press(At(55 * 16));
    Move(above);
    ASSERT_TRUE(v.m_bAutoScrollActive);
    w.other->grabMouse();
    Tick(10);
    w.other->releaseMouse();
    EXPECT_FALSE(v.m_bAutoScrollActive);
    EXPECT_EQ(v.m_nTopLine, 50u);
}

TEST(HexViewPointerOneRow, DraggingOutsideNeverScrolls) {
    HexViewWindow w(300, 40, 0);
    TestHexView& v = *w.view;
    std::vector<uint8_t> data(200);
    v.SetData(data.data(), 200, true);
    HexViewWindow::Settle();
    const int y = v.m_nLineHeight / 2;
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(v.m_nHexX + 1, y));
    QTest::mouseMove(v.viewport(), QPoint(v.m_nHexX + 40, v.viewport()->height() + 30));
    EXPECT_FALSE(v.m_bAutoScrollActive);
    EXPECT_TRUE(v.HasSelection());
    // Without the inset of the rows the first digit starts right at the hex column.
    EXPECT_EQ(v.m_nSelStart, 0u);
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(v.m_nHexX + 40, 60));
}

TEST(HexViewPointerNoBytes, WithoutDataOnlyTheFocusIsTaken) {
    HexViewWindow w(300, 200);
    TestHexView& v = *w.view;
    w.FocusOther();
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(v.hasFocus());
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(v.m_nDragAnchor, kHexUnset);
    QTest::mouseMove(v.viewport(), QPoint(50, 300));
    EXPECT_FALSE(v.m_bAutoScrollActive);
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(50, 300));

    // Bound but empty: a hit is the unset offset, so there is no anchor and no drag.
    std::vector<uint8_t> none(1);
    v.SetData(none.data(), 0, true);
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(v.m_nDragAnchor, kHexUnset);
    QTest::mouseMove(v.viewport(), QPoint(50, 300));
    EXPECT_FALSE(v.HasSelection());
    EXPECT_FALSE(v.m_bAutoScrollActive);
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(50, 300));
}

// The pieces of arithmetic on their own, where the widget cannot reach: extreme positions.
TEST(HexViewHitTestArithmetic, ExtremesStayInsideTheData) {
    HitTestFrame frame;
    frame.rcData = CRect{5, 5, 405, 105};
    frame.charWidth = 8;
    frame.lineHeight = 10;
    frame.bytesPerRow = 16;
    frame.visibleRows = 10;
    frame.topLine = 0x0FFFFFFF;
    frame.hexX = 0;
    frame.hexWidth = 8 * 47 + 5;
    frame.dataSize = 0xFFFFFFF0;
    // Row 0x0FFFFFFF + 10 is past 32 bits of offset: clamped, not wrapped.
    EXPECT_EQ(HexHitTest(frame, INT32_MAX, INT32_MAX), (CaretStop{0xFFFFFFEF, false}));
    frame.topLine = 0;
    EXPECT_EQ(HexHitTest(frame, INT32_MIN, INT32_MIN), (CaretStop{0, true}));
    frame.dataSize = 0;
    EXPECT_EQ(HexHitTest(frame, 10, 10), (CaretStop{kHexUnset, false}));
}

TEST(HexViewHitTestArithmetic, DragBoxIsExactlyTheSizeAsked) {
    EXPECT_EQ(DragStartBox(100, 50, 4, 4), (CRect{98, 48, 102, 52}));
    EXPECT_EQ(DragStartBox(100, 50, 5, 3), (CRect{98, 49, 103, 52}));
    const CRect box = DragStartBox(100, 50, 4, 4);
    EXPECT_TRUE(PtInRect(box, 98, 48));
    EXPECT_FALSE(PtInRect(box, 102, 50));
    EXPECT_FALSE(PtInRect(box, 100, 52));
    EXPECT_FALSE(PtInRect(CRect{-1, -1, -1, -1}, -1, -1));
}

} // namespace
