// The view as its interaction controllers (pointer, keys, clipboard and menu, scrolling) see it:
// what they may read and the few changes they may ask for. The view implements it and hands it to
// each controller it makes; nothing else of the view is theirs to touch, so a rule of the view
// (when the image goes stale, when the caret is shown again) stays in the view.
#pragma once

#include "common/byte_range.h"

#include <cstdint>
#include <optional>

class QAbstractScrollArea;
class QMenu;

namespace hexview {

class HexByteModel;
class HexCursorController;
class HexClipboardController;
class HexScrollController;
struct HexLayout;
struct HexViewSettings;

class HexControllerView {
public:
    // The widget itself: its focus, its viewport, its bars and its timers.
    virtual QAbstractScrollArea& Widget() = 0;
    // The bound bytes; only a paste writes to them.
    virtual HexByteModel& Bytes() = 0;
    virtual const HexViewSettings& Settings() const = 0;
    // The caret, the anchor and the selection; the view hears of every change of them.
    virtual HexCursorController& CursorState() = 0;
    // The figures of the last layout pass; EnsureLayout brings them up to date.
    virtual const HexLayout& CurrentLayout() const = 0;
    virtual std::optional<common::ByteRange> Highlight() const = 0;

    // Runs the layout pass if it is due, as a hit test or a key needs its metrics.
    virtual void EnsureLayout() = 0;
    // Moves the scroll position within the layout's limits; nothing is repainted by this.
    virtual void SetTopLine(uint32_t row) = 0;
    virtual void SetScrollX(uint32_t x) = 0;
    // The next paint draws the client image afresh.
    virtual void MarkImageStale() = 0;
    // Marks the image stale and schedules a paint of the whole client area.
    virtual void Invalidate() = 0;
    // Shows the caret over its digit, or removes it without the focus or out of view.
    virtual void ShowCaret() = 0;
    // Scrolls [start, end] into view and schedules a paint.
    virtual void MakeVisible(uint32_t start, uint32_t end) = 0;
    // Moves the focus along the window's chain, past the view.
    virtual void MoveFocusOn(bool next) = 0;
    // Asks for an offset in a dialog and puts the caret there.
    virtual void AskGoToOffset() = 0;
    // The host's hook, with the context menu before it is shown.
    virtual void PrepareContextMenu(QMenu* menu) = 0;
    // Tells the host a paste is about to write; false when the view went meanwhile, and with it
    // the controller that asked.
    virtual bool AnnouncePaste() = 0;

    virtual HexClipboardController& Clipboard() = 0;
    virtual HexScrollController& Scroller() = 0;

protected:
    ~HexControllerView() = default;
};

} // namespace hexview
