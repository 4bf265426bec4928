/*
 * Turns pointer positions, caret moves and requested ranges into one state of caret, anchor and
 * selection. Pointer calls find their byte through HitTest, moves through MoveTarget, and new
 * selection ranges are cut to the data in StoreSelection. An operation that changes the caret or
 * the selection copies the state first and ends in Report, which compares the two and calls the
 * listener at most once. Bind sets the size that the clamping and hit tests rely on, and the
 * layout must be current before a hit test or a row or page move.
 */
#include "hexview/hex_view_cursor.h"

#include <algorithm>
#include <limits>

namespace hexview {

namespace {

// A distance in bytes as a caret delta. A longer one than 31 bits runs into an end of the data
// just the same.
int32_t ClampDelta(int64_t delta) {
    // The lower bound is the negated maximum, not the type's minimum, so the result can be negated
    // without overflow.
    return static_cast<int32_t>(std::clamp<int64_t>(delta, -std::numeric_limits<int32_t>::max(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

void HexCursorController::Bind(uint32_t dataSize) {
    const HexCursor before = m_cursor;
    m_dataSize = dataSize;
    m_cursor = HexCursor{};
    Report(before);
}

void HexCursorController::PlaceCaret(CaretStop caret) {
    const HexCursor before = m_cursor;
    m_cursor.caret = caret;
    Report(before);
}

bool HexCursorController::Select(uint32_t start, uint32_t end) {
    // Compared before clamping: with 100 bytes, (10, 500) is stored as 10 to 99, so the same
    // request passes here again and returns true, though Report then finds no change.
    if (end == m_cursor.selEnd && start == m_cursor.selStart)
        return false;
    const HexCursor before = m_cursor;
    StoreSelection(start, end);
    Report(before);
    return true;
}

bool HexCursorController::SelectAll() {
    // Without the size check, empty data would wrap the last offset to the largest uint32_t.
    return m_dataSize > 0 && Select(0, m_dataSize - 1);
}

bool HexCursorController::SelectWritten(uint32_t first, uint32_t last) {
    const HexCursor before = m_cursor;
    const bool selected = last != m_cursor.selEnd || first != m_cursor.selStart;
    if (selected)
        StoreSelection(first, last);
    // The caret goes to the low digit of the last byte even when the selection is unchanged; the
    // result speaks for the selection alone.
    m_cursor.caret = CaretStop{last, false};
    Report(before);
    return selected;
}

CaretStop HexCursorController::HitTest(int32_t x, int32_t y) const {
    return HexHitTest(m_layout, m_dataSize, x, y);
}

void HexCursorController::Press(int32_t x, int32_t y) {
    const HexCursor before = m_cursor;
    m_cursor.caret = HitTest(x, y);
    m_cursor.selStart = kHexUnset;
    m_cursor.selEnd = kHexUnset;
    // The anchor stays on this byte while DragTo moves the caret.
    m_cursor.anchor = m_cursor.caret.offset;
    Report(before);
}

void HexCursorController::DragTo(int32_t x, int32_t y) {
    const HexCursor before = m_cursor;
    m_cursor.caret = HitTest(x, y);
    // With the anchor at 20, dragging to 12 selects 12 to 20, and on to 25 selects 20 to 25.
    StoreSelection(std::min(m_cursor.anchor, m_cursor.caret.offset),
                   std::max(m_cursor.anchor, m_cursor.caret.offset));
    Report(before);
}

void HexCursorController::DoubleClick(int32_t x, int32_t y,
                                      std::optional<common::ByteRange> highlight) {
    const HexCursor before = m_cursor;
    m_cursor.caret = HitTest(x, y);
    const uint32_t caret = m_cursor.caret.offset;
    // Between the ends as stored: a highlight whose last byte wrapped reaches to the end.
    if (highlight && highlight->first <= caret && caret <= highlight->last())
        StoreSelection(highlight->first, highlight->last());
    else
        StoreSelection(caret, caret);
    Report(before);
}

HexSelection HexCursorController::Selection() const {
    if (!m_cursor.HasSelection())
        return HexSelection{m_cursor.anchor, kHexUnset, kHexUnset};
    return HexSelection{m_cursor.anchor, std::min(m_cursor.selStart, m_cursor.selEnd),
                        std::max(m_cursor.selStart, m_cursor.selEnd)};
}

bool HexCursorController::MenuClick(int32_t x, int32_t y) {
    const uint32_t hit = HitTest(x, y).offset;
    // A click inside the selection changes nothing, so the menu's commands still apply to it.
    if (Selection().Contains(hit))
        return false;
    const HexCursor before = m_cursor;
    if (HasSelection())
        StoreSelection(kHexUnset, kHexUnset);
    m_cursor.caret = CaretStop{hit, true};
    Report(before);
    // Asked of the copy, because the selection is already cleared by now.
    return before.HasSelection();
}

void HexCursorController::AnchorAtCaret() {
    // An anchor already set is kept, so successive extending moves grow from the same byte.
    if (m_cursor.anchor == kHexUnset)
        m_cursor.anchor = m_cursor.caret.offset;
}

std::optional<CaretStop> HexCursorController::Move(CaretMove move, bool extend) {
    // With no bytes there is nowhere to go, and the unset caret must not become a position.
    if (m_dataSize == 0)
        return std::nullopt;
    const HexCursor before = m_cursor;
    if (!extend) {
        m_cursor.anchor = kHexUnset;
        m_cursor.selStart = kHexUnset;
        m_cursor.selEnd = kHexUnset;
    }
    const CaretStop target = MoveTarget(move);
    // Extending without an anchor moves the caret and leaves the selection as it is.
    if (extend && m_cursor.anchor != kHexUnset)
        StoreSelection(std::min(m_cursor.anchor, target.offset),
                       std::max(m_cursor.anchor, target.offset));
    m_cursor.caret = target;
    Report(before);
    return target;
}

void HexCursorController::JumpTo(uint32_t offset) {
    const HexCursor before = m_cursor;
    m_cursor.anchor = kHexUnset;
    m_cursor.selStart = kHexUnset;
    m_cursor.selEnd = kHexUnset;
    // The offset is not clamped here, so the caller must pass one inside the data.
    m_cursor.caret = CaretStop{offset, true};
    Report(before);
}

CaretStop HexCursorController::MoveTarget(CaretMove move) const {
    const CaretStop caret = m_cursor.caret;
    // Signed 64-bit, so that negating a row or page gives a true backward distance. With 20
    // visible rows of 16 bytes, a page is 19 * 16 = 304 bytes.
    const int64_t row = m_layout.bytesPerRow;
    // The last row in view may be partial. With no row in view there is no page to move by.
    const int64_t page = m_layout.visibleRows > 0 ? int64_t{m_layout.visibleRows - 1} * row : 0;
    auto by = [&](int64_t delta, bool highNibble) {
        return MoveCaretTarget(caret.offset, ClampDelta(delta), highNibble, m_dataSize);
    };
    switch (move) {
    case CaretMove::kDigitLeft:
        // From the high digit of byte 5 this goes to the low digit of byte 4; from a low digit, to
        // the high digit of the same byte.
        return caret.highNibble ? by(-1, false) : by(0, true);
    case CaretMove::kDigitRight:
        return caret.highNibble ? by(0, false) : by(1, true);
    case CaretMove::kRowUp:
        return by(-row, caret.highNibble);
    case CaretMove::kRowDown:
        return by(row, caret.highNibble);
    case CaretMove::kPageUp:
        return by(-page, caret.highNibble);
    case CaretMove::kPageDown:
        return by(page, caret.highNibble);
    case CaretMove::kHome:
        return FirstDigit(m_dataSize);
    case CaretMove::kEnd:
        return LastDigit(m_dataSize);
    }
    return caret;
}

void HexCursorController::StoreSelection(uint32_t start, uint32_t end) {
    m_cursor.selStart = ClampToData(start, m_dataSize);
    m_cursor.selEnd = ClampToData(end, m_dataSize);
}

void HexCursorController::Report(const HexCursor& before) {
    // A change of the anchor alone is not reported. The listener runs inside this call, so the
    // state must be complete before it.
    const HexCursorChange change{m_cursor.caret != before.caret,
                                 m_cursor.selStart != before.selStart ||
                                     m_cursor.selEnd != before.selEnd};
    if ((change.caret || change.selection) && m_listener)
        m_listener(change);
}

} // namespace hexview
