// What a screen reader gets from the hex view, read through QAccessible as a reader's bridge
// reads it: the object, its text with caret and selection, and the events as they happen.
#include "hexview/hex_view_accessible.h"
#include "support/accessibility_on.h"
#include "test_hex_view.h"

#include <QAccessible>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <vector>

namespace hexview {

namespace {

// One accessibility event reduced to values that can be compared. Positions stay at -1 for event
// types that carry none, so comparing whole records also checks that.
struct Heard {
    QAccessible::Event type;
    int cursor = -1; // for caret moves and selection changes
    int selStart = -1;
    int selEnd = -1;
    bool operator==(const Heard&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Heard& h) {
        return out << "{0x" << std::hex << h.type << std::dec << " cursor " << h.cursor << " sel "
                   << h.selStart << "-" << h.selEnd << "}";
    }
};

// Qt's update handler is a plain function without a context argument, so the running test hands it
// the list to fill and the object to listen to through these globals.
std::vector<Heard>* g_heard = nullptr;
QObject* g_listenTo = nullptr;

// Copies out what the tests compare, because the event need not outlive the call. Events of other
// objects are dropped, as is everything while no list is set.
void RecordEvent(QAccessibleEvent* event) {
    if (g_heard == nullptr || event->object() != g_listenTo)
        return;
    Heard heard{event->type()};
    // The event's type decides which subclass it is, so each cast is made after its type has been
    // checked.
    if (event->type() == QAccessible::TextCaretMoved)
        heard.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    if (event->type() == QAccessible::TextSelectionChanged) {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        heard.cursor = selection->cursorPosition();
        heard.selStart = selection->selectionStart();
        heard.selEnd = selection->selectionEnd();
    }
    g_heard->push_back(heard);
}

// The position counts characters of the text, not bytes. Each byte takes three, so 3 is the high
// digit of byte 1 and 4 its low digit.
constexpr Heard Caret(int position) {
    return {QAccessible::TextCaretMoved, position};
}
constexpr Heard Described{QAccessible::DescriptionChanged};
constexpr Heard DataChanged{QAccessible::VisibleDataChanged};

// Binds 40 bytes to a real view and listens to its accessibility events. The tests act on the view
// or through the text interface, then look at the other side and at what was heard.
class HexViewAccessible : public ::testing::Test {
protected:
    void SetUp() override {
        // The sum is cut to eight bits: byte 16 is 0x110 + 0x4C = 0x15C, stored as 5C. All 40
        // values differ, so a read from the wrong offset cannot pass.
        for (uint32_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 0x11 + 0x4C);
        SwitchAccessibilityOn();
        ASSERT_TRUE(QAccessible::isActive());
        // The handler that was installed before is kept so that TearDown can put it back.
        m_previous = QAccessible::installUpdateHandler(RecordEvent);
        g_heard = &heard;
        g_listenTo = w.view;
        v.SetData({data.data(), uint32_t(data.size())});
        w.FocusView();
        iface = QAccessible::queryAccessibleInterface(w.view);
        ASSERT_NE(iface, nullptr);
        text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        // Binding the data and taking the focus may raise events of their own; dropping them lets
        // each test start from an empty list.
        heard.clear();
    }
    void TearDown() override {
        // The list is declared after the window and so is destroyed before it. Clearing the
        // pointer here keeps events raised while the window goes away from being written to a dead
        // vector.
        g_heard = nullptr;
        QAccessible::installUpdateHandler(m_previous);
    }

    // Hands over the events since the last call and leaves the list empty, so each check sees just
    // the step before it.
    std::vector<Heard> Take() { return std::exchange(heard, {}); }

    // Must stay above v: members are initialised in order of declaration, and v is bound through
    // this window's view.
    HexViewWindow w{400, 200};
    TestHexView& v = *w.view;
    std::vector<uint8_t> data = std::vector<uint8_t>(40);
    std::vector<Heard> heard;
    QAccessibleInterface* iface = nullptr;
    QAccessibleTextInterface* text = nullptr;

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

TEST_F(HexViewAccessible, IsAReadOnlyTextNamedBytesWithNoNamelessChildren) {
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Bytes"));
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().focused);
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_EQ(iface->childCount(), 0);
    // Bytes 0x4C, 0x5D, 0x6E, ... two digits and a blank each, no blank after the last.
    EXPECT_EQ(text->characterCount(), 40 * 3 - 1);
    EXPECT_EQ(text->text(0, 8), QStringLiteral("4C 5D 6E"));
    // Byte 39 starts at character 39 * 3 = 117, and the text ends at 119 with no blank.
    EXPECT_EQ(text->text(117, 119), QStringLiteral("E3")); // 39 * 0x11 + 0x4C = 0x2E3
    EXPECT_EQ(text->cursorPosition(), 0);
    EXPECT_EQ(iface->text(QAccessible::Description),
              QStringLiteral("Offset 0x00000000, byte 0x4C"));
}

TEST_F(HexViewAccessible, UnitsAreDigitsBytesAndRowsOfTheView) {
    // The row offsets below rest on this width: row 1 starts at 16 * 3 = 48 and ends at 95, before
    // its trailing blank, and the last row holds the 8 remaining bytes, from 96 to 119.
    ASSERT_EQ(v.GetLayout().bytesPerRow, 16u);
    struct Case {
        int offset;
        QAccessible::TextBoundaryType unit;
        const char* at;
        int start, end;
    };
    const Case cases[] = {
        {4, QAccessible::CharBoundary, "D", 4, 5},
        {4, QAccessible::WordBoundary, "5D", 3, 5},
        {5, QAccessible::WordBoundary, "5D", 3, 5}, // the blank after a byte goes with it
        {50, QAccessible::LineBoundary, "5C 6D 7E 8F A0 B1 C2 D3 E4 F5 06 17 28 39 4A 5B", 48, 95},
        {118, QAccessible::LineBoundary, "6C 7D 8E 9F B0 C1 D2 E3", 96, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        int start = -1, end = -1;
        EXPECT_EQ(text->textAtOffset(c.offset, c.unit, &start, &end), QString::fromLatin1(c.at));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
    int start = -1, end = -1;
    EXPECT_EQ(text->textAfterOffset(4, QAccessible::WordBoundary, &start, &end), "6E");
    EXPECT_EQ(text->textBeforeOffset(4, QAccessible::WordBoundary, &start, &end), "4C");
    // Offset 110 is already in the last row, so no line follows it; 119 is the end of the text,
    // where no character stands.
    EXPECT_EQ(text->textAfterOffset(110, QAccessible::LineBoundary, &start, &end), "");
    EXPECT_EQ(text->textAtOffset(119, QAccessible::CharBoundary, &start, &end), "");
}

TEST_F(HexViewAccessible, CaretSelectionAndBytesAreAnnouncedAsTheyChange) {
    // The caret stops on digits and skips blanks, so two presses take it from 0 to 1 and then to
    // 3.
    QTest::keyClick(w.view, Qt::Key_Right); // to the low digit of byte 0
    EXPECT_EQ(Take(), (std::vector<Heard>{Caret(1), Described}));
    QTest::keyClick(w.view, Qt::Key_Right); // to byte 1
    EXPECT_EQ(Take(), (std::vector<Heard>{Caret(3), Described}));
    EXPECT_EQ(iface->text(QAccessible::Description), "Offset 0x00000001, byte 0x5D");

    QTest::keyClick(w.view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.view, Qt::Key_Right, Qt::ShiftModifier);
    const std::vector<Heard> selecting = Take();
    ASSERT_FALSE(selecting.empty());
    const int cursor = text->cursorPosition();
    // The byte under the caret belongs to the selection: the caret is at the start of byte 2, and
    // the selected text still includes that byte's "6E".
    EXPECT_EQ(cursor, 6); // byte 2's high digit
    int start = -1, end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), "5D 6E") << Selection(v);
    EXPECT_EQ(selecting.back(), Described);
    // The selection is stored before the caret moves onto its end: the last selection event
    // names the selection, and the caret's own event follows it.
    const auto lastSelection =
        std::find_if(selecting.rbegin(), selecting.rend(),
                     [](const Heard& h) { return h.type == QAccessible::TextSelectionChanged; });
    ASSERT_NE(lastSelection, selecting.rend());
    EXPECT_EQ(std::pair(lastSelection->selStart, lastSelection->selEnd), std::pair(start, end));
    EXPECT_NE(std::find(selecting.begin(), selecting.end(), Caret(cursor)), selecting.end());
    EXPECT_EQ(iface->text(QAccessible::Description),
              "Offset 0x00000002, byte 0x6E; selection from 0x00000001, 2 bytes");

    // The same bytes bound again: the caret stays at 0 and the view still hears of new data.
    v.SetData({data.data(), uint32_t(data.size())});
    // Binding also resets the view: the caret returns to the first byte and the selection is gone,
    // even though the bytes are the same.
    std::vector<Heard> rebound = Take();
    EXPECT_NE(std::find(rebound.begin(), rebound.end(), DataChanged), rebound.end());
    EXPECT_NE(std::find(rebound.begin(), rebound.end(), Caret(0)), rebound.end());
    EXPECT_EQ(text->selectionCount(), 0);

    // A paste writes bytes under the caret.
    auto* mime = new QMimeData;
    // The first four bytes are the count, 2, least significant byte first; the two bytes to paste
    // follow.
    mime->setData(QStringLiteral("BinaryData"), QByteArray("\x02\x00\x00\x00\xAB\xCD", 6));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    v.OnEditPaste();
    const std::vector<Heard> pasted = Take();
    EXPECT_NE(std::find(pasted.begin(), pasted.end(), DataChanged), pasted.end());
    EXPECT_EQ(text->text(0, 5), "AB CD");
    // The paste leaves its two bytes selected with the caret on the second, which is why the
    // offset named is 1 while the selection starts at 0.
    EXPECT_EQ(iface->text(QAccessible::Description),
              "Offset 0x00000001, byte 0xCD; selection from 0x00000000, 2 bytes");

    v.SetData({});
    // The interface fetched in SetUp is still in use here and must follow the view's present data,
    // even when there is none.
    EXPECT_EQ(text->characterCount(), 0);
    EXPECT_EQ(iface->text(QAccessible::Description), "No bytes");
}

TEST_F(HexViewAccessible, AReaderCanMoveTheCaretAndSelect) {
    text->setCursorPosition(4);
    // Character 4 is 1 * 3 + 1, the low digit of byte 1.
    EXPECT_EQ(v.Cursor().Caret(), (CaretStop{1, false}));
    text->setSelection(0, 6, 11);
    // Character offsets end exclusively, while byte selections include their last byte: 6 is the
    // start of byte 2, and 10, the last character before 11, lies in byte 3.
    EXPECT_EQ(Selection(v), (SelectionEnds{2, 3}));
    text->removeSelection(0);
    EXPECT_FALSE(v.HasSelection());
    // Changes made through the interface must be announced just like those made with the keyboard.
    EXPECT_FALSE(Take().empty());
}

} // namespace

} // namespace hexview
