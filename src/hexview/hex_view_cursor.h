// The caret and the selection under the rules of the pointer, the keys and the clipboard, free of
// widgets. A press puts the caret under the pointer and starts a gesture there (the anchor); a
// drag, or a caret key with Shift held, selects from the anchor to the caret; the keys move the
// caret by digit, row and page and to the ends of the data; select-all takes every byte. The view
// calls these operations, never changes the caret, the anchor or the selection itself, and only
// shows the result.
//
// The operations read the layout of the view's last pass, which the caller brings up to date
// first, and keep every offset they produce within the data (see hex_view_navigation.h). Each
// operation that changes the caret or the selection reports it once, through the one listener.
#pragma once

#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_navigation.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace hexview {

// The caret moves of the keys: a digit left or right, a row or a page (a row less than the rows
// in view) up or down, and Home and End.
enum class CaretMove { kDigitLeft, kDigitRight, kRowUp, kRowDown, kPageUp, kPageDown, kHome, kEnd };

// The selection as every reader sees it (painting, copy, paste, screen readers): the anchor of the
// gesture under way and the selected bytes in order, whichever order the ends were set in. Empty
// when either end is unset.
struct HexSelection {
    uint32_t anchor = kHexUnset;
    uint32_t first = kHexUnset;
    uint32_t last = kHexUnset;
    bool IsEmpty() const { return first == kHexUnset || last == kHexUnset; }
    bool Contains(uint32_t offset) const { return !IsEmpty() && first <= offset && offset <= last; }
    bool operator==(const HexSelection&) const = default;
};

// What one operation changed.
struct HexCursorChange {
    bool caret = false;
    bool selection = false;
};

class HexCursorController {
public:
    using Listener = std::function<void(HexCursorChange)>;

    // `layout` is the view's, read at every operation; it must outlive the controller.
    explicit HexCursorController(const HexLayout& layout) : m_layout(layout) {}
    // Called after every operation that changed the caret or the selection.
    void SetListener(Listener listener) { m_listener = std::move(listener); }

    // The caret, the anchor and the selection's ends as stored.
    const HexCursor& State() const { return m_cursor; }
    CaretStop Caret() const { return m_cursor.caret; }
    bool HasSelection() const { return m_cursor.HasSelection(); }
    // The selection in order; the stored ends stay as they were set.
    HexSelection Selection() const;
    // A gesture is under way: a press or Shift set the anchor.
    bool HasAnchor() const { return m_cursor.anchor != kHexUnset; }

    // New data of `dataSize` bytes: no selection, no gesture, the caret on the first high digit.
    void Bind(uint32_t dataSize);
    // Records the caret as given, within the data or not.
    void PlaceCaret(CaretStop caret);
    // Selects the inclusive range [start, end] in the order given; an end past the data becomes
    // its last byte, kHexUnset leaves an end unset. False, changing nothing, when the pair equals
    // the stored one as passed (before that clamp).
    bool Select(uint32_t start, uint32_t end);
    // Every byte; the caret and the anchor stay. False with no bytes or all of them selected.
    bool SelectAll();
    // Bytes written at [first, last]: they become the selection (false when they were already)
    // and the caret goes to the low digit of the last.
    bool SelectWritten(uint32_t first, uint32_t last);

    // The pointer, at client points.
    CaretStop HitTest(int32_t x, int32_t y) const;
    // The caret under the point, no selection, a gesture starting at the caret.
    void Press(int32_t x, int32_t y);
    // The caret under the point and the selection from the anchor to it.
    void DragTo(int32_t x, int32_t y);
    // The caret under the point; the highlight, from its first to its last byte, selected when
    // the caret is between them, the caret's byte otherwise. The anchor stays.
    void DoubleClick(int32_t x, int32_t y, std::optional<common::ByteRange> highlight);
    // A context menu asked for at the point: outside the selection the selection is dropped and
    // the caret goes to the high digit under the point; inside, everything stays for Copy. True
    // when a selection was dropped.
    bool MenuClick(int32_t x, int32_t y);

    // The keys. Shift held starts a gesture at the caret unless one is under way.
    void AnchorAtCaret();
    // Moves the caret, clamped to the data. With `extend` the selection runs from the anchor to
    // the new caret; without it the selection and the gesture are dropped. Nothing with no bytes.
    std::optional<CaretStop> Move(CaretMove move, bool extend);
    // The caret on the high digit of `offset`, which must be within the data; the selection and
    // the gesture are dropped, as a caret key without Shift drops them.
    void JumpTo(uint32_t offset);

private:
    CaretStop MoveTarget(CaretMove move) const;
    void StoreSelection(uint32_t start, uint32_t end);
    // The one place a change is reported: compares with the state before the operation.
    void Report(const HexCursor& before);

    const HexLayout& m_layout;
    uint32_t m_dataSize = 0;
    HexCursor m_cursor;
    Listener m_listener;
};

} // namespace hexview
