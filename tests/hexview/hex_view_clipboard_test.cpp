// Copy, paste, select all and the context menu, against the real clipboard of the platform the
// tests run on, with the menu run by Qt and chosen from by key events.
#include "test_hex_view.h"

#include "hexview/hex_host_view.h"
#include "hexview/hex_view_clipboard_data.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace hexview {

namespace {

QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

void PutBinaryData(const QByteArray& block) {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("BinaryData"), block);
    Clipboard().setMimeData(mime);
}

QByteArray Block(uint32_t count, const std::vector<uint8_t>& bytes) {
    QByteArray block;
    for (int i = 0; i < 4; ++i)
        block.append(char(count >> (8 * i)));
    block.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return block;
}

// What the view tells its host, in order, and what the watched bytes held when each came.
class NotificationRecorder {
public:
    enum Kind { kAboutToPaste, kBytesChanged };
    struct Notification {
        Kind kind;
        uint32_t first;
        uint32_t count;
        std::vector<uint8_t> watchedBytes;
    };

    explicit NotificationRecorder(CHexViewCtrl* view) {
        QObject::connect(view, &CHexViewCtrl::AboutToPaste, view,
                         [this] { Record(kAboutToPaste, 0, 0); });
        QObject::connect(
            view, &CHexViewCtrl::BytesChanged, view,
            [this](uint32_t first, uint32_t count) { Record(kBytesChanged, first, count); });
    }

    std::vector<Notification> commands;
    const std::vector<uint8_t>* watched = nullptr;
    std::function<void()> onCommand; // run as each notification arrives

private:
    void Record(Kind kind, uint32_t first, uint32_t count) {
        commands.push_back({kind, first, count, watched ? *watched : std::vector<uint8_t>()});
        if (onCommand)
            onCommand();
    }
};

std::string Spaces(int n) {
    return std::string(size_t(n), ' ');
}

// A view of 16 bytes per row over bytes whose value is their offset.
class HexViewClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetBytesPerRow(16, false);
        std::iota(data.begin(), data.end(), uint8_t{0});
        v.SetData({data.data(), uint32_t(data.size())});
        HexViewWindow::Settle();
        w.FocusView();
        ASSERT_EQ(v.GetLayout().bytesPerRow, 16u);
        Clipboard().setText(QStringLiteral("before"));
    }

    std::string ClipboardText() const {
        return Clipboard().mimeData()->data(QStringLiteral("text/plain")).toStdString();
    }

    HexViewWindow w{400, 300};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(1000);
    NotificationRecorder parent{w.view};
};

TEST_F(HexViewClipboard, CopyPutsBothFormsInOneChange) {
    const struct {
        uint32_t first, last;
        std::string text;
    } cases[] = {
        // Longer than a row: the first line keeps the columns its bytes stand in.
        {5, 40,
         Spaces(15) + "05 06 07 08 09 0A 0B 0C 0D 0E 0F\n" +
             "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n" + "20 21 22 23 24 25 26 27 28\n"},
        // A row and a byte (the ends 16 apart): every line from the left.
        {5, 21, "05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14\n15\n"},
        // One byte more: the columns are kept.
        {5, 22, Spaces(15) + "05 06 07 08 09 0A 0B 0C 0D 0E 0F\n" + "10 11 12 13 14 15 16\n"},
        {171, 171, "AB\n"}, // the byte at 0xAB has the value 0xAB
        {0, 15, "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        QSignalSpy changes(&Clipboard(), &QClipboard::dataChanged);
        v.SetSelection(c.first, c.last, false);
        v.OnEditCopy();
        EXPECT_EQ(changes.count(), 1);

        const QMimeData* mime = Clipboard().mimeData();
        ASSERT_NE(mime, nullptr);
        ASSERT_FALSE(mime->formats().isEmpty());
        EXPECT_EQ(mime->formats().front(), QStringLiteral("BinaryData"));
        const uint32_t n = c.last - c.first + 1;
        EXPECT_EQ(
            mime->data(QStringLiteral("BinaryData")),
            Block(n, std::vector<uint8_t>(data.begin() + c.first, data.begin() + c.last + 1)));
        EXPECT_EQ(ClipboardText(), c.text);
        EXPECT_EQ(mime->text().toStdString(), c.text);
    }
    EXPECT_EQ(cases[0].text.size(), 123u);
    EXPECT_EQ(Clipboard().mimeData()->data(QStringLiteral("BinaryData")).size(), 16 + 4);
}

TEST_F(HexViewClipboard, CopyWithoutSelectionLeavesTheClipboard) {
    QSignalSpy changes(&Clipboard(), &QClipboard::dataChanged);
    v.OnEditCopy();
    v.SetSelection(3, kHexUnset, false); // one end only
    v.OnEditCopy();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(Clipboard().text(), QStringLiteral("before"));
}

TEST_F(HexViewClipboard, PasteNearTheEndWritesOnlyUpToIt) {
    PutBinaryData(Block(10, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9}));
    v.PlaceCaret(996, true);
    const std::vector<uint8_t> before = data;
    parent.watched = &data;
    v.OnEditPaste();
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 994, data.end()),
              (std::vector<uint8_t>{994 & 0xFF, 995 & 0xFF, 0xA0, 0xA1, 0xA2, 0xA3}));
    EXPECT_EQ(Selection(v).start, 996u);
    EXPECT_EQ(Selection(v).end, 999u);
    EXPECT_EQ(v.Cursor().Caret().offset, 999u);
    EXPECT_FALSE(v.Cursor().Caret().highNibble);
    EXPECT_GT((v.GetLayout().topLine + v.GetLayout().fullRows) * 16, 999u); // brought into view
    // The host hears of the paste while the bytes are still those from before, then after.
    ASSERT_EQ(parent.commands.size(), 2u);
    EXPECT_EQ(parent.commands[0].kind, NotificationRecorder::kAboutToPaste);
    EXPECT_EQ(parent.commands[0].watchedBytes, before);
    EXPECT_EQ(parent.commands[1].kind, NotificationRecorder::kBytesChanged);
    EXPECT_EQ(parent.commands[1].watchedBytes, data);
    EXPECT_EQ(parent.commands[1].first, 996u);
    EXPECT_EQ(parent.commands[1].count, 4u);
}

TEST_F(HexViewClipboard, PasteWritesNothingWhenThePartnerLetsGoOfTheBytesFirst) {
    PutBinaryData(Block(3, {0xB0, 0xB1, 0xB2}));
    v.PlaceCaret(10, true);
    const std::vector<uint8_t> before = data;
    std::vector<uint8_t> other(500, 0x55);
    for (const bool rebind : {false, true}) {
        parent.commands.clear();
        // The host releases or rebinds the buffer on hearing that a paste is coming.
        parent.onCommand = [&] {
            v.SetData({rebind ? other.data() : nullptr, rebind ? uint32_t(other.size()) : 0});
        };
        v.SetData({data.data(), uint32_t(data.size())});
        v.PlaceCaret(10, true);
        v.OnEditPaste();
        EXPECT_EQ(data, before) << rebind;
        EXPECT_EQ(other, std::vector<uint8_t>(500, 0x55)) << rebind;
        ASSERT_EQ(parent.commands.size(), 1u) << "no change told after a write that did not happen";
        EXPECT_EQ(parent.commands[0].kind, NotificationRecorder::kAboutToPaste);
    }
    parent.onCommand = nullptr;
}

TEST_F(HexViewClipboard, PasteStartsAtTheSelectionWhateverItsLength) {
    PutBinaryData(Block(3, {0xB0, 0xB1, 0xB2}));
    v.SetSelection(10, 50, false);
    v.PlaceCaret(50, false);
    v.OnEditPaste();
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 9, data.begin() + 15),
              (std::vector<uint8_t>{9, 0xB0, 0xB1, 0xB2, 13, 14}));
    EXPECT_EQ(data[50], 50);
    EXPECT_EQ(Selection(v).start, 10u);
    EXPECT_EQ(Selection(v).end, 12u);
    EXPECT_EQ(v.Cursor().Caret().offset, 12u);
}

// Blocks that other programs may leave: the paste never reads past the block, and one that
// carries no byte changes nothing at all.
TEST_F(HexViewClipboard, ShortAndEmptyBlocksFromOtherPrograms) {
    const struct {
        const char* what;
        QByteArray block;
        std::vector<uint8_t> written;
    } cases[] = {
        {"no count", QByteArray(), {}},
        {"a cut count", QByteArray("\x01\0\0", 3), {}},
        {"count 0", Block(0, {0xC0, 0xC1}), {}},
        {"count without bytes", Block(2, {}), {}},
        {"fewer bytes than counted", Block(5, {0xC0, 0xC1}), {0xC0, 0xC1}},
        {"more bytes than counted", Block(1, {0xC0, 0xC1}), {0xC0}},
        {"a count past 32 bits of room", Block(0xFFFFFFFF, {0xC0}), {0xC0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::iota(data.begin(), data.end(), uint8_t{0});
        parent.commands.clear();
        v.SetSelection(kHexUnset, kHexUnset, false);
        v.PlaceCaret(0, true);
        PutBinaryData(c.block);
        v.OnEditPaste();

        std::vector<uint8_t> expected(data.size());
        std::iota(expected.begin(), expected.end(), uint8_t{0});
        std::copy(c.written.begin(), c.written.end(), expected.begin());
        EXPECT_EQ(data, expected);
        if (c.written.empty()) {
            EXPECT_FALSE(v.HasSelection());
            EXPECT_EQ(v.Cursor().Caret().offset, 0u);
            EXPECT_TRUE(v.Cursor().Caret().highNibble);
            EXPECT_TRUE(parent.commands.empty());
        } else {
            EXPECT_EQ(Selection(v).start, 0u);
            EXPECT_EQ(Selection(v).end, uint32_t(c.written.size() - 1));
            EXPECT_EQ(parent.commands.size(), 2u);
        }
    }
}

TEST_F(HexViewClipboard, PasteRefusedWhenReadOnlyOrWithoutBinaryData) {
    v.PlaceCaret(5, true);
    Clipboard().setText(QStringLiteral("A0 A1"));
    v.OnEditPaste();
    PutBinaryData(Block(1, {0xEE}));
    v.SetReadOnly(true);
    v.OnEditPaste();
    EXPECT_EQ(data[5], 5);
    EXPECT_FALSE(v.HasSelection());
    EXPECT_TRUE(parent.commands.empty());
}

TEST_F(HexViewClipboard, CopiedBytesPasteElsewhere) {
    v.SetSelection(0x10, 0x13, false);
    v.OnEditCopy();
    v.SetSelection(kHexUnset, kHexUnset, false);
    v.PlaceCaret(0x200, true);
    v.OnEditPaste();
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 0x200, data.begin() + 0x205),
              (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x04}));
}

TEST_F(HexViewClipboard, SelectAll) {
    v.Scroller().ScrollToLine(20);
    v.PlaceCaret(400, false);
    v.OnEditSelectAll();
    EXPECT_EQ(Selection(v).start, 0u);
    EXPECT_EQ(Selection(v).end, 999u);
    EXPECT_EQ(v.Cursor().Caret().offset, 400u);
    EXPECT_EQ(v.GetLayout().topLine, 20u);

    std::vector<uint8_t> none(1);
    v.SetData({none.data(), 0});
    v.OnEditSelectAll();
    EXPECT_FALSE(v.HasSelection());
}

// The edit commands are slots, reached by name as a connection reaches them; Cut is none of them.
TEST_F(HexViewClipboard, CommandsGoToTheirHandlers) {
    EXPECT_TRUE(QMetaObject::invokeMethod(&v.Commands(), "SelectAll"));
    EXPECT_EQ(Selection(v).end, 999u);
    EXPECT_FALSE(QMetaObject::invokeMethod(&v.Commands(), "Cut"));
}

// The pure forms, apart from any clipboard.
TEST(HexViewClipboardData, BlockAndPayload) {
    const std::vector<uint8_t> bytes{1, 2, 3};
    const QByteArray block = BuildBinaryDataBlock(bytes);
    EXPECT_EQ(block, QByteArray("\x03\0\0\0\x01\x02\x03", 7));
    const auto payload = BinaryDataPayload(
        {reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())});
    EXPECT_EQ(std::vector<uint8_t>(payload.begin(), payload.end()), bytes);
    EXPECT_TRUE(BinaryDataPayload({}).empty());
}

TEST(HexViewClipboardData, TextOfOneRowModeAndOneBytePerRow) {
    std::vector<uint8_t> bytes(40);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0xF0});
    // One row holding every byte, as a one-row control lays them out.
    EXPECT_EQ(FormatHexClipboardText(bytes.data(), 38, 39, 40), QByteArray("16 17\n"));
    EXPECT_EQ(FormatHexClipboardText(bytes.data(), 1, 3, 1), QByteArray("F1\nF2\nF3\n"));
}

// What the context menu offered and where, seen from inside PrepareContextMenu and from the
// shown menu; the menu is then closed or an item chosen by key events.
struct MenuSeen {
    bool prepared = false;
    bool visibleWhenPrepared = true;
    QStringList texts;
    std::vector<QAction*> actions;
    std::vector<bool> enabled;
    QPoint shownAt;
};

void RunMenu(TestHexView& v, MenuSeen& seen, int choose = -1) {
    v.onPrepareContextMenu = [&seen, choose](QMenu* menu) {
        seen.prepared = true;
        seen.visibleWhenPrepared = menu->isVisible();
        for (QAction* action : menu->actions()) {
            seen.texts << action->text();
            seen.actions.push_back(action);
            seen.enabled.push_back(action->isEnabled());
        }
        QTimer::singleShot(0, menu, [menu, choose, &seen] {
            seen.shownAt = menu->pos();
            if (choose < 0) {
                menu->close();
                return;
            }
            menu->setActiveAction(menu->actions().at(choose));
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
}

void RightClick(TestHexView& v, QPoint client) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, client, v.viewport()->mapToGlobal(client));
    QCoreApplication::sendEvent(v.viewport(), &event);
}

TEST_F(HexViewClipboard, RightClickInsideTheSelectionKeepsIt) {
    v.SetSelection(16, 40, false);
    v.PlaceCaret(40, false);
    MenuSeen seen;
    RunMenu(v, seen);
    const QPoint click(v.GetLayout().dataRect.left + v.GetLayout().hexX +
                           3 * v.GetLayout().charWidth * 4 + 1,
                       v.GetLayout().dataRect.top + v.GetLayout().lineHeight + 1); // byte 20
    RightClick(v, click);
    ASSERT_TRUE(seen.prepared);
    EXPECT_FALSE(seen.visibleWhenPrepared);
    EXPECT_EQ(seen.texts, QStringList({QStringLiteral("Copy"), QStringLiteral("Paste")}));
    EXPECT_EQ(seen.actions,
              (std::vector<QAction*>{v.Commands().CopyAction(), v.Commands().PasteAction()}));
    EXPECT_EQ(seen.enabled, (std::vector<bool>{true, false})); // the clipboard holds text only
    EXPECT_EQ(seen.shownAt, v.viewport()->mapToGlobal(click));
    EXPECT_EQ(Selection(v).start, 16u);
    EXPECT_EQ(Selection(v).end, 40u);
    EXPECT_EQ(v.Cursor().Caret().offset, 40u);
}

TEST_F(HexViewClipboard, RightClickOutsideDropsTheSelectionAndTakesTheCaret) {
    v.PlaceCaret(16, true);
    QTest::keyPress(&v, Qt::Key_Shift); // a selection gesture starting at byte 16
    QTest::keyRelease(&v, Qt::Key_Shift, Qt::ShiftModifier);
    v.SetSelection(16, 40, false);
    v.PlaceCaret(40, true);
    MenuSeen seen;
    RunMenu(v, seen);
    const QPoint click(v.GetLayout().dataRect.left + v.GetLayout().hexX +
                           3 * v.GetLayout().charWidth * 2 + v.GetLayout().charWidth,
                       v.GetLayout().dataRect.top + 5 * v.GetLayout().lineHeight +
                           1); // byte 82, low digit
    RightClick(v, click);
    EXPECT_EQ(seen.enabled, (std::vector<bool>{false, false}));
    EXPECT_FALSE(v.HasSelection());
    EXPECT_EQ(v.Cursor().Caret().offset, 82u);
    EXPECT_TRUE(v.Cursor().Caret().highNibble);
    EXPECT_EQ(ShiftSelectionStart(v), 16u); // the gesture goes on from where it started
}

TEST_F(HexViewClipboard, FromTheKeyboardTheMenuOpensAtTheTopLeftAndChangesNothing) {
    v.SetSelection(16, 40, false);
    v.PlaceCaret(300, false);
    const QPoint corner = v.viewport()->mapToGlobal(QPoint(5, 5));
    {
        MenuSeen seen;
        RunMenu(v, seen);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(40, 40),
                                v.mapToGlobal(QPoint(40, 40)));
        QCoreApplication::sendEvent(&v, &event);
        ASSERT_TRUE(seen.prepared);
        EXPECT_EQ(seen.shownAt, corner);
    }
    {
        MenuSeen seen;
        RunMenu(v, seen);
        QTest::keyClick(&v, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(seen.prepared);
        EXPECT_EQ(seen.shownAt, corner);
    }
    EXPECT_EQ(Selection(v).start, 16u);
    EXPECT_EQ(Selection(v).end, 40u);
    EXPECT_EQ(v.Cursor().Caret().offset, 300u);
    EXPECT_FALSE(v.Cursor().Caret().highNibble);
}

// The caret block over the high digit of `offset`, from the view's own row and cell figures.
QRect CaretOver(const TestHexView& v, uint32_t offset) {
    const uint32_t row = offset / v.GetLayout().bytesPerRow - v.GetLayout().topLine;
    const uint32_t column = offset % v.GetLayout().bytesPerRow;
    return QRect(v.GetLayout().dataRect.left + v.GetLayout().hexX +
                     3 * v.GetLayout().charWidth * int(column),
                 v.GetLayout().dataRect.top + int(row) * v.GetLayout().lineHeight + 1,
                 v.GetLayout().charWidth, v.GetLayout().lineHeight - 1);
}

struct CaretSeen {
    bool shown = false;
    QRect rect;
};

CaretSeen Caret(const TestHexView& v) {
    const platform::Caret& caret = v.Caret();
    return {caret.IsShown(), caret.Rect()};
}

// The offscreen platform makes every window it shows the active one, the menu included, and
// leaves no window active when the menu goes; a window manager gives the activation back.
void ReturnFromMenu(HexViewWindow& w) {
    HexViewWindow::Settle();
    if (!w.window.isActiveWindow()) {
        w.window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w.window);
    }
    HexViewWindow::Settle();
}

// The menu takes the keyboard for as long as it is open, but the control keeps the focus: its
// caret stays, on the byte the click put it on, and is still there when the menu is gone.
TEST_F(HexViewClipboard, TheCaretStaysWhileTheMenuIsOpen) {
    v.PlaceCaret(40, true);
    ASSERT_TRUE(Caret(v).shown);
    CaretSeen during;
    v.onPrepareContextMenu = [&](QMenu* menu) {
        QTimer::singleShot(0, menu, [&, menu] {
            during = Caret(v);
            menu->close();
        });
    };
    const QPoint click(v.GetLayout().dataRect.left + v.GetLayout().hexX +
                           3 * v.GetLayout().charWidth * 2 + 1,
                       v.GetLayout().dataRect.top + 5 * v.GetLayout().lineHeight + 1); // byte 82
    RightClick(v, click);
    ReturnFromMenu(w);
    EXPECT_TRUE(during.shown);
    EXPECT_EQ(during.rect, CaretOver(v, 82));
    EXPECT_TRUE(Caret(v).shown);
    EXPECT_EQ(Caret(v).rect, CaretOver(v, 82));
    EXPECT_TRUE(v.hasFocus());

    // A paste chosen from the menu leaves the caret on the last byte it wrote.
    PutBinaryData(Block(3, {1, 2, 3}));
    MenuSeen seen;
    RunMenu(v, seen, 1);
    RightClick(v, click);
    ReturnFromMenu(w);
    EXPECT_EQ(v.Cursor().Caret().offset, 84u);
    const QRect low = CaretOver(v, 84).translated(v.GetLayout().charWidth, 0);
    EXPECT_TRUE(Caret(v).shown);
    EXPECT_EQ(Caret(v).rect, low);
}

// Whatever runs while the menu is open may delete the control; the menu goes with it.
TEST(HexViewClipboardMenu, DeletingTheControlWhileItsMenuIsOpenIsSafe) {
    for (const bool fromKeyboard : {false, true}) {
        SCOPED_TRACE(fromKeyboard);
        QWidget window;
        window.resize(300, 200);
        QPointer<TestHexView> v = new TestHexView(&window);
        v->setGeometry(0, 0, 300, 200);
        std::vector<uint8_t> bytes(256);
        v->SetData({bytes.data(), uint32_t(bytes.size())});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QPointer<QMenu> shown;
        v->onPrepareContextMenu = [&](QMenu* menu) {
            shown = menu;
            QTimer::singleShot(0, &window, [&] { delete v.data(); });
        };
        if (fromKeyboard)
            v->OpenContextMenuFromKeyboard();
        else
            RightClick(*v, QPoint(40, 20));
        EXPECT_TRUE(v.isNull());
        EXPECT_TRUE(shown.isNull());
        HexViewWindow::Settle();
    }
}

TEST_F(HexViewClipboard, PasteIsOfferedForBinaryDataUnlessReadOnly) {
    PutBinaryData(Block(1, {0xEE}));
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        v.SetReadOnly(readOnly);
        MenuSeen seen;
        RunMenu(v, seen);
        v.OpenContextMenuFromKeyboard();
        EXPECT_EQ(seen.enabled, (std::vector<bool>{false, !readOnly}));
    }
}

TEST_F(HexViewClipboard, ChosenItemsRun) {
    v.SetSelection(0x20, 0x21, false);
    MenuSeen copy;
    RunMenu(v, copy, 0);
    v.OpenContextMenuFromKeyboard();
    EXPECT_EQ(Clipboard().mimeData()->data(QStringLiteral("BinaryData")),
              QByteArray("\x02\0\0\0\x20\x21", 6));

    v.SetSelection(0x300, 0x301, false);
    MenuSeen paste;
    RunMenu(v, paste, 1);
    v.OpenContextMenuFromKeyboard();
    EXPECT_EQ(data[0x300], 0x20);
    EXPECT_EQ(data[0x301], 0x21);
    EXPECT_EQ(parent.commands.size(), 2u);
}

TEST(HexViewClipboardNoData, TheMenuStillOpensWithCopyGrey) {
    HexViewWindow w(300, 200);
    TestHexView& v = *w.view;
    PutBinaryData(Block(1, {0xEE}));
    MenuSeen seen;
    RunMenu(v, seen, 1); // Paste, which has nothing to write to
    const QPoint click(50, 50);
    RightClick(v, click);
    ASSERT_TRUE(seen.prepared);
    EXPECT_EQ(seen.enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(v.Cursor().Caret().offset, 0u);
}

// A bare host view takes the signals and does nothing with them.
TEST(HexViewClipboardHost, PasteInTheHostViewReachesItHarmlessly) {
    CHexHostView host;
    host.resize(400, 300);
    host.show();
    std::vector<uint8_t> bytes(64);
    host.HexView().SetData({bytes.data(), uint32_t(bytes.size())});
    NotificationRecorder recorder(&host.HexView());
    PutBinaryData(Block(2, {0x5A, 0x5B}));
    host.HexView().setFocus();
    QTest::keyClick(&host.HexView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(bytes[0], 0x5A);
    EXPECT_EQ(bytes[1], 0x5B);
    ASSERT_EQ(recorder.commands.size(), 2u);
    EXPECT_EQ(recorder.commands[0].kind, NotificationRecorder::kAboutToPaste);
    EXPECT_EQ(recorder.commands[1].kind, NotificationRecorder::kBytesChanged);
    EXPECT_EQ(host.HexView().Model().Size(), 64u);
}

} // namespace

} // namespace hexview
