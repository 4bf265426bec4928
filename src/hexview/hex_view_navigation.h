// Where the pointer and the keys take the caret, free of widgets: the hit test of a client point,
// the caret moves of the keys with their clamps at both ends of the data, the drag-threshold box
// and the pace of auto-scrolling.
//
// Inputs are the layout results of the last pass (see hex_view_geometry.h) and the scroll
// position. Every offset that comes out lies within the data, or is kHexUnset when there are no
// bytes at all; nothing here can overflow, whatever the pixel and row values.
#pragma once

#include "hexview/hex_view_geometry.h"
#include "platform/rect.h"

#include <cstdint>
#include <optional>

namespace hexview {

// A byte and which of its two digits: the caret's position.
struct CaretStop {
    uint32_t offset = 0;
    bool highNibble = true;
    bool operator==(const CaretStop&) const = default;
};

// The caret, where the current selection gesture started, and the selection: what the pointer
// and the keys move.
struct HexCursor {
    CaretStop caret;
    uint32_t anchor = kHexUnset;
    // Inclusive; a selection exists when both ends are set. Stored in the order given.
    uint32_t selStart = kHexUnset;
    uint32_t selEnd = kHexUnset;
    bool HasSelection() const { return selStart != kHexUnset && selEnd != kHexUnset; }
    bool operator==(const HexCursor&) const = default;
};

// The byte under client point (x, y), snapped to the nearest boundary between character cells.
// A point left of the hex digits falls on the first byte of its row, one right of them on the low
// digit of the last; a point above the rows on the first visible row, one below them on the row
// just after the last visible one. Past the end of the data the result is the low digit of the
// last byte (kHexUnset with no bytes).
CaretStop HexHitTest(const HexLayout& layout, uint32_t dataSize, int32_t x, int32_t y);

// An end of a range past the data becomes its last byte; kHexUnset stays unset, and with no data
// every end is unset.
uint32_t ClampToData(uint32_t offset, uint32_t dataSize);
// A highlight as stored: both ends put through ClampToData; none when its first byte is unset
// (there is no data).
std::optional<common::ByteRange> ClampHighlight(const common::ByteRange& range, uint32_t dataSize);

// Where a caret key takes the caret from `caret`: `delta` bytes on, landing on the digit asked
// for. Running past the last byte stops on its low digit, running before the first on its high
// digit; a move that stops exactly on byte 0 keeps the digit asked for.
CaretStop MoveCaretTarget(uint32_t caret, int32_t delta, bool highNibble, uint32_t dataSize);

// Where Home and End take the caret: the high digit of the first byte and the low digit of the
// last, however far away they lie (kHexUnset with no bytes).
CaretStop FirstDigit(uint32_t dataSize);
CaretStop LastDigit(uint32_t dataSize);

// The box that pointer jitter after a button-down may stay in without starting a drag: exactly
// cx by cy pixels around (x, y), right and bottom edges outside.
platform::CRect DragStartBox(int32_t x, int32_t y, int32_t cx, int32_t cy);

// Left and top edges inside, right and bottom outside; an empty box holds no point.
bool PtInRect(const platform::CRect& rc, int32_t x, int32_t y);

// Timer ticks between two auto-scroll steps for a pointer `beyond` pixels past the edge of the
// rows (at least 1): 7 ticks close to the edge, down to 1 from 29 pixels on.
uint16_t AutoScrollDelay(int64_t beyond);

} // namespace hexview
