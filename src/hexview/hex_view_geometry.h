// The hex view's arithmetic, free of widgets so that it can be checked with plain numbers.
//
// Inputs: the character cell (cw wide, lh high; both at least 1 and at most kMaxCellExtent), the
// client size, the display mode, the column settings, the data size and the current scroll
// position. From them follow the data rectangle, the rows that fit, the bytes per row (bpr), the x
// of each column relative to the data rectangle, and the two scroll limits. Row k of the data
// stands at y = data top + (k - top line) * lh; the byte in column c of a row has its first digit
// at x = data left + hex x - scroll x + 3 * cw * c.
//
// Out of range: positions before the first visible row or past the last give no caret; a
// highlight wholly above or below the visible rows gives no outline; any offset up to
// 0xFFFFFFFF is accepted, and everything that could pass 32 bits is computed in 64.
#pragma once

#include "common/byte_range.h"
#include "platform/rect.h"

#include <array>
#include <cstdint>
#include <optional>

namespace hexview {

inline constexpr uint32_t kHexUnset = 0xFFFFFFFF;

// Whether a highlight frames anything at all: one whose last byte wraps to kHexUnset (a count of
// 0 at byte 0, or a run to the end of the address space) is not drawn and not scrolled to.
constexpr bool FramesBytes(const common::ByteRange& range) {
    return range.first != kHexUnset && range.last() != kHexUnset;
}

// An address column wider than this would only pad with zeros: 16 digits print any 64-bit offset.
inline constexpr uint32_t kMaxAddressDigits = 16;

// Pixel widths are capped here, far beyond any screen, so that a single row of a huge buffer
// (one-row mode puts every byte in it) can neither overflow the 32-bit pixel fields nor reach the
// rasterizer's coordinate limits. Such a row can be scrolled across its first 2^30 pixels.
inline constexpr int64_t kMaxPixelExtent = int64_t{1} << 30;

// A character cell is never wider or higher than this, whatever the font claims. Every pixel
// position is a product of the cell and a count of up to 2^32 (bytes of a one-row control, rows
// of a buffer at one byte per row), times at most 4 cells per byte; with cells below 2^12 that
// stays below 2^46, far inside the 64 bits the arithmetic uses. 4,096 pixels is far past any
// legible font: a cell that wide does not show one whole byte on an 8K screen. A larger font is
// drawn in cells of this size and its glyphs overlap.
inline constexpr int32_t kMaxCellExtent = 4096;

// The gap after the address column and after the hex column, and the inset of the data rectangle
// in multi-line mode.
inline constexpr int32_t kColumnGap = 5;
inline constexpr int32_t kDataInset = 5;

struct HexLayoutInput {
    int32_t charWidth = 1;
    int32_t lineHeight = 1;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool multiLine = true;
    bool autoBytesPerRow = false;
    uint32_t bytesPerRowSetting = 16;
    uint32_t addressDigits = 8; // already bounded by kMaxAddressDigits
    bool showAddress = false;
    bool showText = false;
    uint32_t dataSize = 0;
    uint32_t topLine = 0; // clamped to the new limits
    uint32_t scrollX = 0;
};

// Everything a layout pass derives, in logical pixels, and the scroll position it clamped. The
// view holds one and changes only its scroll position between passes, within the two limits.
struct HexLayout {
    platform::CRect dataRect;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    uint32_t fullRows = 0;
    uint32_t visibleRows = 0;
    int32_t lastRowHeight = 0;
    uint32_t bytesPerRow = 0;
    int32_t addressWidth = 0;
    int32_t hexX = 0;
    int32_t hexWidth = 0;
    int32_t textX = 0;
    int32_t textWidth = 0;
    uint32_t maxTopLine = 0;
    int32_t maxScrollX = 0;
    uint32_t topLine = 0;
    uint32_t scrollX = 0;
};

HexLayout ComputeHexLayout(const HexLayoutInput& in);

// The highlight outline: a rectilinear polygon of at most 8 corners around the highlighted bytes,
// 2 pixels outside the digits, starting at the bottom left corner of the first byte.
struct OutlinePoint {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const OutlinePoint&) const = default;
};
using HighlightOutline = std::array<OutlinePoint, 8>;

// The hex column's first visible row: its left edge on screen, its top, and the right edge of a
// full row's last digit, left + cw * (3 * bpr - 1).
struct HexRowEdges {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
};
HexRowEdges FirstRowEdges(const HexLayout& layout);

// Fills `points` for `range` and returns how many it wrote; 0 when no part of the range lies in
// the visible rows. An empty range gives a 4-corner outline whose right side lies cw - 4 pixels
// left of its left side.
int BuildHighlightOutline(const HexLayout& layout, const common::ByteRange& range,
                          HighlightOutline& points);

// The first row to show so that [start, end] comes into view, or nothing when the view may stay.
// A reversed pair (end before start, as an empty range gives) is taken as the start byte alone.
std::optional<uint32_t> MakeVisibleTopLine(const HexLayout& layout, uint32_t start, uint32_t end);

// The first row to show after a resize laid the rows out again (the bytes per row or the rows in
// view may differ): when the caret's byte was in the rows shown, it stays in view, on the same
// screen row as far as the rows allow; else the byte that was shown first stays in the first row.
// A row number alone would point at other bytes once the bytes per row change. Within `after`'s
// limits; `after.topLine` itself is not read. Before any layout (no bytes per row) the top line
// stays as `after` has it.
uint32_t TopLineAfterResize(const HexLayout& before, const HexLayout& after, uint32_t caret);

// The horizontal scroll position that brings the digits of [start, end] into view, or nothing
// when the position may stay. Not clamped: the caller clamps to its limit (and to 0).
std::optional<int64_t> MakeVisibleScrollX(const HexLayout& layout, uint32_t start, uint32_t end);

// Where the columns are drawn: the data rectangle widened by kClipMargin pixels on the left and
// the right, so that the highlight outline (2 pixels outside the digits) and a caret at either
// edge stay whole. Right and bottom edges outside.
inline constexpr int32_t kClipMargin = 2;
struct ClipEdges {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};
ClipEdges ColumnClip(const HexLayout& layout);

// The caret block over one digit: one cell wide, from 1 pixel below its row's top to the row's
// bottom, cut to the column clip.
struct CaretBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const CaretBox&) const = default;
};

// Nothing when the byte is outside the visible rows or its cell lies outside the clip rectangle.
std::optional<CaretBox> ComputeCaretBox(const HexLayout& layout, uint32_t offset, bool highNibble);

} // namespace hexview
