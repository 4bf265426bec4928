// The keyboard driven by real key events: every caret key with its clamps, Shift selection from
// the anchor, Tab, the page keys with few or no rows, and the Ctrl accelerators.
#include "test_hex_view.h"

#include "hexview/hex_view_navigation.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hexview {

namespace {

// 1,000 bytes, 16 per row, 10 full rows and a partial one in view (a page is 10 rows).
class HexViewKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        // Values wrap at 256, so byte 500 holds 0xF4.
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        // Ten full rows, 6 pixels of an eleventh, and 10 pixels for the insets above and below the
        // rows.
        v.setGeometry(0, 0, 400, 10 * v.GetLayout().lineHeight + 6 + 10);
        HexViewWindow::Settle();
        w.FocusView();
        // The page moves expected below, 10 rows of 16 or 160 bytes, depend on this count, so a
        // different layout stops the test here.
        ASSERT_EQ(v.GetLayout().visibleRows, 11u);
        ASSERT_TRUE(v.hasFocus());
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&v, key, modifiers);
    }

    HexViewWindow w{400, 300};
    TestHexView& v = *w.view;
    // The view works on these bytes in place: a paste shows up here, and the vector must keep its
    // size while the view uses it.
    std::vector<uint8_t> data = std::vector<uint8_t>(1000);
};

TEST_F(HexViewKeyboard, EveryCaretKeyAndItsClamps) {
    // A move that would pass an end stops on the outermost digit: 900 + 160 is beyond 999, so the
    // caret takes the low digit of 999. One that lands exactly on an end keeps its digit, as 16 -
    // 16 does. The last row holds only bytes 992 to 999, so Down from 985 clamps as well.
    const struct {
        const char* what;
        uint32_t from;
        bool fromHigh;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint32_t to;
        bool toHigh;
    } cases[] = {
        {"left on a high digit", 20, true, Qt::Key_Left, {}, 19, false},
        {"left on a low digit", 20, false, Qt::Key_Left, {}, 20, true},
        {"left at the first digit", 0, true, Qt::Key_Left, {}, 0, true},
        {"right on a high digit", 20, true, Qt::Key_Right, {}, 20, false},
        {"right on a low digit", 20, false, Qt::Key_Right, {}, 21, true},
        {"right at the last digit", 999, false, Qt::Key_Right, {}, 999, false},
        {"up", 40, false, Qt::Key_Up, {}, 24, false},
        {"up in the first row", 5, false, Qt::Key_Up, {}, 0, true},
        {"up exactly onto byte 0", 16, false, Qt::Key_Up, {}, 0, false},
        {"down", 40, true, Qt::Key_Down, {}, 56, true},
        {"down in the last row", 995, true, Qt::Key_Down, {}, 999, false},
        {"down below the short last row", 985, true, Qt::Key_Down, {}, 999, false},
        {"page down", 5, true, Qt::Key_PageDown, {}, 165, true},
        {"page down past the end", 900, true, Qt::Key_PageDown, {}, 999, false},
        {"page up", 500, false, Qt::Key_PageUp, {}, 340, false},
        {"page up past the start", 100, false, Qt::Key_PageUp, {}, 0, true},
        {"home", 500, false, Qt::Key_Home, {}, 0, true},
        {"end", 500, true, Qt::Key_End, {}, 999, false},
        {"ctrl+home", 500, false, Qt::Key_Home, Qt::ControlModifier, 0, true},
        {"ctrl+end", 500, true, Qt::Key_End, Qt::ControlModifier, 999, false},
        {"a key outside the table", 500, true, Qt::Key_X, {}, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v.PlaceCaret(c.from, c.fromHigh);
        // Setting a selection leaves the caret alone, so the move still starts from the case's own
        // byte, with a selection there to be dropped.
        v.SetSelection(1, 2, false);
        Key(c.key, c.modifiers);
        EXPECT_EQ(v.Cursor().Caret().offset, c.to);
        EXPECT_EQ(v.Cursor().Caret().highNibble, c.toHigh);
        // A key that is not a caret key must leave the selection as it was, so the checks below do
        // not apply to it.
        if (c.key == Qt::Key_X) {
            EXPECT_TRUE(v.HasSelection());
            continue;
        }
        EXPECT_FALSE(v.HasSelection());
        // The caret's byte is in view afterwards.
        EXPECT_LE(v.GetLayout().topLine * 16, c.to);
        // visibleRows includes the partly shown row, so a caret on a row cut by the lower edge
        // counts as in view.
        EXPECT_LT(c.to, (v.GetLayout().topLine + v.GetLayout().visibleRows) * 16);
    }
    EXPECT_EQ(data[500], uint8_t(500 & 0xFF)); // typing never edits
}

TEST_F(HexViewKeyboard, ShiftSelectsFromTheAnchor) {
    v.PlaceCaret(10, true);
    // The caret only goes from the first digit of byte 10 to its second, yet that byte is already
    // selected whole.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(v).start, 10u);
    EXPECT_EQ(Selection(v).end, 10u);
    EXPECT_EQ(v.Cursor().Caret().offset, 10u);
    EXPECT_FALSE(v.Cursor().Caret().highNibble);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(v).start, 10u);
    EXPECT_EQ(Selection(v).end, 11u);
    // From byte 11 a row up would pass the start, so the caret clamps to byte 0 and the selection
    // runs from there to the anchor.
    Key(Qt::Key_Up, Qt::ShiftModifier); // above the anchor: ordered ends
    EXPECT_EQ(Selection(v).start, 0u);
    EXPECT_EQ(Selection(v).end, 10u);

    Key(Qt::Key_Left); // without Shift: selection and anchor dropped
    EXPECT_FALSE(v.HasSelection());

    v.PlaceCaret(20, true);
    Key(Qt::Key_Left, Qt::ShiftModifier); // from 20, not from the old anchor 10
    EXPECT_EQ(Selection(v), (SelectionEnds{19, 20}));
}

TEST_F(HexViewKeyboard, ShiftAloneSetsTheAnchorUntilTheNextPlainCaretKey) {
    v.PlaceCaret(30, true);
    // Pressing Shift records the caret, byte 30, as the anchor without selecting anything.
    QTest::keyPress(&v, Qt::Key_Shift);
    QTest::keyRelease(&v, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(v.HasSelection());
    // Placing the caret from code does not drop the anchor, unlike a plain caret key.
    v.PlaceCaret(50, true);
    Key(Qt::Key_Down, Qt::ShiftModifier); // extends from 30, not from 50
    EXPECT_EQ(Selection(v).start, 30u);
    EXPECT_EQ(Selection(v).end, 66u);
    // With the anchor dropped, the start of a Shift selection falls back to the caret, now at 66 +
    // 16 = 82.
    Key(Qt::Key_Down);
    EXPECT_EQ(ShiftSelectionStart(v), v.Cursor().Caret().offset);
}

TEST_F(HexViewKeyboard, PageKeysWithOneRowOrNoneDoNotMoveButDropTheSelection) {
    // With eleven rows in view a page is ten, so with one it is nothing. With none, an unsigned
    // count less one would wrap into a huge page, which the zero case would show.
    for (const int rowsHigh : {1, 0}) {
        SCOPED_TRACE(rowsHigh);
        v.setGeometry(0, 0, 400, rowsHigh * v.GetLayout().lineHeight + 10);
        HexViewWindow::Settle();
        ASSERT_EQ(v.GetLayout().visibleRows, uint32_t(rowsHigh));
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            // Set up again for each key, since the first one already drops the selection.
            v.PlaceCaret(200, false);
            v.SetSelection(100, 200, false);
            Key(key);
            EXPECT_EQ(v.Cursor().Caret().offset, 200u);
            EXPECT_FALSE(v.Cursor().Caret().highNibble);
            EXPECT_FALSE(v.HasSelection());
        }
    }
}

// The widget that takes the focus from `from` going on (or back) along the window's chain.
QWidget* NextTabStop(QWidget* from, bool next) {
    // The focus chain is a ring, so the walk ends when it comes back to the starting widget.
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // Tab stops only at widgets that accept focus by Tab and are both visible and enabled; the
        // rest of the chain is passed over.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

TEST_F(HexViewKeyboard, TabMovesTheFocusOnAndBack) {
    // A third stop, so that on and back lead to different widgets.
    auto* third = new QLineEdit(&w.window);
    third->setGeometry(0, 0, 10, 10);
    // A child added to a window that is already shown stays hidden until shown itself, and would
    // then be no tab stop.
    third->show();
    QWidget* const next = NextTabStop(&v, true);
    QWidget* const previous = NextTabStop(&v, false);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, next);

    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    w.FocusView();
    // Going back can arrive as Backtab or as Tab with Shift, depending on where the key event
    // comes from; both must lead to the previous widget.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), previous);
    w.FocusView();
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), previous);
}

TEST_F(HexViewKeyboard, CtrlASelectsAllWithoutMovingCaretOrView) {
    v.Scroller().ScrollToLine(20);
    // Byte 400 is on row 25, already in view with row 20 at the top, so placing the caret there
    // does not scroll.
    v.PlaceCaret(400, false);
    // One key-down carrying both modifiers, without a Shift key-down of its own before it.
    QKeyEvent ctrlShiftA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                         QStringLiteral("A"));
    QCoreApplication::sendEvent(&v, &ctrlShiftA);
    EXPECT_EQ(Selection(v).start, 0u);
    EXPECT_EQ(Selection(v).end, 999u);
    EXPECT_EQ(v.Cursor().Caret().offset, 400u);
    EXPECT_EQ(v.GetLayout().topLine, 20u);
    // Taken before the caret keys: the Shift it came with set no anchor.
    EXPECT_EQ(ShiftSelectionStart(v), 400u);
}

TEST_F(HexViewKeyboard, CtrlCAndCtrlShiftCCopy) {
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        // Reset on each pass, so that the second cannot succeed on what the first one copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        v.SetSelection(16, 17, false);
        Key(Qt::Key_C, modifiers);
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        // The block is a 4-byte little-endian count, here 2, followed by the bytes. Its length is
        // given because the literal holds zeros.
        EXPECT_EQ(mime->data(QStringLiteral("BinaryData")), QByteArray("\x02\0\0\0\x10\x11", 6));
        EXPECT_EQ(mime->text(), QStringLiteral("10 11\n"));
    }
}

TEST_F(HexViewKeyboard, EveryRepeatOfCtrlVPastesAgain) {
    QSignalSpy before(&v, &CHexViewCtrl::AboutToPaste);
    QSignalSpy after(&v, &CHexViewCtrl::BytesChanged);
    QMimeData* mime = new QMimeData;
    mime->setData(QStringLiteral("BinaryData"), QByteArray("\x01\0\0\0\xEE", 5));
    // The clipboard takes ownership of the data object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);

    v.PlaceCaret(3, true);
    QTest::keyPress(&v, Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 2; ++i) {
        // The last argument marks the event as an auto-repeat; with the first press that makes
        // three pastes.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"),
                         true);
        QCoreApplication::sendEvent(&v, &repeat);
    }
    QTest::keyRelease(&v, Qt::Key_V, Qt::ControlModifier);
    // Each paste tells the host twice: before it writes and after.
    EXPECT_EQ(before.count(), 3);
    EXPECT_EQ(after.count(), 3);
    EXPECT_EQ(data[3], 0xEE);
    EXPECT_EQ(data[4], 4); // each paste writes over the selection it made

    v.SetReadOnly(true);
    // Zeroed by hand so that a write of 0xEE would show. The signal counts must also stay at three
    // each: a read-only view announces no paste.
    data[3] = 0;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(data[3], 0);
    EXPECT_EQ(before.count() + after.count(), 2 * 3);
}

TEST(HexViewKeyboardNoData, KeysMoveNothingAndTabStillMoves) {
    HexViewWindow w(300, 200);
    TestHexView& v = *w.view;
    w.FocusView();
    v.PlaceCaret(7, true); // recorded only
    // Without data there is no last byte to clamp to, so the key must leave the caret as recorded
    // and start no selection.
    QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{7, true}));
    EXPECT_FALSE(v.HasSelection());
    QTest::keyClick(&v, Qt::Key_Tab);
    EXPECT_TRUE(w.other->hasFocus());
}

TEST(HexViewCaretArithmetic, MovesClampAtBothEnds) {
    constexpr uint32_t k200MiB = 200u << 20;
    // The digit passed in survives unless the move is cut short: 983 + 16 is 999 and keeps it, 984
    // + 16 is 1000 and ends on the low digit of 999. In the case near the top of the range, a
    // 32-bit sum would wrap to 0x7FFFFFEF, which looks like a valid offset, so the clamp has to
    // come before any wrap.
    const struct {
        uint32_t caret;
        int32_t delta;
        bool high;
        uint32_t size;
        CaretStop to;
    } cases[] = {
        {0, 0x7FFFFFF, false, 1000, {999, false}},
        {500, -0x8000000, true, 1000, {0, true}},
        {0, 0x7FFFFFF, false, k200MiB, {134217727, false}},
        {k200MiB - 1, -0x8000000, true, k200MiB, {k200MiB - 1 - 0x8000000, true}},
        {16, -16, false, 1000, {0, false}},  // exactly onto byte 0 keeps the digit
        {15, -16, false, 1000, {0, true}},   // past it does not
        {983, 16, true, 1000, {999, true}},  // exactly onto the last byte keeps it too
        {984, 16, true, 1000, {999, false}}, // past it does not
        {0xFFFFFFF0, INT32_MAX, true, 0xFFFFFFFF, {0xFFFFFFFE, false}}, // no wrap
        {7, 0, false, 1000, {7, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caret << " " << c.delta);
        EXPECT_EQ(MoveCaretTarget(c.caret, c.delta, c.high, c.size), c.to);
    }
}

} // namespace

} // namespace hexview
