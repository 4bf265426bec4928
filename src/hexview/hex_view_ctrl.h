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
// - Ranges: SetHighlight frames a range, SetSelection selects one; both take inclusive ends in
//   either order. Highlight() and Cursor().State() give the ends as set; Cursor().Selection()
//   gives the selection in order, which is what painting, copy, paste and screen readers go by.
// - Settings: bytes per row, the address and character columns, the address digits, read-only
//   and the font (SetFont keeps a copy of a fixed-pitch font only). Setters that change what is
//   shown take a trailing repaint flag; they never draw, they only schedule a paint.
// - Scrolling: Scroller() scrolls by rows and pixels and to a row or an x; MakeVisible brings a
//   range into view.
// - PrepareContextMenu(QMenu*) lets a subclass add to the context menu before it is shown. It
//   sees the edit commands (Copy, Paste); the view's own "Copy as C array" and "Go to offset..."
//   are put in after it returns, after Paste and ahead of whatever the subclass added.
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
// through viewportEvent, its own (focus, keys, timer, context menu) through their handlers.
// Everything of the hex view lives in namespace hexview.
#pragma once

#include "hexview/hex_byte_model.h"
#include "hexview/hex_view_client_image.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_navigation.h"
#include "hexview/hex_view_settings.h"
#include "platform/caret.h"
#include "platform/font_handle.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>

class QMenu;

namespace hexview {

class CHexPointerController;
class CHexKeyboardController;
class CHexClipboardController;
class CHexScrollController;

// Style bit: several rows with vertical scrolling and scroll bars. Without it every byte stands
// in one row, there is no vertical scrolling and no scroll bar.
inline constexpr uint32_t ES_MULTILINE = 0x0004;

class CHexViewCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CHexViewCtrl(QWidget* parent = nullptr, uint32_t dwStyle = ES_MULTILINE);
    ~CHexViewCtrl() override;

    // Binds `pData` (null or a size of 0 shows no bytes) and drops the selection, the highlight
    // and the drag anchor. The scroll position is kept as far as the new data reaches. The caret
    // goes to the first byte; with no bytes it is removed.
    void SetData(uint8_t* pData, uint32_t nSize, bool bRepaint);
    // Inclusive ranges; kHexUnset leaves an end unset, and an end past the data becomes the last
    // byte. Ends are stored in the order given. Setting the same pair again does nothing at all.
    void SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    void SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    bool HasSelection() const { return m_cursor.HasSelection(); }
    // `nCount` bytes per row, or as many as fit the width when `bAuto` is set (multi-line only).
    void SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint);
    void SetShowAddress(bool bShow, bool bRepaint);
    void SetShowText(bool bShow, bool bRepaint);
    // At least `nDigits` digits in the address column, at most kMaxAddressDigits.
    void SetAddressDigits(uint8_t nDigits, bool bRepaint);
    void SetReadOnly(bool bReadOnly, bool bRepaint);
    // Takes a copy of `font` when it is fixed-pitch; a null or proportional font keeps the font
    // the control has (the system's fixed font when it has none).
    void SetFont(const platform::CFontHandle& font, bool bRepaint);
    // Scrolls so that the bytes [nStart, nEnd] come into view; a reversed pair brings nStart
    // into view.
    void MakeVisible(uint32_t nStart, uint32_t nEnd, bool bRepaint);
    // Records the caret (a byte and which of its two digits) and shows it there while the
    // control has the focus and the byte is in view.
    void PlaceCaret(uint32_t nOffset, bool bHighNibble);
    // Puts the caret on byte `offset`, dropping the selection, and brings it into view; nothing
    // for an offset past the data. What Ctrl+G and "Go to offset..." end in.
    void GoToOffset(uint32_t offset);

    // What the control shows, for its host.
    const CHexByteModel& Model() const { return m_model; }
    // The highlight's ends as stored.
    HexRange Highlight() const { return m_highlight; }
    // The caret, the anchor and the selection.
    const CHexCursorController& Cursor() const { return m_cursor; }
    // The settings as set, the font and the style included.
    const HexViewSettings& Settings() const { return m_settings; }
    // The figures of the last layout pass, in logical pixels, and the scroll position.
    const HexLayout& GetLayout() const { return m_layout; }
    // The caret as it stands on the viewport; a child of the control, like its scroll bars.
    platform::CCaret& Caret() const { return *m_pCaret; }
    // Scrolling by rows and pixels, the scroll bars and the wheel.
    CHexScrollController& Scroller() { return *m_pScroller; }

signals:
    void AboutToPaste();
    void BytesChanged(uint32_t first, uint32_t count);

protected:
    // Receives the context menu after its items are in and before it is shown. Does nothing here.
    virtual void PrepareContextMenu(QMenu* pMenu);

    CHexPointerController& Pointer() { return *m_pPointer; }
    CHexClipboardController& Clipboard() { return *m_pClipboard; }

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
    friend class CHexPointerController;
    friend class CHexKeyboardController;
    friend class CHexClipboardController;
    friend class CHexScrollController;

    // Runs the layout pass if it is due, as a hit test or a key needs its metrics: measures the
    // font and the client area, derives the layout, then schedules the bars.
    void EnsureLayout();
    // Marks the layout for a pass before it is next used (the pass marks the image stale), and
    // schedules a paint of the whole client area when `bRepaint` is set.
    void ScheduleLayout(bool bRepaint);
    // Schedules a paint of the whole client area.
    void Invalidate();
    // Shows the caret over the recorded caret's digit, or removes it while the control has no
    // focus or the digit is out of view.
    void ShowCaret();
    // Asks for an offset in a dialog and goes there (hex_view_go_to.cpp).
    void AskGoToOffset();

    CHexByteModel m_model;
    HexRange m_highlight;
    HexViewSettings m_settings;

    // The last layout pass, and the scroll position within its limits.
    bool m_bRecalcLayout = true;
    HexLayout m_layout;
    // The caret, the anchor and the selection, over the layout. Every change of them is heard in
    // one place, the listener the constructor sets.
    CHexCursorController m_cursor{m_layout};

    // Once the image is marked stale, the next paint draws it afresh, however small the rectangle
    // that paint asks for. Every change of what the image shows marks it: the selection through
    // the cursor's listener, the highlight through SetHighlight and SetData, the bytes through the
    // model's signal, the settings through ScheduleLayout, and the scroll controller, the layout
    // pass and the focus handlers directly.
    CHexClientImage m_image;

    // Children of the widget, made in its constructor.
    platform::CCaret* m_pCaret;
    std::unique_ptr<CHexPointerController> m_pPointer;
    std::unique_ptr<CHexKeyboardController> m_pKeyboard;
    std::unique_ptr<CHexClipboardController> m_pClipboard;
    std::unique_ptr<CHexScrollController> m_pScroller;
};

} // namespace hexview
