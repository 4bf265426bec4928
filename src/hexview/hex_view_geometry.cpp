/*
 * Turns cell size, client size and scroll position into a layout of plain numbers, then answers
 * questions about that layout: where an outline or caret goes, and which scroll position brings
 * bytes into view. ComputeHexLayout comes first, since the other functions read the HexLayout it
 * returns and hold no state of their own. The outline, the horizontal scroll and the caret box all
 * start from FirstRowEdges, so they agree on where the first digit stands. New scroll positions
 * are only returned; storing them in the layout is left to the caller.
 */
#include "hexview/hex_view_geometry.h"

#include <algorithm>
#include <limits>

namespace hexview {

namespace {

int32_t CapPixels(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, -kMaxPixelExtent, kMaxPixelExtent));
}

// The largest n whose row fits in `avail` pixels right of the address column: the hex text is
// cw * (3n - 1) wide, and with the character column a 5-pixel gap and n more cells follow. The
// last byte needs no blank cell, hence the remainder thresholds of 3 and 2 cells.
uint32_t FitBytesPerRow(int64_t avail, int64_t cw, bool showText) {
    // A byte takes two digits and a blank, plus one character cell with text. With text, cw 8 and
    // avail 413, the gap leaves 408 = 12 * 32 + 24; the remainder reaches 3 cells, so 13 bytes
    // fit: 304 + 5 + 104 = 413.
    const int64_t cellsPerByte = showText ? 4 : 3;
    if (showText)
        avail -= kColumnGap;
    if (avail < 0)
        return 1;
    const int64_t quotient = avail / (cellsPerByte * cw);
    const int64_t remainder = avail % (cellsPerByte * cw);
    const int64_t fitted = quotient + (remainder >= (cellsPerByte - 1) * cw ? 1 : 0);
    return static_cast<uint32_t>(std::min<int64_t>(fitted, std::numeric_limits<uint32_t>::max()));
}

} // namespace

HexLayout ComputeHexLayout(const HexLayoutInput& in) {
    HexLayout out;
    // The lower bound of 1 matters as much as the upper one: both cell sizes are divisors further
    // down.
    const int32_t cw = std::clamp(in.charWidth, 1, kMaxCellExtent);
    const int32_t lh = std::clamp(in.lineHeight, 1, kMaxCellExtent);
    out.charWidth = cw;
    out.lineHeight = lh;

    platform::CRect rc{0, 0, std::max(in.clientWidth, 0), std::max(in.clientHeight, 0)};
    if (in.multiLine) {
        rc.left += kDataInset;
        rc.top += kDataInset;
        rc.right -= kDataInset;
        rc.bottom -= kDataInset;
        // A client area smaller than both insets would leave the edges crossed: a width of 6 gives
        // left 5 and right 1. Collapsing to an empty rectangle keeps the height from going
        // negative before the unsigned cast.
        rc.right = std::max(rc.right, rc.left);
        rc.bottom = std::max(rc.bottom, rc.top);
    }
    out.dataRect = rc;

    const uint32_t height = static_cast<uint32_t>(rc.Height());
    out.fullRows = height / static_cast<uint32_t>(lh);
    // A row cut off at the bottom counts as visible but not as full: height 100 with 16-pixel rows
    // gives 6 full rows, 7 visible ones and a last row 4 pixels high.
    const uint32_t partial = height % static_cast<uint32_t>(lh);
    out.visibleRows = out.fullRows + (partial != 0 ? 1 : 0);
    out.lastRowHeight = partial != 0 ? static_cast<int32_t>(partial) : lh;

    const int64_t digits = std::min(in.addressDigits, kMaxAddressDigits);
    const int64_t addressWidth = in.showAddress ? digits * cw + kColumnGap : 0;
    out.addressWidth = CapPixels(addressWidth);

    uint32_t bpr = in.bytesPerRowSetting;
    if (in.autoBytesPerRow && in.multiLine)
        bpr = FitBytesPerRow(int64_t{rc.Width()} - addressWidth, cw, in.showText);
    if (!in.multiLine)
        bpr = in.dataSize;
    // Reached with empty data in one-row mode, a setting of 0, or a width too small for one byte;
    // later code divides by this value.
    if (bpr == 0)
        bpr = 1;
    out.bytesPerRow = bpr;

    // Positions are summed from the uncapped widths and each result is capped by itself, so one
    // cap does not distort the next column.
    const int64_t hexText = int64_t{cw} * (3 * int64_t{bpr} - 1);
    out.hexX = out.addressWidth;
    out.hexWidth = CapPixels(hexText + kColumnGap);
    int64_t contentWidth = addressWidth + hexText;
    if (in.showText) {
        const int64_t textX = addressWidth + hexText + kColumnGap;
        const int64_t textWidth = int64_t{bpr} * cw;
        out.textX = CapPixels(textX);
        out.textWidth = CapPixels(textWidth);
        contentWidth = textX + textWidth;
    }

    const uint64_t totalRows = (uint64_t{in.dataSize} + bpr - 1) / bpr;
    // Counted against the full rows, so that at the lowest scroll position the last data row shows
    // whole. 100 bytes at 16 per row make 7 rows; with 6 full rows the limit is 1.
    out.maxTopLine = totalRows > out.fullRows ? static_cast<uint32_t>(totalRows - out.fullRows) : 0;
    out.topLine = std::min(in.topLine, out.maxTopLine);

    const int64_t width = rc.Width();
    out.maxScrollX = contentWidth > width ? CapPixels(contentWidth - width) : 0;
    out.scrollX = std::min(in.scrollX, static_cast<uint32_t>(out.maxScrollX));
    return out;
}

HexRowEdges FirstRowEdges(const HexLayout& layout) {
    HexRowEdges edges;
    edges.left = int64_t{layout.dataRect.left} + layout.hexX - int64_t{layout.scrollX};
    edges.top = layout.dataRect.top;
    // From the bytes per row, not from the capped hex width: a row of any length ends where it
    // really does.
    edges.right = edges.left + int64_t{layout.charWidth} * (3 * int64_t{layout.bytesPerRow} - 1);
    return edges;
}

int BuildHighlightOutline(const HexLayout& layout, const common::ByteRange& range,
                          HighlightOutline& points) {
    const uint32_t start = range.first;
    const uint32_t end = range.last();
    // Signed 64-bit throughout: rows above the view are negative, and no product can wrap.
    const HexRowEdges edges = FirstRowEdges(layout);
    const int64_t bpr = std::max<int64_t>(layout.bytesPerRow, 1);
    const int64_t cw = layout.charWidth;
    const int64_t lh = layout.lineHeight;
    const int64_t left = edges.left;
    const int64_t top = edges.top;
    const int64_t first = int64_t{layout.topLine} * bpr;

    const int64_t s = int64_t{start} - first;
    const int64_t e = int64_t{end} - first + 1; // exclusive
    int64_t sr = s / bpr;
    int64_t sc = s % bpr;
    int64_t er = e / bpr;
    int64_t ec = e % bpr;
    if (e <= 0 || s >= int64_t{layout.visibleRows} * bpr)
        return 0;
    // Bytes 0 to 15 at 16 per row give an exclusive end of 16, which divides to row 1, column 0.
    // Folding it back to row 0, column 16 lets the one-row case below draw it.
    if (er == sr + 1 && ec == 0) { // ends on the last byte of its start row
        er = sr;
        ec = bpr;
    }

    int count = 0;
    auto add = [&](int64_t x, int64_t y) { points[count++] = OutlinePoint{x, y}; };
    if (sr < -1) {
        add(left - 2, top - 1); // starts well above the view: one corner just above it will do
    } else {
        // Division truncates towards zero, so a start 3 bytes above the view arrives as row 0,
        // column -3. At 16 per row it becomes row -1, column 13. A start further up that still
        // divides to row -1 is drawn from column 0, out of sight.
        if (sc < 0) {
            if (sr == 0) {
                sc += bpr;
                sr = -1;
            }
            if (sc < 0)
                sc = 0;
        }
        const int64_t x = left + 3 * cw * sc - 2;
        add(x, top + (sr + 1) * lh);
        add(x, top + sr * lh);
    }

    const int64_t endRight = left + cw * (3 * ec - 1) + 2;
    if (sr == er) {
        add(endRight, top + er * lh);
        add(endRight, top + (er + 1) * lh);
        return count;
    }
    // Several rows: along the top to the full row's right edge, then down to the top of the end
    // row. The longest path, with two start corners and a partial end row, fills all 8 points.
    add(edges.right + 1, points[count - 1].y);
    add(edges.right + 1, top + er * lh);
    // With ec at 0 the range ended on a row boundary, so er is the row after it and its top
    // already is the bottom edge.
    if (ec > 0) {
        add(endRight, top + er * lh);
        add(endRight, top + (er + 1) * lh);
    }
    add(left - 2, points[count - 1].y);
    add(left - 2, points[0].y);
    return count;
}

std::optional<uint32_t> MakeVisibleTopLine(const HexLayout& layout, uint32_t start, uint32_t end) {
    if (layout.bytesPerRow == 0)
        return std::nullopt;
    // An empty range arrives reversed; scrolling to its "end" would run to the end of the data.
    if (end < start)
        end = start;
    const uint64_t bpr = layout.bytesPerRow;
    const uint64_t first = uint64_t{layout.topLine} * bpr;
    const uint64_t visible = uint64_t{layout.fullRows} * bpr;
    const uint64_t endVisible = first + visible;
    // With one byte per row, no full row in view and an end of 0xFFFFFFFF the quotient is 2^32,
    // which a bare cast would turn into row 0.
    auto row = [](uint64_t value) {
        return static_cast<uint32_t>(
            std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
    };

    if (start <= first && end >= endVisible)
        return std::nullopt; // the range covers every full row
    // Too long to show whole: a range starting below the first row shown is shown from its start,
    // otherwise its tail is brought to the last full row.
    if (end - start > visible) {
        if (start > first)
            return row(start / bpr);
        return row((end + bpr - visible) / bpr);
    }
    if (start < first)
        return row(start / bpr);
    // With 16 bytes per row, 10 full rows and end 200, (200 + 16 - 160) / 16 is 3, so rows 3 to 12
    // show and byte 200 is in row 12.
    if (end > endVisible)
        return row((end + bpr - visible) / bpr); // the end row becomes the last full row
    return std::nullopt;
}

uint32_t TopLineAfterResize(const HexLayout& before, const HexLayout& after, uint32_t caret) {
    if (before.bytesPerRow == 0 || after.bytesPerRow == 0)
        return after.topLine;
    const uint64_t caretRow = caret / before.bytesPerRow;
    uint64_t top = uint64_t{before.topLine} * before.bytesPerRow / after.bytesPerRow;
    if (caretRow >= before.topLine && caretRow - before.topLine < before.visibleRows) {
        const uint64_t lastScreenRow = after.fullRows > 0 ? after.fullRows - 1 : 0;
        const uint64_t screenRow = std::min(caretRow - before.topLine, lastScreenRow);
        const uint64_t row = caret / after.bytesPerRow;
        // The inner minimum stops the unsigned subtraction from wrapping when wider rows put the
        // caret nearer the start of the data than its old screen row.
        top = row - std::min(row, screenRow);
    }
    return static_cast<uint32_t>(std::min<uint64_t>(top, after.maxTopLine));
}

std::optional<int64_t> MakeVisibleScrollX(const HexLayout& layout, uint32_t start, uint32_t end) {
    if (layout.bytesPerRow == 0)
        return std::nullopt;
    if (end < start)
        end = start;
    const int64_t cw = layout.charWidth;
    const int64_t x0 = FirstRowEdges(layout).left;
    const int64_t xs = x0 + 3 * cw * (start % layout.bytesPerRow);
    const int64_t xe = x0 + cw * (3 * int64_t{end % layout.bytesPerRow} + 2);
    // A range over several rows can end in an earlier column than it starts in, so the two x
    // values need sorting.
    const int64_t lo = std::min(xs, xe);
    const int64_t hi = std::max(xs, xe);
    const int64_t left = layout.dataRect.left;
    const int64_t right = layout.dataRect.right;
    if (lo > left) {
        if (hi >= right)
            return int64_t{layout.scrollX} + hi - right + left;
        return std::nullopt;
    }
    if (hi < right && lo < left)
        return int64_t{layout.scrollX} + lo - left;
    return std::nullopt; // reaches past both edges, or already starts at the left edge
}

ClipEdges ColumnClip(const HexLayout& layout) {
    const platform::CRect& rc = layout.dataRect;
    return ClipEdges{int64_t{rc.left} - kClipMargin, rc.top, int64_t{rc.right} + kClipMargin,
                     rc.bottom};
}

std::optional<CaretBox> ComputeCaretBox(const HexLayout& layout, uint32_t offset, bool highNibble) {
    if (layout.bytesPerRow == 0)
        return std::nullopt;
    const uint64_t bpr = layout.bytesPerRow;
    const uint64_t first = uint64_t{layout.topLine} * bpr;
    const uint64_t pastVisible = (uint64_t{layout.topLine} + layout.visibleRows) * bpr;
    // This check also keeps the unsigned offset - first below from wrapping.
    if (offset < first || offset >= pastVisible)
        return std::nullopt;
    const uint64_t row = (offset - first) / bpr;
    const int64_t column = static_cast<int64_t>((offset - first) % bpr);
    // The last visible row may be cut off, and the caret is cut with it.
    const int64_t height = row + 1 == layout.visibleRows ? layout.lastRowHeight : layout.lineHeight;

    const int64_t cw = layout.charWidth;
    const platform::CRect& rc = layout.dataRect;
    int64_t x = FirstRowEdges(layout).left + cw * (3 * column + (highNibble ? 0 : 1));
    const int64_t y = int64_t{rc.top} + static_cast<int64_t>(row) * layout.lineHeight + 1;
    const ClipEdges clip = ColumnClip(layout);
    if (x + cw <= clip.left || x > rc.right)
        return std::nullopt;
    int64_t width = cw;
    // A cell hanging 3 pixels over the left clip edge keeps cw - 3 pixels and starts at that edge.
    // The test above has already dropped cells wholly outside, so the width stays positive on
    // either side.
    if (x < clip.left) {
        width = cw - (clip.left - x);
        x = clip.left;
    }
    if (x + width > clip.right)
        width = clip.right - x;
    return CaretBox{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                    static_cast<int32_t>(height - 1)};
}

} // namespace hexview
