// Pointer input driven by real mouse events: where a click lands, drag selection and its
// threshold box, double-clicks, auto-scrolling above and below the rows, and a grab lost mid-drag.
#include "test_hex_view.h"

#include "hexview/hex_view_navigation.h"
#include "platform/fixed_pitch_font.h"

#include <QAbstractEventDispatcher>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

namespace hexview {

namespace {

// 1,000 bytes, 16 per row, address and character columns shown, 10 full rows and 6 pixels of an
// eleventh in view. The drag box is 4 pixels square.
class HexViewPointer : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedDragDistance = QGuiApplication::styleHints()->startDragDistance();
        QGuiApplication::styleHints()->setStartDragDistance(4);
        v.SetShowAddress(true);
        v.SetShowText(true);
        v.SetBytesPerRow(16, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        v.setGeometry(0, 0, 700, 10 * v.GetLayout().lineHeight + 6 + 10);
        HexViewWindow::Settle();
        ASSERT_EQ(v.GetLayout().fullRows, 10u);
        ASSERT_EQ(v.GetLayout().visibleRows, 11u);
        ASSERT_EQ(v.GetLayout().bytesPerRow, 16u);
        ASSERT_EQ(v.GetLayout().maxScrollX, 0);
        ASSERT_GE(v.GetLayout().charWidth, 2);
    }
    void TearDown() override {
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(1, 1));
        QGuiApplication::styleHints()->setStartDragDistance(m_savedDragDistance);
    }

    QWidget* Port() const { return v.viewport(); }
    // The left edge of digit `digit` (2 is the blank after the byte) of column `col`.
    int DigitX(int col, int digit) const {
        return v.GetLayout().dataRect.left + v.GetLayout().hexX - int(v.GetLayout().scrollX) +
               v.GetLayout().charWidth * (3 * col + digit);
    }
    // The middle of visible row `row`.
    int RowY(int row) const {
        return v.GetLayout().dataRect.top + row * v.GetLayout().lineHeight +
               v.GetLayout().lineHeight / 2;
    }
    QPoint At(uint32_t offset) const {
        return QPoint(DigitX(int(offset % 16), 0), RowY(int(offset / 16 - v.GetLayout().topLine)));
    }
    // One mouse event alone, without the presses QTest would send with it.
    void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, Port()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &event);
    }

    void Press(QPoint p) { QTest::mousePress(Port(), Qt::LeftButton, {}, p); }
    void Move(QPoint p) { QTest::mouseMove(Port(), p); }
    void Release(QPoint p) { QTest::mouseRelease(Port(), Qt::LeftButton, {}, p); }
    // The view's auto-scroll timer, when it runs: its id as the event loop knows it.
    std::optional<int> AutoScrollTimer() const {
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(&v))
            if (timer.interval == 5 && timer.timerType == Qt::PreciseTimer)
                return timer.timerId;
        return std::nullopt;
    }
    // Ticks of the running timer, delivered as the event loop delivers them, one at a time so
    // that the steps can be counted; none while the timer is stopped.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            if (const auto id = AutoScrollTimer()) {
                QTimerEvent tick(*id);
                QCoreApplication::sendEvent(&v, &tick);
            }
        }
    }

    HexViewWindow w{700, 300};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(1000);
    int m_savedDragDistance = 10;
};

TEST_F(HexViewPointer, ClicksLandOnTheNearestCellBoundary) {
    const int cw = v.GetLayout().charWidth;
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
        {"address column", {v.GetLayout().dataRect.left + 2, RowY(2)}, 32, true},
        {"left margin", {0, RowY(2)}, 32, true},
        {"character column",
         {v.GetLayout().dataRect.left + v.GetLayout().textX + 3 * cw, RowY(2)},
         47,
         false},
        {"right margin", {width - 1, RowY(2)}, 47, false},
        {"above the rows", {DigitX(3, 0), 1}, 3, true},
        // In the inset below the partial row: the partial row. (Below the client area, where only
        // a drag reaches, it is the row after it; see the auto-scroll tests.)
        {"below the rows", {DigitX(3, 0), v.viewport()->height() - 1}, 10 * 16 + 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(v.Cursor().Caret().offset, c.offset);
        EXPECT_EQ(v.Cursor().Caret().highNibble, c.high);
        EXPECT_FALSE(v.HasSelection());
        EXPECT_FALSE(v.HasCapture());                // given back with the button
        EXPECT_EQ(ShiftSelectionStart(v), c.offset); // the click started a new gesture
    }

    v.Scroller().ScrollToLine(5);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(DigitX(3, 0), RowY(2)));
    EXPECT_EQ(v.Cursor().Caret().offset, 7u * 16 + 3);
}

TEST_F(HexViewPointer, PastTheEndOfTheDataTheLastBytesLowDigit) {
    v.SetData({data.data(), 40}); // two rows and a half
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
        EXPECT_EQ(v.Cursor().Caret().offset, 39u);
        EXPECT_FALSE(v.Cursor().Caret().highNibble);
    }
}

// A new font leaves the old layout in place until it is next needed, the paint it schedules or a
// click before that: the click then lands on the cells of the new font, not on those last painted.
TEST_F(HexViewPointer, AClickWhileTheLayoutIsDueRunsItFirst) {
    QFont wide(QStringLiteral("DejaVu Sans Mono"));
    wide.setPixelSize(2 * v.GetLayout().lineHeight);
    const QFont font = wide;
    ASSERT_TRUE(platform::HasUniformAdvances(font));
    // Without the focus there is no caret to move to the new cells, so nothing runs the layout.
    w.FocusOther();
    const int before = v.GetLayout().charWidth;
    v.SetFont(font);
    EXPECT_EQ(v.GetLayout().charWidth, before);
    wide.setStyleStrategy(QFont::NoAntialias); // as the view measures its cells
    const QFontMetrics metrics(wide);
    const int cw = metrics.horizontalAdvance(QLatin1Char('0'));
    const int lh = metrics.height();
    ASSERT_NE(cw, before);
    // Byte 35, high digit: row 2, column 3, right of the 8-digit address column and its gap.
    const QPoint point(5 + 8 * cw + 5 + 3 * cw * 3 + 1, 5 + 2 * lh + lh / 2);
    QTest::mouseClick(Port(), Qt::LeftButton, {}, point);
    EXPECT_EQ(v.Cursor().Caret().offset, 35u);
    EXPECT_TRUE(v.Cursor().Caret().highNibble);
    EXPECT_EQ(v.GetLayout().charWidth, cw);
}

TEST_F(HexViewPointer, ButtonDownTakesFocusCaretAndGrab) {
    v.SetSelection(100, 120, false);
    w.FocusOther();
    Press(At(35));
    EXPECT_TRUE(v.hasFocus());
    EXPECT_TRUE(v.Caret().Exists());
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{35, true}));
    EXPECT_TRUE(v.HasCapture());
}

// The box is 4 x 4 pixels around the press, its right and bottom edges outside: jitter inside it
// selects nothing, and the first move out of it starts the drag.
TEST_F(HexViewPointer, TheThresholdBoxIsExactlyTheDragSize) {
    const QPoint p = At(35);
    for (const QPoint out : {QPoint(2, 0), QPoint(0, 2), QPoint(-3, 0), QPoint(0, -3)}) {
        SCOPED_TRACE(testing::Message() << out.x() << "," << out.y());
        Press(p);
        for (const QPoint jitter : {QPoint(-2, -2), QPoint(1, 1), QPoint(1, -2), QPoint(-2, 1)}) {
            Move(p + jitter);
            EXPECT_FALSE(v.HasSelection()) << jitter.x() << "," << jitter.y();
        }
        Move(p + out);
        EXPECT_TRUE(v.HasSelection());
        Release(p + out);
    }
}

TEST_F(HexViewPointer, DragSelectsOnceThePointerLeavesTheThresholdBox) {
    const QPoint p = At(35);
    Press(p);
    // Jitter inside the 4 x 4 box: nothing selected, the box still in force.
    for (const QPoint jitter : {QPoint(1, 1), QPoint(-2, -2), QPoint(1, -2)}) {
        Move(p + jitter);
        EXPECT_FALSE(v.HasSelection()) << jitter.x() << "," << jitter.y();
    }

    Move(At(70));
    EXPECT_EQ(Selection(v), (SelectionEnds{35, 70}));

    // Back inside where the box was: the drag goes on as anywhere else.
    Move(p + QPoint(1, 0));
    EXPECT_EQ(Selection(v), (SelectionEnds{35, 35}));

    // Upwards: the ends come out ordered.
    Move(At(3));
    EXPECT_EQ(Selection(v).start, 3u);
    EXPECT_EQ(Selection(v).end, 35u);
    EXPECT_EQ(v.Cursor().Caret().offset, 3u);

    Release(At(3));
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(Selection(v).start, 3u);
    EXPECT_EQ(Selection(v).end, 35u);
    EXPECT_EQ(ShiftSelectionStart(v), 35u);
}

TEST_F(HexViewPointer, MovesWithoutTheButtonOrAnchorDoNothing) {
    SendMouse(QEvent::MouseMove, At(70), Qt::NoButton, Qt::NoButton); // no button
    EXPECT_FALSE(v.HasSelection());
    // The button, but no press ever set the anchor.
    SendMouse(QEvent::MouseMove, At(70), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.Cursor().Caret().offset, 0u);
}

TEST_F(HexViewPointer, ClickThenShiftRightExtendsFromTheClickedByte) {
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(35));
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(v).start, 35u);
    EXPECT_EQ(Selection(v).end, 36u);
    QTest::keyClick(&v, Qt::Key_Right);
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(ShiftSelectionStart(v),
              v.Cursor().Caret().offset); // a new gesture starts at the caret
}

TEST_F(HexViewPointer, DoubleClickSelectsTheFramedRangeOrOneByte) {
    v.SetHighlight(common::ByteRange::FromEnds(20, 41), false);
    const struct {
        uint32_t clicked;
        uint32_t start, end;
    } cases[] = {{30, 20, 41}, {20, 20, 41}, {41, 20, 41}, {60, 60, 60}, {19, 19, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QTest::mouseClick(Port(), Qt::LeftButton, {}, At(c.clicked));
        QTest::mouseDClick(Port(), Qt::LeftButton, {}, At(c.clicked));
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(c.clicked));
        EXPECT_EQ(Selection(v).start, c.start);
        EXPECT_EQ(Selection(v).end, c.end);
        EXPECT_EQ(v.Cursor().Caret().offset, c.clicked);
    }

    v.SetHighlight(std::nullopt, false);
    QTest::mouseDClick(Port(), Qt::LeftButton, {}, At(30));
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(30));
    EXPECT_EQ(Selection(v).start, 30u);
    EXPECT_EQ(Selection(v).end, 30u);

    // Neither a grab nor a new anchor: the anchor stays where the last press put it.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, At(5));
    SendMouse(QEvent::MouseButtonDblClick, At(9), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(Selection(v).start, 9u);
    EXPECT_EQ(ShiftSelectionStart(v), 5u);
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
        v.Scroller().ScrollToLine(50);
        const uint32_t anchor = 55 * 16 + 4;
        Press(At(anchor));
        const QPoint held(DigitX(4, 0), v.GetLayout().dataRect.top - c.beyond);
        Move(held);

        Tick(c.delay);
        EXPECT_EQ(v.GetLayout().topLine, 50u);
        Tick();
        EXPECT_EQ(v.GetLayout().topLine, 49u);
        EXPECT_EQ(v.Cursor().Caret().offset, 49u * 16 + 4);
        Tick(c.delay + 1);
        EXPECT_EQ(v.GetLayout().topLine, 48u);
        EXPECT_EQ(Selection(v).start, 48u * 16 + 4);
        EXPECT_EQ(Selection(v).end, anchor);
        Release(held);
        Tick(8); // more than any delay: the release stopped the steps
        EXPECT_EQ(v.GetLayout().topLine, 48u);
    }
}

TEST_F(HexViewPointer, AutoScrollDownSelectsIntoTheRowAfterTheView) {
    Press(At(20));
    const QPoint held(DigitX(2, 0), v.GetLayout().dataRect.bottom + 30);
    Move(held);
    Tick();
    EXPECT_EQ(v.GetLayout().topLine, 0u);
    Tick();
    EXPECT_EQ(v.GetLayout().topLine, 1u); // a row down every second tick
    // Row 1 + 11: the row just after the partial one.
    EXPECT_EQ(v.Cursor().Caret().offset, 12u * 16 + 2);
    EXPECT_EQ(Selection(v).start, 20u);
    EXPECT_EQ(Selection(v).end, 12u * 16 + 2);

    // The last row stops it moving, not ticking.
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_EQ(v.GetLayout().topLine, v.GetLayout().maxTopLine);
    EXPECT_EQ(Selection(v).end, 999u);
    // Still running: scrolled back by the host, the held drag goes down again.
    v.Scroller().ScrollToLine(v.GetLayout().maxTopLine - 5);
    Tick(2);
    EXPECT_EQ(v.GetLayout().topLine, v.GetLayout().maxTopLine - 4);
}

TEST_F(HexViewPointer, BesideTheRowsAutoScrollNeitherStartsNorStops) {
    v.Scroller().ScrollToLine(50);
    Press(At(50 * 16 + 20));
    const QPoint beside(v.viewport()->width() - 1, RowY(3));
    const QPoint onBottomEdge(DigitX(2, 0), v.GetLayout().dataRect.bottom);
    for (const QPoint& p : {beside, onBottomEdge}) {
        Move(p);
        Tick(8);
        EXPECT_EQ(v.GetLayout().topLine, 50u);
    }

    Move(QPoint(DigitX(2, 0), v.GetLayout().dataRect.top - 10)); // above: starts, delay 5
    Tick(2);
    Move(beside); // keeps running, now from beside the rows
    Tick(3);
    EXPECT_EQ(v.GetLayout().topLine, 50u);
    Tick();
    EXPECT_EQ(v.GetLayout().topLine, 49u);
    // The step hit the point beside the fourth visible row: the low digit of its last byte.
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{52 * 16 + 15, false}));

    // The countdown under way (5 again after the step) is kept when the pointer moves on; the new
    // pace, a step every second tick, applies from the next step.
    Move(QPoint(DigitX(2, 0), v.GetLayout().dataRect.top - 40));
    Tick(5);
    EXPECT_EQ(v.GetLayout().topLine, 49u);
    Tick();
    EXPECT_EQ(v.GetLayout().topLine, 48u);
    Tick(2);
    EXPECT_EQ(v.GetLayout().topLine, 47u);

    Move(At(47 * 16 + 40)); // back inside the rows: stops
    Tick(8);
    EXPECT_EQ(v.GetLayout().topLine, 47u);
}

TEST_F(HexViewPointer, TheRealTimerScrolls) {
    v.Scroller().ScrollToLine(50);
    Press(At(55 * 16));
    Move(QPoint(DigitX(0, 0), v.GetLayout().dataRect.top - 50));
    QTest::qWait(200);
    EXPECT_LT(v.GetLayout().topLine, 50u);
    Release(QPoint(DigitX(0, 0), v.GetLayout().dataRect.top - 50));
    const uint32_t stopped = v.GetLayout().topLine;
    QTest::qWait(50);
    EXPECT_EQ(v.GetLayout().topLine, stopped);
}

TEST_F(HexViewPointer, OtherTimersDoNotScrollAndTheReleaseStopsTheTimer) {
    EXPECT_EQ(AutoScrollTimer(), std::nullopt);
    v.Scroller().ScrollToLine(50);
    Press(At(55 * 16));
    Move(QPoint(DigitX(0, 0), v.GetLayout().dataRect.top - 50));
    const std::optional<int> running = AutoScrollTimer();
    ASSERT_TRUE(running.has_value());
    const int other = v.startTimer(1000);
    for (int i = 0; i < 10; ++i) {
        QTimerEvent tick(other);
        QCoreApplication::sendEvent(&v, &tick);
    }
    v.killTimer(other);
    EXPECT_EQ(v.GetLayout().topLine, 50u);
    Release(QPoint(DigitX(0, 0), v.GetLayout().dataRect.top - 50));
    EXPECT_EQ(AutoScrollTimer(), std::nullopt);
    // A tick already queued when the timer stopped scrolls nothing.
    QTimerEvent late(*running);
    QCoreApplication::sendEvent(&v, &late);
    EXPECT_EQ(v.GetLayout().topLine, 50u);
}

TEST_F(HexViewPointer, LosingTheGrabStopsAutoScrolling) {
    const QPoint above(DigitX(0, 0), v.GetLayout().dataRect.top - 50);

    // The focus goes elsewhere during the drag.
    v.Scroller().ScrollToLine(50);
    Press(At(55 * 16));
    Move(above);
    Tick(2);
    ASSERT_EQ(v.GetLayout().topLine, 49u); // running, a row every second tick
    w.FocusOther();
    EXPECT_FALSE(v.HasCapture());
    Tick(10);
    EXPECT_EQ(v.GetLayout().topLine, 49u);
    Release(above);

    // Another widget takes the pointer: the first tick that sees it ends the steps for good.
    Press(At(55 * 16));
    Move(above);
    Tick(2);
    ASSERT_EQ(v.GetLayout().topLine, 48u);
    w.other->grabMouse();
    Tick(10);
    w.other->releaseMouse();
    Tick(10);
    EXPECT_EQ(v.GetLayout().topLine, 48u);
}

TEST(HexViewPointerOneRow, DraggingOutsideNeverScrolls) {
    HexViewWindow w(300, 40, 0);
    TestHexView& v = *w.view;
    std::vector<uint8_t> data(200);
    v.SetData({data.data(), 200});
    HexViewWindow::Settle();
    const int y = v.GetLayout().lineHeight / 2;
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(v.GetLayout().hexX + 1, y));
    QTest::mouseMove(v.viewport(), QPoint(v.GetLayout().hexX + 40, v.viewport()->height() + 30));
    EXPECT_TRUE(v.HasSelection());
    // Without the inset of the rows the first digit starts right at the hex column.
    EXPECT_EQ(Selection(v).start, 0u);
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(v.GetLayout().hexX + 40, 60));
}

TEST(HexViewPointerNoBytes, WithoutDataOnlyTheFocusIsTaken) {
    HexViewWindow w(300, 200);
    TestHexView& v = *w.view;
    w.FocusOther();
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(v.hasFocus());
    EXPECT_FALSE(v.HasCapture());
    QTest::mouseMove(v.viewport(), QPoint(50, 300));
    EXPECT_FALSE(v.HasSelection());
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(50, 300));

    // Bound but empty: a hit is the unset offset, so there is no anchor and no drag.
    std::vector<uint8_t> none(1);
    v.SetData({none.data(), 0});
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(v.viewport(), QPoint(50, 300));
    EXPECT_FALSE(v.HasSelection());
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(50, 300));
}

// The pieces of arithmetic on their own, where the widget cannot reach: extreme positions.
TEST(HexViewHitTestArithmetic, ExtremesStayInsideTheData) {
    HexLayout layout;
    layout.dataRect = platform::CRect{5, 5, 405, 105};
    layout.charWidth = 8;
    layout.lineHeight = 10;
    layout.bytesPerRow = 16;
    layout.visibleRows = 10;
    layout.topLine = 0x0FFFFFFF;
    layout.hexX = 0;
    layout.hexWidth = 8 * 47 + 5;
    // Row 0x0FFFFFFF + 10 is past 32 bits of offset: clamped, not wrapped.
    EXPECT_EQ(HexHitTest(layout, 0xFFFFFFF0, INT32_MAX, INT32_MAX), (CaretStop{0xFFFFFFEF, false}));
    layout.topLine = 0;
    EXPECT_EQ(HexHitTest(layout, 0xFFFFFFF0, INT32_MIN, INT32_MIN), (CaretStop{0, true}));
    EXPECT_EQ(HexHitTest(layout, 0, 10, 10), (CaretStop{kHexUnset, false}));
}

TEST(HexViewHitTestArithmetic, DragBoxIsExactlyTheSizeAsked) {
    EXPECT_EQ(DragStartBox(100, 50, 4, 4), (platform::CRect{98, 48, 102, 52}));
    EXPECT_EQ(DragStartBox(100, 50, 5, 3), (platform::CRect{98, 49, 103, 52}));
    const platform::CRect box = DragStartBox(100, 50, 4, 4);
    EXPECT_TRUE(PtInRect(box, 98, 48));
    EXPECT_FALSE(PtInRect(box, 102, 50));
    EXPECT_FALSE(PtInRect(box, 100, 52));
    EXPECT_FALSE(PtInRect(platform::CRect{-1, -1, -1, -1}, -1, -1));
}

} // namespace

} // namespace hexview
