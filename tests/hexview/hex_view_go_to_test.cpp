// Going to an offset (the entry read, and the dialog run by Ctrl+G and from the context menu with
// real key events) and copying the selection as a C array.
#include "test_hex_view.h"

#include "hexview/hex_view_clipboard_data.h"
#include "hexview/hex_view_go_to_dialog.h"
#include "hexview/hex_view_offset_entry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace hexview {

namespace {

// Unsigned text is an absolute offset; a leading + or - counts from the caret, so "-0x44" with the
// caret at 0x100 gives 0xBC. Valid results run from 0 to size - 1, which is why even "0" is past
// the end when size is 0.
TEST(HexViewOffsetEntry, ReadsAbsoluteAndRelativeHex) {
    using E = OffsetEntryError;
    const struct {
        const char* text;
        uint32_t caret;
        uint32_t size;
        OffsetEntry expected;
    } cases[] = {
        {"1234", 0, 0x2000, {0x1234, E::kNone}},
        {"0x1234", 0, 0x2000, {0x1234, E::kNone}},
        {"0XaBc", 0, 0x2000, {0xABC, E::kNone}},
        {"  ff\t", 0, 0x2000, {0xFF, E::kNone}},
        {"0", 5, 1, {0, E::kNone}},
        {"+10", 0x100, 0x2000, {0x110, E::kNone}},
        {"-0x44", 0x100, 0x2000, {0xBC, E::kNone}},
        {"-100", 0x100, 0x2000, {0, E::kNone}},
        {"+0", 0x100, 0x2000, {0x100, E::kNone}},
        // The last byte is the furthest one can go; the end itself is past it.
        {"1fff", 0, 0x2000, {0x1FFF, E::kNone}},
        {"2000", 0, 0x2000, {0, E::kPastEnd}},
        {"+1", 0x1FFF, 0x2000, {0, E::kPastEnd}},
        {"-101", 0x100, 0x2000, {0, E::kBeforeStart}},
        {"0", 0, 0, {0, E::kPastEnd}},
        // Digits enough to wrap 32 or 64 bits stay past the end.
        {"100000000", 0, 0x2000, {0, E::kPastEnd}},
        {"10000000000000000", 0, 0x2000, {0, E::kPastEnd}},
        {"-ffffffffffffffffffff", 0x100, 0x2000, {0, E::kBeforeStart}},
        {"", 0, 0x2000, {0, E::kNotHex}},
        {"  ", 0, 0x2000, {0, E::kNotHex}},
        {"0x", 0, 0x2000, {0, E::kNotHex}},
        {"+", 0, 0x2000, {0, E::kNotHex}},
        {"12g", 0, 0x2000, {0, E::kNotHex}},
        {"1 2", 0, 0x2000, {0, E::kNotHex}},
        {"+-1", 0x10, 0x2000, {0, E::kNotHex}},
        {"x10", 0, 0x2000, {0, E::kNotHex}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const OffsetEntry entry = ParseOffsetEntry(c.text, c.caret, c.size);
        EXPECT_EQ(entry.error, c.expected.error);
        // The offset is compared for refused entries too: they must report 0, not a partly read or
        // wrapped number.
        EXPECT_EQ(entry.offset, c.expected.offset);
    }
}

TEST(HexViewCArrayText, SixteenLowerCaseBytesALineInOnePairOfBraces) {
    // 33 bytes fill two lines of 16 and start a third. The values count up from 0xE0 and wrap, so
    // the last one is 0x00, which also shows that a small value keeps its two digits.
    std::vector<uint8_t> bytes(33);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0xE0});
    const struct {
        size_t count;
        const char* text;
    } cases[] = {
        {0, "{\n}"},
        {1, "{\n    0xe0\n}"},
        {2, "{\n    0xe0, 0xe1\n}"},
        {16, "{\n    0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, "
             "0xed, 0xee, 0xef\n}"},
        {17, "{\n    0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, "
             "0xed, 0xee, 0xef,\n    0xf0\n}"},
        {33, "{\n    0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, "
             "0xed, 0xee, 0xef,\n    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, "
             "0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff,\n    0x00\n}"},
    };
    // The counts sit on both sides of a line break: 16 bytes end without a comma, while the 17th
    // puts one at the end of the first line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FormatCArrayText(std::span(bytes).first(c.count)), QByteArray(c.text));
    }
}

// A view of 16 bytes per row over 64 KiB, far more rows than it shows, whose byte values are
// their offsets' low bytes.
class HexViewGoTo : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        // The values wrap every 256 bytes, so the byte at 0x1234 is 0x34.
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        HexViewWindow::Settle();
        w.FocusView();
        // Plain text replaces whatever an earlier test copied; with it on the clipboard the menu
        // tests expect Paste to be off.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    // Runs `steps` on the dialog once it is shown (which may be after a menu closes); the steps
    // close it.
    void OnDialog(std::function<void(GoToOffsetDialog&)> steps) {
        // The key that opens the dialog may not return until the dialog has closed, so the steps
        // run from a timer that fires inside the dialog's event loop. OnDialog must therefore be
        // called before that key is sent.
        auto* poll = new QTimer(&w.window);
        // The count outlives this call and is shared by every tick; the lambda could not change a
        // plain int that it had captured by value. 200 ticks of 5 ms make the second allowed.
        auto waited = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, &w.window, [this, poll, steps, waited] {
            // A context menu is a popup, not a modal widget, so the timer just goes on ticking
            // while the menu is open.
            auto* dialog = qobject_cast<GoToOffsetDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            // Shown is not yet active: the focus reaches the entry once the window is, which on a
            // loaded machine may take a few turns of the loop (a second at most).
            if (!dialog->isActiveWindow() && ++*waited < 200)
                return;
            // The timer must be stopped before the steps run, because they can turn the event loop
            // and another tick would start them again. It is deleted later, not here, since this
            // lambda and the steps it captured belong to the timer's connection.
            poll->deleteLater();
            poll->stop();
            // Expectations inside the steps cannot fail if the steps never run, so the tests
            // assert this flag afterwards.
            dialogSeen = true;
            steps(*dialog);
        });
        poll->start(5);
    }
    // The offscreen platform leaves no window active once the dialog goes; a window manager
    // gives the activation back.
    void ReturnFromDialog() {
        HexViewWindow::Settle();
        if (!w.window.isActiveWindow()) {
            w.window.activateWindow();
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w.window);
        }
        HexViewWindow::Settle();
    }

    static QLineEdit& Entry(GoToOffsetDialog& dialog) { return *dialog.findChild<QLineEdit*>(); }
    // The label is found by its accessible name, since the dialog may hold others. The fallback
    // text makes an exact comparison fail with a readable reason.
    static QString Problem(GoToOffsetDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->accessibleName() == QStringLiteral("Why the offset cannot be gone to"))
                return label->text();
        }
        return QStringLiteral("(no such label)");
    }
    // Whether byte `offset` stands on a row in view.
    bool InView(uint32_t offset) const {
        // The 16 here must match the row length set in SetUp: offset 0x1234 stands on row 0x123.
        // The row after the last visible one is already out of view.
        const HexLayout& layout = v.GetLayout();
        const uint32_t row = offset / 16;
        return layout.topLine <= row && row < layout.topLine + layout.visibleRows;
    }

    // The window must be declared before the reference to its view, as members are initialised in
    // this order.
    HexViewWindow w{400, 300};
    TestHexView& v = *w.view;
    // The view is given a pointer into this vector, so it must not be resized after SetData.
    std::vector<uint8_t> data = std::vector<uint8_t>(0x10000);
    bool dialogSeen = false;
};

TEST_F(HexViewGoTo, CtrlGTypedOffsetAndEnterMoveTheCaretIntoView) {
    // A selection is there at the start so that the first step can show that going to an offset
    // drops it.
    v.SetSelection(3, 9, false);
    // The steps build on each other, because signed entries count from where the previous step
    // left the caret: 0x8000 - 0x44 is 0x7FBC, and 0x10 more is 0x7FCC. Reordering them changes
    // the expected offsets.
    const struct {
        const char* typed;
        uint32_t expected;
    } steps[] = {
        {"0x8000", 0x8000}, {"-0x44", 0x7FBC}, {"+10", 0x7FCC}, {"fff0", 0xFFF0}, {"0", 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        // Cleared for each step; otherwise the first dialog would hide that a later one never
        // opened.
        dialogSeen = false;
        OnDialog([&step](GoToOffsetDialog& dialog) {
            // The entry must have the focus from the start, so that an offset can be typed
            // straight after Ctrl+G.
            EXPECT_EQ(dialog.focusWidget(), &Entry(dialog));
            EXPECT_EQ(Entry(dialog).accessibleName(), QStringLiteral("Offset"));
            QTest::keyClicks(&Entry(dialog), QString::fromLatin1(step.typed));
            QTest::keyClick(&Entry(dialog), Qt::Key_Return);
        });
        QTest::keyClick(&v, Qt::Key_G, Qt::ControlModifier);
        ReturnFromDialog();
        ASSERT_TRUE(dialogSeen);
        EXPECT_EQ(v.Cursor().Caret().offset, step.expected);
        EXPECT_TRUE(v.Cursor().Caret().highNibble);
        EXPECT_FALSE(v.HasSelection());
        EXPECT_TRUE(InView(step.expected));
        EXPECT_TRUE(v.Caret().IsShown());
    }
}

TEST_F(HexViewGoTo, AnOffsetPastTheEndIsToldInTheDialogAndMovesNothing) {
    // From 0x20, "-21" falls one byte before the start, just as "10000" is the first offset past
    // the last byte, 0xffff.
    v.PlaceCaret(0x20, true);
    const uint32_t top = v.GetLayout().topLine;
    OnDialog([](GoToOffsetDialog& dialog) {
        for (const char* typed : {"10000", "-21", "zz"}) {
            // A refused entry leaves the dialog open with its text still there, so each try has to
            // clear it before typing.
            Entry(dialog).clear();
            QTest::keyClicks(&Entry(dialog), QString::fromLatin1(typed));
            QTest::keyClick(&Entry(dialog), Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << typed;
            EXPECT_FALSE(Problem(dialog).isEmpty()) << typed;
        }
        // The label now speaks of "zz", the last text tried, so each refusal must replace the
        // message of the one before.
        EXPECT_EQ(Problem(dialog), QStringLiteral("Type a hex offset, such as 1A0, 0x1A0, +10 or "
                                                  "-0x44."));
        Entry(dialog).clear();
        QTest::keyClicks(&Entry(dialog), QStringLiteral("10000"));
        QTest::keyClick(&Entry(dialog), Qt::Key_Return);
        EXPECT_EQ(Problem(dialog),
                  QStringLiteral("That is past the end of the data: the last byte is at 0xffff."));
        // Esc leaves, even with a good offset typed.
        Entry(dialog).clear();
        QTest::keyClicks(&Entry(dialog), QStringLiteral("100"));
        QTest::keyClick(&Entry(dialog), Qt::Key_Escape);
    });
    QTest::keyClick(&v, Qt::Key_G, Qt::ControlModifier);
    ReturnFromDialog();
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(v.Cursor().Caret().offset, 0x20u);
    EXPECT_EQ(v.GetLayout().topLine, top);
}

// The menu asked for from the keyboard, its item `text` chosen with the arrow keys and Return.
void ChooseFromMenu(TestHexView& v, const QString& text, QStringList& shown) {
    // Queued before the key is sent, because the menu may hold that call until it closes. The list
    // is captured by reference and must outlive the callback; the text is copied.
    QTimer::singleShot(0, &v, [&shown, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            shown << action->text() + (action->isEnabled() ? "" : " (off)");
        // Down is pressed until the wanted item is the active one. A press that changes nothing
        // ends the walk.
        while (menu->activeAction() == nullptr || menu->activeAction()->text() != text) {
            const QAction* before = menu->activeAction();
            QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() == before)
                break; // the item is not there, or not enabled
        }
        // An item that was not reached must not leave the menu open, or the popup would go on
        // taking the keyboard; the caller then sees that nothing was done.
        if (menu->activeAction() != nullptr && menu->activeAction()->text() == text)
            QTest::keyClick(menu, Qt::Key_Return);
        else
            menu->close();
    });
    QTest::keyClick(&v, Qt::Key_F10, Qt::ShiftModifier);
    HexViewWindow::Settle();
}

TEST_F(HexViewGoTo, TheContextMenuGoesToAnOffset) {
    // Set up before the menu opens: the timer keeps polling through the menu and finds the dialog
    // that its item brings up.
    OnDialog([](GoToOffsetDialog& dialog) {
        QTest::keyClicks(&Entry(dialog), QStringLiteral("1234"));
        QTest::keyClick(&Entry(dialog), Qt::Key_Return);
    });
    QStringList shown;
    ChooseFromMenu(v, QStringLiteral("Go to offset\u2026"), shown);
    ReturnFromDialog();
    // Nothing is selected, so both copy items are off.
    EXPECT_EQ(shown, QStringList({"Copy (off)", "Paste (off)", "Copy as C array (off)",
                                  QStringLiteral("Go to offset\u2026")}));
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(v.Cursor().Caret().offset, 0x1234u);
    EXPECT_TRUE(InView(0x1234));
}

TEST_F(HexViewGoTo, CopyAsCArrayPutsTheSelectionAsPlainText) {
    // Bytes 0x0E to 0x1F are 18, both ends included: 16 go on the first line, up to 0x1d, and two
    // on the second. Lines are counted from the selection's start, not from the view's rows.
    v.SetSelection(0x1F, 0x0E, false); // either order
    QStringList shown;
    ChooseFromMenu(v, QStringLiteral("Copy as C array"), shown);
    EXPECT_EQ(shown, QStringList({"Copy", "Paste (off)", "Copy as C array",
                                  QStringLiteral("Go to offset\u2026")}));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(mime->text(), QStringLiteral("{\n    0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, "
                                           "0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, "
                                           "0x1d,\n    0x1e, 0x1f\n}"));
    EXPECT_FALSE(mime->hasFormat(QStringLiteral("BinaryData")));

    // Ctrl+C still copies both of its forms.
    QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    // Fetched again because the copy replaced the clipboard's contents, and the earlier pointer
    // may no longer be valid.
    mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("BinaryData")));
    // This text keeps the view's columns: byte 0x0E is the 15th of its row, so 14 cells of three
    // characters, 42 blanks, come before it.
    EXPECT_EQ(mime->text(), QString(42, ' ') + QStringLiteral("0E 0F\n10 11 12 13 14 15 16 17 "
                                                              "18 19 1A 1B 1C 1D 1E 1F\n"));
}

} // namespace

} // namespace hexview
