// The rules of the caret and the selection without a widget: the key moves with their clamps, a
// selection extended from the anchor, the pointer's gestures, and one report per change.
#include "hexview/hex_view_cursor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace hexview {

std::ostream& operator<<(std::ostream& out, const CaretStop& stop) {
    return out << stop.offset << (stop.highNibble ? " high" : " low");
}

namespace {

// Data rectangle (5, 5, 795, 595), cells 8 x 13, 16 bytes per row after an address column 69
// pixels wide, 11 rows in view: a page is 10 rows, 160 bytes. The first digit of column c of
// visible row r starts at x = 74 + 24 c, and the middle of that row is at y = 11 + 13 r.
const HexLayout kLayout{.dataRect = {5, 5, 795, 595},
                        .charWidth = 8,
                        .lineHeight = 13,
                        .fullRows = 10,
                        .visibleRows = 11,
                        .lastRowHeight = 13,
                        .bytesPerRow = 16,
                        .hexX = 69,
                        .hexWidth = 381};

struct MoveCase {
    std::string name;
    CaretStop from;
    CaretMove move;
    CaretStop to;
};

TEST(HexCursorController, KeyMovesClampToTheData) {
    const std::vector<MoveCase> cases = {
        {"left from a high digit: the previous byte's low digit",
         {35, true},
         CaretMove::kDigitLeft,
         {34, false}},
        {"left from a low digit: its own high digit",
         {35, false},
         CaretMove::kDigitLeft,
         {35, true}},
        {"right from a high digit: its own low digit",
         {35, true},
         CaretMove::kDigitRight,
         {35, false}},
        {"right from a low digit: the next byte", {35, false}, CaretMove::kDigitRight, {36, true}},
        {"left from the first digit stays", {0, true}, CaretMove::kDigitLeft, {0, true}},
        {"row up", {35, false}, CaretMove::kRowUp, {19, false}},
        {"row up from the first row: the first high digit",
         {5, false},
         CaretMove::kRowUp,
         {0, true}},
        {"row down", {35, true}, CaretMove::kRowDown, {51, true}},
        {"row down from the last row: the last low digit",
         {990, true},
         CaretMove::kRowDown,
         {999, false}},
        {"page down", {35, false}, CaretMove::kPageDown, {195, false}},
        {"page up", {200, true}, CaretMove::kPageUp, {40, true}},
        {"page up from the first page", {100, false}, CaretMove::kPageUp, {0, true}},
        {"home", {500, false}, CaretMove::kHome, {0, true}},
        {"end", {5, true}, CaretMove::kEnd, {999, false}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        HexCursorController cursor(kLayout);
        cursor.Bind(1000);
        cursor.PlaceCaret(c.from);
        cursor.Select(3, 4);
        EXPECT_EQ(cursor.Move(c.move, false), c.to);
        EXPECT_EQ(cursor.State().caret, c.to);
        EXPECT_FALSE(cursor.HasSelection());
    }
}

TEST(HexCursorController, ExtendingSelectsFromTheAnchor) {
    HexCursorController cursor(kLayout);
    cursor.Bind(1000);
    cursor.PlaceCaret({35, true});
    cursor.AnchorAtCaret();
    cursor.Move(CaretMove::kRowDown, true);
    EXPECT_EQ(cursor.State().selStart, 35u);
    EXPECT_EQ(cursor.State().selEnd, 51u);
    cursor.AnchorAtCaret(); // a gesture under way keeps its anchor
    cursor.Move(CaretMove::kPageUp, true);
    EXPECT_EQ(cursor.State().caret, (CaretStop{0, true}));
    EXPECT_EQ(cursor.State().selStart, 0u);
    EXPECT_EQ(cursor.State().selEnd, 35u);
    // Without Shift the selection and the gesture end.
    cursor.Move(CaretMove::kDigitRight, false);
    EXPECT_FALSE(cursor.HasSelection());
    EXPECT_FALSE(cursor.HasAnchor());
}

TEST(HexCursorController, PointerGestures) {
    HexCursorController cursor(kLayout);
    cursor.Bind(1000);
    cursor.Select(600, 700);
    cursor.Press(146, 37); // byte 35, first digit
    EXPECT_EQ(cursor.State().caret, (CaretStop{35, true}));
    EXPECT_FALSE(cursor.HasSelection());
    EXPECT_EQ(cursor.State().anchor, 35u);

    cursor.DragTo(178, 24); // byte 20, second digit
    EXPECT_EQ(cursor.State().caret, (CaretStop{20, false}));
    EXPECT_EQ(cursor.State().selStart, 20u);
    EXPECT_EQ(cursor.State().selEnd, 35u);
    cursor.DragTo(122, 50); // byte 50
    EXPECT_EQ(cursor.State().selStart, 35u);
    EXPECT_EQ(cursor.State().selEnd, 50u);

    cursor.DoubleClick(122, 50,
                       common::ByteRange::FromEnds(40, 60)); // inside the highlight: all of it
    EXPECT_EQ(cursor.State().selStart, 40u);
    EXPECT_EQ(cursor.State().selEnd, 60u);
    cursor.DoubleClick(178, 24, common::ByteRange::FromEnds(40, 60)); // outside: the byte
    EXPECT_EQ(cursor.State().selStart, 20u);
    EXPECT_EQ(cursor.State().selEnd, 20u);
    EXPECT_EQ(cursor.State().anchor, 35u);

    // A menu asked for on the selection keeps it and the caret; elsewhere both go.
    EXPECT_FALSE(cursor.MenuClick(178, 24));
    EXPECT_EQ(cursor.State().caret, (CaretStop{20, false}));
    EXPECT_TRUE(cursor.MenuClick(122, 50));
    EXPECT_FALSE(cursor.HasSelection());
    EXPECT_EQ(cursor.State().caret, (CaretStop{50, true}));
}

TEST(HexCursorController, EachChangeIsReportedOnce) {
    HexCursorController cursor(kLayout);
    std::vector<std::string> reports;
    cursor.SetListener([&](HexCursorChange change) {
        reports.push_back(std::string(change.caret ? "caret" : "") +
                          (change.selection ? "+selection" : ""));
    });
    cursor.Bind(1000);            // nothing moved from the start
    cursor.PlaceCaret({0, true}); // where it is
    cursor.PlaceCaret({7, false});
    EXPECT_TRUE(cursor.Select(5, 5000)); // the end clamped to the last byte
    // Compared as passed with the stored pair, which was clamped: it goes ahead and changes
    // nothing.
    EXPECT_TRUE(cursor.Select(5, 5000));
    EXPECT_FALSE(cursor.Select(5, 999)); // the stored pair itself
    cursor.AnchorAtCaret();              // the anchor is no change to report
    cursor.Press(146, 37);
    cursor.Move(CaretMove::kEnd, true);
    EXPECT_TRUE(cursor.SelectWritten(990, 999));
    EXPECT_TRUE(cursor.SelectAll());
    EXPECT_FALSE(cursor.SelectAll());
    EXPECT_EQ(reports, (std::vector<std::string>{"caret", "+selection", "caret+selection",
                                                 "caret+selection", "+selection", "+selection"}));
    EXPECT_EQ(cursor.State().selStart, 0u);
    EXPECT_EQ(cursor.State().selEnd, 999u);
}

TEST(HexCursorController, WithoutBytesNothingMoves) {
    HexCursorController cursor(kLayout);
    cursor.Bind(0);
    EXPECT_EQ(cursor.Move(CaretMove::kDigitRight, false), std::nullopt);
    EXPECT_EQ(cursor.State().caret, (CaretStop{0, true}));
    EXPECT_FALSE(cursor.SelectAll());
    EXPECT_EQ(cursor.HitTest(146, 37).offset, kHexUnset);
}

} // namespace

} // namespace hexview
