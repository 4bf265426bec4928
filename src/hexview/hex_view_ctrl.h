// CHexViewCtrl: a hex view of a byte buffer that its caller owns. Each row shows an optional
// address column, the hex column and an optional character column; on top of the bytes the
// control keeps a caret, a selection band and a framed highlight that the host uses to point at a
// region. It scrolls vertically by whole rows and horizontally by pixels.
//
// The contract with the host:
// - Bytes: SetData binds a buffer (borrowed, never freed); only a paste writes into it, in place
//   and never past its end. AboutToPaste is emitted just before a paste writes, while the buffer
//   still holds the old bytes; a host that rebinds or unbinds in response abandons the paste.
//   BytesChanged(first, count) is emitted after the write, once the view shows it.
// - Ranges: SetHighlight frames a common::ByteRange (none unframes), cut at the end of the data
//   once, when it is set; Highlight(), the double click and the painter read it as stored.
//   SetSelection selects a range given by inclusive ends in either order;
//   Cursor().State() gives the ends as set, Cursor().Selection() the selection in order, which is
//   what painting, copy, paste and screen readers go by.
// - Settings: bytes per row, the address and character columns, the address digits, read-only
//   and the font (SetFont keeps a fixed-pitch font only). A setter never draws: it schedules a
//   paint, and Qt folds the paints scheduled before the next one into it.
// - Scrolling: Scroller() scrolls by rows and pixels and to a row or an x; MakeVisible brings a
//   range into view.
// - PrepareContextMenu(QMenu*) lets a subclass add to the context menu before it is shown. It
//   sees the edit commands (Copy, Paste); the view's own "Copy as C array" and "Go to offset..."
//   are put in after it returns, after Paste and ahead of whatever the subclass added. Every item
//   is a QAction whose triggered signal runs its command.
// - Ctrl+G asks for an offset and puts the caret there (GoToOffset), as "Go to offset..." does.
//
// Where the rules live: the bytes in hex_byte_model.h; layout and geometry, pure, in
// hex_view_geometry.h; the caret and selection rules in hex_view_cursor.h; the pointer in
// hex_view_pointer_controller.h; the keys in hex_view_keyboard_controller.h; the clipboard, the
// context menu and the edit commands in hex_view_clipboard_controller.h; the scroll position's
// changes, the scroll bars and the wheel in hex_view_scroll_controller.h; drawing in
// hex_view_painter.h, and the off-screen image it draws into in hex_view_client_image.h. The
// widget itself keeps the settings, the layout with the scroll position, and the caret, and hands
// each Qt event to the part that owns that interaction: the viewport's (paint, size, mouse, wheel)
// through viewportEvent, its own (focus, keys, timer, context menu) through their handlers. The
// controllers reach the view only through HexControllerView (hex_controller_view.h), which the
// view implements privately.
// Everything of the hex view lives in namespace hexview.
#pragma once

#include "common/byte_range.h"
#include "hexview/hex_byte_model.h"
#include "hexview/hex_controller_view.h"
#include "hexview/hex_view_client_image.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_navigation.h"
#include "hexview/hex_view_settings.h"
#include "platform/caret.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QMenu;

namespace hexview {

class HexPointerController;
class HexKeyboardController;
class HexClipboardController;
class HexScrollController;

// Style bit: several rows with vertical scrolling and scroll bars. Without it every byte stands
// in one row, there is no vertical scrolling and no scroll bar.
inline constexpr uint32_t ES_MULTILINE = 0x0004;

class CHexViewCtrl : public QAbstractScrollArea, private HexControllerView {
    Q_OBJECT
public:
    explicit CHexViewCtrl(QWidget* parent = nullptr, uint32_t style = ES_MULTILINE);
    ~CHexViewCtrl() override;

    // Binds `data` (an empty span shows no bytes) and drops the selection, the highlight and the
    // drag anchor. The scroll position is kept as far as the new data reaches. The caret goes to
    // the first byte; with no bytes it is removed.
    void SetData(std::span<uint8_t> data);
    // Frames `range`, cut at the end of the data; nothing unframes. A range whose last byte
    // wraps to 0xFFFFFFFF (a count of 0 at byte 0) is kept as given but frames nothing and is
    // never scrolled to. Setting the range that is stored again does nothing at all.
    void SetHighlight(std::optional<common::ByteRange> range, bool makeVisible);
    // Inclusive ends in either order; kHexUnset leaves an end unset, and an end past the data
    // becomes the last byte. Ends are stored in the order given. Setting the same pair again does
    // nothing at all.
    void SetSelection(uint32_t start, uint32_t end, bool makeVisible);
    bool HasSelection() const { return m_cursor.HasSelection(); }
    // `count` bytes per row, or as many as fit the width when `autoBytesPerRow` is set (multi-line
    // only).
    void SetBytesPerRow(uint32_t count, bool autoBytesPerRow);
    void SetShowAddress(bool show);
    void SetShowText(bool show);
    // At least `digits` digits in the address column, at most kMaxAddressDigits.
    void SetAddressDigits(uint8_t digits);
    void SetReadOnly(bool readOnly);
    // Takes `font` when its glyphs share one advance; a proportional font keeps the font the
    // control has (at first the system's fixed font).
    void SetFont(const QFont& font);
    // Scrolls so that the bytes [start, end] come into view; a reversed pair brings start
    // into view.
    void MakeVisible(uint32_t start, uint32_t end) override;
    // Records the caret (a byte and which of its two digits) and shows it there while the
    // control has the focus and the byte is in view.
    void PlaceCaret(uint32_t offset, bool highNibble);
    // Puts the caret on byte `offset`, dropping the selection, and brings it into view; nothing
    // for an offset past the data. What Ctrl+G and "Go to offset..." end in.
    void GoToOffset(uint32_t offset);

    // What the control shows, for its host.
    const HexByteModel& Model() const { return m_model; }
    // The highlight as stored: cut at the end of the data; none when nothing was framed.
    std::optional<common::ByteRange> Highlight() const override { return m_highlight; }
    // The caret, the anchor and the selection.
    const HexCursorController& Cursor() const { return m_cursor; }
    // The settings as set, the font and the style included.
    const HexViewSettings& Settings() const override { return m_settings; }
    // The figures of the last layout pass, in logical pixels, and the scroll position.
    const HexLayout& GetLayout() const { return m_layout; }
    // The caret as it stands on the viewport; a child of the control, like its scroll bars.
    platform::Caret& Caret() const { return *m_caret; }
    // Scrolling by rows and pixels, the scroll bars and the wheel.
    HexScrollController& Scroller() override { return *m_scroller; }

signals:
    void AboutToPaste();
    void BytesChanged(uint32_t first, uint32_t count);

protected:
    // Receives the context menu after its items are in and before it is shown. Does nothing here.
    void PrepareContextMenu(QMenu* menu) override;

    HexPointerController& Pointer() { return *m_pointer; }
    HexClipboardController& Clipboard() override { return *m_clipboard; }

    // Qt's side: each event goes to the part that owns it. The viewport's events (paint, size,
    // mouse, wheel) all arrive here, so they are dispatched in one place.
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are keys to this control: the keyboard controller moves the focus itself.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The control owns the scroll position; the bars only report requests.
    void scrollContentsBy(int, int) override {}

private:
    // What the controllers are given (HexControllerView); the rest of it is public above.
    HexControllerView& Seam() { return *this; }
    QAbstractScrollArea& Widget() override { return *this; }
    HexByteModel& Bytes() override { return m_model; }
    HexCursorController& CursorState() override { return m_cursor; }
    const HexLayout& CurrentLayout() const override { return m_layout; }
    void SetTopLine(uint32_t row) override { m_layout.topLine = row; }
    void SetScrollX(uint32_t x) override { m_layout.scrollX = x; }
    void MarkImageStale() override { m_image.MarkStale(); }
    void MoveFocusOn(bool next) override;
    bool AnnouncePaste() override;

    // Runs the layout pass if it is due, as a hit test or a key needs its metrics: measures the
    // font and the client area, derives the layout, then schedules the bars.
    void EnsureLayout() override;
    // Marks the layout for a pass before it is next used (the pass marks the image stale), and
    // schedules a paint of the whole client area.
    void ScheduleLayout();
    // Schedules a paint of the whole client area.
    void Invalidate() override;
    // Shows the caret over the recorded caret's digit, or removes it while the control has no
    // focus or the digit is out of view.
    void ShowCaret() override;
    // Asks for an offset in a dialog and goes there (hex_view_go_to.cpp).
    void AskGoToOffset() override;

    HexByteModel m_model;
    std::optional<common::ByteRange> m_highlight;
    HexViewSettings m_settings;

    // The last layout pass, and the scroll position within its limits.
    bool m_recalcLayout = true;
    HexLayout m_layout;
    // The caret, the anchor and the selection, over the layout. Every change of them is heard in
    // one place, the listener the constructor sets.
    HexCursorController m_cursor{m_layout};

    // Once the image is marked stale, the next paint draws it afresh, however small the rectangle
    // that paint asks for. Every change of what the image shows marks it: the selection through
    // the cursor's listener, the highlight through SetHighlight and SetData, the bytes through the
    // model's signal, the settings through ScheduleLayout, and the scroll controller, the layout
    // pass and the focus handlers directly.
    HexClientImage m_image;

    // Children of the widget, made in its constructor.
    platform::Caret* m_caret;
    std::unique_ptr<HexPointerController> m_pointer;
    std::unique_ptr<HexKeyboardController> m_keyboard;
    std::unique_ptr<HexClipboardController> m_clipboard;
    std::unique_ptr<HexScrollController> m_scroller;
};

} // namespace hexview
