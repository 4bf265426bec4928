// The hex view's arithmetic fed with plain numbers: the worked layout, the outline corners, the
// scroll decisions of MakeVisible and the caret block.
#include "hexview/hex_view_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace hexview {

std::ostream& operator<<(std::ostream& out, const OutlinePoint& p) {
    return out << "(" << p.x << ", " << p.y << ")";
}
std::ostream& operator<<(std::ostream& out, const CaretBox& box) {
    return out << "{x " << box.x << ", y " << box.y << ", w " << box.width << ", h " << box.height
               << "}";
}

namespace {

// The right pane's settings, a font of 8 x 13 pixels, an 800 x 600 client and 1,000 bytes.
HexLayoutInput PaneInput() {
    HexLayoutInput in;
    in.charWidth = 8;
    in.lineHeight = 13;
    in.clientWidth = 800;
    in.clientHeight = 600;
    in.multiLine = true;
    in.autoBytesPerRow = true;
    in.bytesPerRowSetting = 32;
    in.addressDigits = 8;
    in.showAddress = true;
    in.showText = true;
    in.dataSize = 1000;
    return in;
}

TEST(HexLayout, WorkedExampleWithBothColumns) {
    const HexLayout l = ComputeHexLayout(PaneInput());
    EXPECT_EQ(l.dataRect, (platform::CRect{5, 5, 795, 595}));
    EXPECT_EQ(l.fullRows, 45u);
    EXPECT_EQ(l.lastRowHeight, 5);
    EXPECT_EQ(l.visibleRows, 46u);
    EXPECT_EQ(l.addressWidth, 69);
    EXPECT_EQ(l.bytesPerRow, 22u); // the requested 32 is ignored while auto-fit is on
    EXPECT_EQ(l.hexX, 69);
    EXPECT_EQ(l.hexWidth, 525);
    EXPECT_EQ(l.textX, 594);
    EXPECT_EQ(l.textWidth, 176);
    EXPECT_EQ(l.maxScrollX, 0);
    EXPECT_EQ(l.maxTopLine, 1u);
}

TEST(HexLayout, WorkedExampleWithoutCharacterColumn) {
    HexLayoutInput in = PaneInput();
    in.showText = false;
    const HexLayout l = ComputeHexLayout(in);
    EXPECT_EQ(l.bytesPerRow, 30u); // 721 / 24 = 30 remainder 1
    EXPECT_EQ(l.hexWidth, 717);    // 89 cells of 8 and the gap
    EXPECT_EQ(l.textX, 0);
    EXPECT_EQ(l.textWidth, 0);
    EXPECT_EQ(l.maxScrollX, 0);
    EXPECT_EQ(l.maxTopLine, 0u); // 34 rows, 45 fit
}

struct LayoutExpectation {
    uint32_t fullRows;
    uint32_t visibleRows;
    int32_t lastRowHeight;
    uint32_t bytesPerRow;
    uint32_t maxTopLine;
    uint32_t topLine;
    int32_t maxScrollX;
    uint32_t scrollX;
};

struct LayoutCase {
    std::string name;
    HexLayoutInput in;
    LayoutExpectation expected;
};

template <typename Change>
LayoutCase Case(std::string name, Change change, LayoutExpectation expected) {
    HexLayoutInput in = PaneInput();
    change(in);
    return {std::move(name), in, expected};
}

// Changes to the pane's input, and the expected
// {full rows, visible rows, last row height, bytes per row, max top line, top line,
//  max scroll x, scroll x}.
std::vector<LayoutCase> LayoutCases() {
    return {
        // The data rectangle collapses: no rows at all, and every data row lies beyond the view.
        Case("client 8 pixels high", [](HexLayoutInput& in) { in.clientHeight = 8; },
             {0, 0, 13, 22, 46, 0, 0, 0}),
        // 50 pixels minus the 69-pixel address column leave nothing; the one byte overflows.
        Case("auto-fit narrower than one byte", [](HexLayoutInput& in) { in.clientWidth = 60; },
             {45, 46, 5, 1, 1000 - 45, 0, 69 + 8 * 2 + 5 + 8 - 50, 0}),
        Case("auto-fit without address, room for no whole byte",
             [](HexLayoutInput& in) {
                 in.showAddress = false;
                 in.showText = false;
                 in.clientWidth = 25; // 15 pixels: less than the two digit cells
             },
             {45, 46, 5, 1, 1000 - 45, 0, 1, 0}),
        Case("height a whole number of rows",
             [](HexLayoutInput& in) { in.clientHeight = 13 * 10 + 10; },
             {10, 10, 13, 22, 46 - 10, 0, 0, 0}),
        Case("one row, no data",
             [](HexLayoutInput& in) {
                 in.multiLine = false;
                 in.dataSize = 0;
                 in.clientHeight = 20;
             },
             {1, 2, 7, 1, 0, 0, 0, 0}),
        Case("one row of 40 bytes whatever the settings",
             [](HexLayoutInput& in) {
                 in.multiLine = false;
                 in.dataSize = 40;
                 in.clientHeight = 20;
             },
             {1, 2, 7, 40, 0, 0, 69 + 8 * 119 + 5 + 320 - 800, 0}),
        Case("no data forces the first row",
             [](HexLayoutInput& in) {
                 in.dataSize = 0;
                 in.topLine = 7;
             },
             {45, 46, 5, 22, 0, 0, 0, 0}),
        Case("fixed width of 0 bytes per row",
             [](HexLayoutInput& in) {
                 in.autoBytesPerRow = false;
                 in.bytesPerRowSetting = 0;
             },
             {45, 46, 5, 1, 1000 - 45, 0, 0, 0}),
        Case("content that fits resets the horizontal position",
             [](HexLayoutInput& in) { in.scrollX = 50; }, {45, 46, 5, 22, 1, 0, 0, 0}),
        Case("positions past the limits are pulled back",
             [](HexLayoutInput& in) {
                 in.autoBytesPerRow = false;
                 in.bytesPerRowSetting = 64;
                 in.topLine = 99;
                 in.scrollX = 5000;
             },
             {45, 46, 5, 64, 0, 0, 69 + 8 * 191 + 5 + 512 - 790, 69 + 8 * 191 + 5 + 512 - 790}),
        // New data of 20 rows where 8 full rows fit: a view at row 500 lands on the new last
        // top row, not on row 0.
        Case("new data keeps the old position as far as it reaches",
             [](HexLayoutInput& in) {
                 in.autoBytesPerRow = false;
                 in.bytesPerRowSetting = 16;
                 in.clientHeight = 8 * 13 + 10;
                 in.dataSize = 20 * 16;
                 in.topLine = 500;
             },
             {8, 8, 13, 16, 12, 12, 0, 0}),
    };
}

TEST(HexLayout, EdgeCases) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.name);
        const HexLayout l = ComputeHexLayout(c.in);
        EXPECT_EQ(l.fullRows, c.expected.fullRows);
        EXPECT_EQ(l.visibleRows, c.expected.visibleRows);
        EXPECT_EQ(l.lastRowHeight, c.expected.lastRowHeight);
        EXPECT_EQ(l.bytesPerRow, c.expected.bytesPerRow);
        EXPECT_EQ(l.maxTopLine, c.expected.maxTopLine);
        EXPECT_EQ(l.topLine, c.expected.topLine);
        EXPECT_EQ(l.maxScrollX, c.expected.maxScrollX);
        EXPECT_EQ(l.scrollX, c.expected.scrollX);
    }
}

TEST(HexLayout, OneRowModeUsesTheWholeClientArea) {
    HexLayoutInput in = PaneInput();
    in.multiLine = false;
    const HexLayout l = ComputeHexLayout(in);
    EXPECT_EQ(l.dataRect, (platform::CRect{0, 0, 800, 600}));
}

TEST(HexLayout, AddressDigitsAreBounded) {
    HexLayoutInput in = PaneInput();
    in.addressDigits = 255;
    EXPECT_EQ(ComputeHexLayout(in).addressWidth, 133); // 16 digits of 8 and the gap
}

// One row holding nearly 4 GiB: every width would pass 32 bits. The limits stop at the cap and
// nothing wraps (the sanitizer build would report an overflow).
TEST(HexLayout, HugeSingleRowIsCapped) {
    HexLayoutInput in = PaneInput();
    in.multiLine = false;
    in.dataSize = 0xFFFFFFF0;
    in.scrollX = 0xFFFFFFFF;
    const HexLayout l = ComputeHexLayout(in);
    EXPECT_EQ(l.bytesPerRow, 0xFFFFFFF0u);
    EXPECT_EQ(l.maxTopLine, 0u);
    EXPECT_EQ(l.maxScrollX, 1073741824); // 2^30
    EXPECT_EQ(l.scrollX, 1073741824u);
    EXPECT_EQ(l.hexWidth, 1073741824);
    EXPECT_GT(l.textX, 0);
}

// A font claiming a cell of 2^30 pixels over a one-row control of 4 GiB - 1 bytes: the cell is
// bounded, and the outline, the horizontal scroll and the caret at the far end of the row come
// out where the bounded cell puts them, without overflow (the sanitizer build would report one).
TEST(HexLayout, HugeCellsAreBounded) {
    HexLayoutInput in = PaneInput();
    in.multiLine = false;
    in.charWidth = int32_t{1} << 30;
    in.lineHeight = int32_t{1} << 30;
    in.dataSize = 0xFFFFFFFF;
    in.scrollX = 0xFFFFFFFF;
    const HexLayout l = ComputeHexLayout(in);
    EXPECT_EQ(l.charWidth, 4096);
    EXPECT_EQ(l.lineHeight, 4096);
    EXPECT_EQ(l.bytesPerRow, 0xFFFFFFFFu);
    EXPECT_EQ(l.addressWidth, 32773); // 8 digits of 4,096 and the gap
    EXPECT_EQ(l.maxScrollX, 1073741824);
    EXPECT_EQ(l.scrollX, 1073741824u);
    // 600 pixels hold no whole row of 4,096: one partial row.
    EXPECT_EQ(l.visibleRows, 1u);

    // The row starts at 32,773 - 2^30 = -1,073,709,051 and its last digit ends 4,096 x
    // (3 x 0xFFFFFFFF - 1) = 52,776,558,116,864 pixels further, at 52,775,484,407,813.
    HighlightOutline points;
    ASSERT_EQ(BuildHighlightOutline(l, common::ByteRange::FromEnds(0, 0xFFFFFFFE), points), 4);
    EXPECT_EQ(points[0], (OutlinePoint{-1073709053, 4096}));
    EXPECT_EQ(points[2], (OutlinePoint{52775484407815, 0}));
    EXPECT_EQ(points[3], (OutlinePoint{52775484407815, 4096}));

    // The last digit's right edge comes to rest at the right edge: beyond the scroll limit,
    // where the caller clamps it.
    // 32,773 + 4,096 x (3 x 0xFFFFFFFE + 2) - 800.
    EXPECT_EQ(MakeVisibleScrollX(l, 0xFFFFFFFE, 0xFFFFFFFE), 52776558148837);

    EXPECT_EQ(ComputeCaretBox(l, 0xFFFFFFFE, false), std::nullopt); // far right of the view
    EXPECT_EQ(ComputeCaretBox(l, 0, true), std::nullopt);           // far left of it
}

// bpr 16, cw 8, lh 13, first visible row at offset 0, row rectangle left 100, top 10, so the
// right edge of a full row is 100 + 8 * 47 = 476.
constexpr int64_t L = 100, T = 10, R = 476, cw = 8, lh = 13;

HexLayout Frame(uint32_t topLine = 0) {
    return HexLayout{.dataRect = {L, T, 800, T + 10 * 13},
                     .charWidth = 8,
                     .lineHeight = 13,
                     .fullRows = 10,
                     .visibleRows = 10,
                     .lastRowHeight = 13,
                     .bytesPerRow = 16,
                     .topLine = topLine};
}

struct OutlineCase {
    std::string name;
    uint32_t topLine;
    uint32_t start;
    uint32_t end;
    std::vector<OutlinePoint> points;
};

TEST(HighlightOutline, Corners) {
    const std::vector<OutlineCase> cases = {
        {"two rows, starting and ending mid-row",
         0,
         5,
         20,
         {{L + 15 * cw - 2, T + lh},
          {L + 15 * cw - 2, T},
          {R + 1, T},
          {R + 1, T + lh},
          {L + 14 * cw + 2, T + lh},
          {L + 14 * cw + 2, T + 2 * lh},
          {L - 2, T + 2 * lh},
          {L - 2, T + lh}}},
        {"one whole row",
         0,
         16,
         31,
         {{L - 2, T + 2 * lh}, {L - 2, T + lh}, {R + 2, T + lh}, {R + 2, T + 2 * lh}}},
        {"three whole rows",
         0,
         0,
         47,
         {{L - 2, T + lh},
          {L - 2, T},
          {R + 1, T},
          {R + 1, T + 3 * lh},
          {L - 2, T + 3 * lh},
          {L - 2, T + lh}}},
        {"starts three rows above the view",
         3,
         0,
         60,
         {{L - 2, T - 1},
          {R + 1, T - 1},
          {R + 1, T},
          {L + 38 * cw + 2, T},
          {L + 38 * cw + 2, T + lh},
          {L - 2, T + lh},
          {L - 2, T - 1}}},
        {"starts in the row just above the view",
         1,
         5,
         20,
         {{L + 15 * cw - 2, T},
          {L + 15 * cw - 2, T - lh},
          {R + 1, T - lh},
          {R + 1, T},
          {L + 14 * cw + 2, T},
          {L + 14 * cw + 2, T + lh},
          {L - 2, T + lh},
          {L - 2, T}}},
        // An empty range in mid-row: its right side stands cw - 4 pixels left of its left side.
        {"empty range",
         0,
         10,
         9,
         {{L + 30 * cw - 2, T + lh},
          {L + 30 * cw - 2, T},
          {L + 29 * cw + 2, T},
          {L + 29 * cw + 2, T + lh}}},
        {"ends above the view", 3, 0, 47, {}},
        {"starts right below the view", 0, 160, 170, {}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        HighlightOutline points;
        const int count = BuildHighlightOutline(
            Frame(c.topLine), common::ByteRange::FromEnds(c.start, c.end), points);
        EXPECT_EQ(std::vector<OutlinePoint>(points.begin(), points.begin() + count), c.points);
    }
}

TEST(HighlightOutline, LastVisibleByteStillFramed) {
    HighlightOutline points;
    EXPECT_EQ(BuildHighlightOutline(Frame(), common::ByteRange{159, 1}, points), 4);
}

struct VerticalCase {
    std::string name;
    uint32_t topLine;
    uint32_t start;
    uint32_t end;
    std::optional<uint32_t> row;
};

// bpr 16 and 10 full rows (160 bytes in view), at least 1,000 bytes bound.
TEST(MakeVisible, VerticalDecisions) {
    const std::vector<VerticalCase> cases = {
        {"end below the view: end row becomes the last full row", 0, 200, 210, 4},
        {"an end equal to the first byte past the view counts as visible", 0, 160, 160,
         std::nullopt},
        {"longer than the view, starting below its first byte", 0, 100, 400, 6},
        {"covers all full rows", 3, 10, 300, std::nullopt},
        {"fits, starts above the view", 3, 10, 150, 0},
        {"already in view", 3, 50, 60, std::nullopt},
        {"longer than the view, starting above it: its end row goes to the bottom", 5, 10, 200, 3},
        // A reversed pair is an empty range at its start; it must not run to the end of the data.
        // Byte 500 is in row 31, which becomes the last of the 10 full rows.
        {"reversed pair below the view brings its start in", 0, 500, 499, 22},
        {"reversed pair in view stays", 0, 50, 49, std::nullopt},
        {"reversed pair above the view", 3, 10, 9, 0},
    };
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HexLayout layout{.fullRows = 10, .bytesPerRow = 16, .topLine = c.topLine};
        EXPECT_EQ(MakeVisibleTopLine(layout, c.start, c.end), c.row);
    }
}

TEST(TopLineAfterResize, KeepsTheCaretElseTheFirstByte) {
    // Before: 16 bytes a row, rows 100 to 109 shown (bytes 1600 to 1759).
    const HexLayout before{.fullRows = 10, .visibleRows = 10, .bytesPerRow = 16, .topLine = 100};
    const struct {
        const char* name;
        uint32_t bytesPerRow;
        uint32_t fullRows;
        uint32_t maxTopLine;
        uint32_t caret;
        uint32_t top;
    } cases[] = {
        {"caret out of view: byte 1600 stays first", 32, 10, 1000, 0, 50},
        {"caret out of view, first byte inside a wider row", 48, 10, 1000, 5000, 33},
        {"caret on screen row 4 stays there", 32, 10, 1000, 1600 + 4 * 16 + 3, 48},
        {"caret on screen row 4 stays there in narrower rows", 8, 10, 1000, 1600 + 4 * 16 + 3, 204},
        {"caret on screen row 9, five rows now: the last of them", 16, 5, 1000, 1600 + 9 * 16, 105},
        {"within the new limit", 64, 10, 20, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HexLayout after{.fullRows = c.fullRows,
                              .visibleRows = c.fullRows,
                              .bytesPerRow = c.bytesPerRow,
                              .maxTopLine = c.maxTopLine,
                              .topLine = 7};
        EXPECT_EQ(TopLineAfterResize(before, after, c.caret), c.top);
    }
    // Before any layout there are no bytes per row to go by: the row stays.
    EXPECT_EQ(TopLineAfterResize(HexLayout{}, HexLayout{.bytesPerRow = 16, .topLine = 7}, 0), 7u);
}

struct HorizontalCase {
    std::string name;
    uint32_t scrollX;
    uint32_t start;
    uint32_t end;
    std::optional<int64_t> scrollTo;
};

// Data rectangle 5 to 395 wide, no address column, cw 8, 64 bytes per row: rows are 1,528 pixels.
TEST(MakeVisible, HorizontalDecisions) {
    const std::vector<HorizontalCase> cases = {
        // The end digit's right edge, 5 + 8 * 191 = 1533, comes to rest 5 pixels inside the edge.
        {"end right of the view", 0, 60, 63, 1533 - 395 + 5},
        {"start left of the view goes to the left edge", 800, 2, 3, 800 + (5 - 800 + 48) - 5},
        {"in view", 0, 2, 3, std::nullopt},
        {"reaching past both edges", 800, 2, 63, std::nullopt},
        {"reversed pair brings its start in", 0, 61, 60, 5 + 8 * 185 - 395 + 5},
    };
    HexLayout layout{.dataRect = {5, 5, 395, 300}, .charWidth = 8, .bytesPerRow = 64, .hexX = 0};
    for (const HorizontalCase& c : cases) {
        SCOPED_TRACE(c.name);
        layout.scrollX = c.scrollX;
        EXPECT_EQ(MakeVisibleScrollX(layout, c.start, c.end), c.scrollTo);
    }
}

TEST(MakeVisible, NoLayoutYetScrollsNothing) {
    const HexLayout none{.fullRows = 10, .bytesPerRow = 0};
    EXPECT_EQ(MakeVisibleTopLine(none, 10, 20), std::nullopt);
    EXPECT_EQ(MakeVisibleScrollX(none, 10, 20), std::nullopt);
}

struct CaretCase {
    std::string name;
    uint32_t topLine;
    int32_t hexX;
    uint32_t scrollX;
    uint32_t offset;
    bool high;
    std::optional<CaretBox> box;
};

// Data rectangle (5, 5, 795, 595), cw 8, lh 13, bpr 16, 46 visible rows, the last 5 pixels high.
TEST(CaretGeometry, Boxes) {
    const std::vector<CaretCase> cases = {
        {"first byte, high digit", 0, 69, 0, 0, true, CaretBox{74, 6, 8, 12}},
        {"second row, second byte, low digit", 0, 69, 0, 17, false, CaretBox{106, 19, 8, 12}},
        {"partial last row: 5 pixels give a caret 4 high", 0, 69, 0, 45 * 16 + 3, true,
         CaretBox{146, 591, 8, 4}},
        {"byte above the view", 2, 69, 0, 31, true, std::nullopt},
        {"byte below the view", 2, 69, 0, (2 + 46) * 16, true, std::nullopt},
        // The digit starts at x = 0, 3 pixels left of the clip edge at 3.
        {"cut at the left clip edge", 0, 69, 74, 0, true, CaretBox{3, 6, 5, 12}},
        {"cell ending on the left clip edge", 0, 69, 79, 0, true, std::nullopt},
        {"cut at the right clip edge", 0, 785, 0, 0, true, CaretBox{790, 6, 7, 12}},
        {"right of the data rectangle", 0, 791, 0, 0, true, std::nullopt},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HexLayout frame{.dataRect = {5, 5, 795, 595},
                              .charWidth = 8,
                              .lineHeight = 13,
                              .visibleRows = 46,
                              .lastRowHeight = 5,
                              .bytesPerRow = 16,
                              .hexX = c.hexX,
                              .topLine = c.topLine,
                              .scrollX = c.scrollX};
        EXPECT_EQ(ComputeCaretBox(frame, c.offset, c.high), c.box);
    }
}

// The columns are drawn 2 pixels beyond the data rectangle on the left and the right.
TEST(CaretGeometry, ColumnClip) {
    const HexLayout frame{.dataRect = {5, 5, 795, 595}};
    const ClipEdges clip = ColumnClip(frame);
    EXPECT_EQ(clip.left, 3);
    EXPECT_EQ(clip.top, 5);
    EXPECT_EQ(clip.right, 797);
    EXPECT_EQ(clip.bottom, 595);
}

// Far into a huge buffer the first visible byte times the rows would pass 32 bits.
TEST(CaretGeometry, RowsNearTheTopOfTheAddressSpace) {
    const HexLayout frame{.dataRect = {5, 5, 795, 595},
                          .charWidth = 8,
                          .lineHeight = 13,
                          .visibleRows = 46,
                          .lastRowHeight = 5,
                          .bytesPerRow = 16,
                          .hexX = 69,
                          .topLine = 0x0FFFFFF0,
                          .scrollX = 0};
    const auto box = ComputeCaretBox(frame, 0xFFFFFF00 + 17, false);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->y, 19); // the second visible row
}

} // namespace

} // namespace hexview
