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
//   either order. GetSelection gives the ends as set; Selection() gives them in order, which is
//   what painting, copy, paste and screen readers go by.
// - Settings: bytes per row, the address and character columns, the address digits, read-only
//   and the font (SetFont keeps a copy of a fixed-pitch font only). Setters that change what is
//   shown take a trailing repaint flag; they never draw, they only schedule a paint.
// - PrepareContextMenu(QMenu*) lets a subclass add to the context menu before it is shown.
//
// Where the rules live: the bytes in hex_byte_model.h; layout and geometry, pure, in
// hex_view_geometry.h; the caret and selection rules in hex_view_cursor.h; the pointer in
// hex_view_pointer_controller.h; the keys in hex_view_keyboard_controller.h; the clipboard, the
// context menu and the edit commands in hex_view_clipboard_controller.h; drawing in
// hex_view_painter.h. The widget itself keeps the settings, the scroll position and the caret,
// paints, and hands each Qt event to the controller that owns that interaction.
#pragma once

#include "hexview/hex_byte_model.h"
#include "hexview/hex_view_colours.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_glyphs.h"
#include "hexview/hex_view_navigation.h"
#include "hexview/hex_view_settings.h"
#include "platform/caret.h"
#include "platform/font_handle.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QMenu;
class CHexPointerController;
class CHexKeyboardController;
class CHexClipboardController;

// Style bit: several rows with vertical scrolling and scroll bars. Without it every byte stands
// in one row, there is no vertical scrolling and no scroll bar.
inline constexpr uint32_t ES_MULTILINE = 0x0004;

class CHexViewCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CHexViewCtrl(QWidget* parent = nullptr, uint32_t dwStyle = ES_MULTILINE);
    ~CHexViewCtrl() override;

    uint32_t GetStyle() const { return m_dwStyle; }
    bool IsMultiLine() const { return (m_dwStyle & ES_MULTILINE) != 0; }

    // Binds `pData` (null or a size of 0 shows no bytes) and drops the selection, the highlight
    // and the drag anchor. The scroll position is kept as far as the new data reaches. The caret
    // goes to the first byte; with no bytes it is removed.
    void SetData(uint8_t* pData, uint32_t nSize, bool bRepaint);
    // Inclusive ranges; kHexUnset leaves an end unset, and an end past the data becomes the last
    // byte. Ends are stored in the order given. Setting the same pair again does nothing at all.
    void SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    void SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    bool HasSelection() const { return m_cursor.HasSelection(); }
    // The selection's ends as stored (kHexUnset when unset).
    void GetSelection(uint32_t& nStart, uint32_t& nEnd) const {
        nStart = m_cursor.Cursor().selStart;
        nEnd = m_cursor.Cursor().selEnd;
    }
    // The selection in order, as everything that acts on it reads it.
    HexSelection Selection() const { return m_cursor.Selection(); }
    CaretStop GetCaret() const { return m_cursor.Cursor().caret; }
    // `nCount` bytes per row, or as many as fit the width when `bAuto` is set (multi-line only).
    void SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint);
    void SetShowAddress(bool bShow, bool bRepaint);
    void SetShowText(bool bShow, bool bRepaint);
    // At least `nDigits` digits in the address column, at most kMaxAddressDigits.
    void SetAddressDigits(uint8_t nDigits, bool bRepaint);
    void SetReadOnly(bool bReadOnly, bool bRepaint);
    bool IsReadOnly() const { return m_settings.readOnly; }
    // Takes a copy of `font` when it is fixed-pitch; a null or proportional font keeps the font
    // the control has (the system's fixed font when it has none).
    void SetFont(const CFontHandle& font, bool bRepaint);
    const CFontHandle& GetFont() const { return m_font; }

    // Scrolling. Positions are clamped to the limits of the last layout pass.
    void ScrollToLine(uint32_t nRow, bool bRepaint);
    void ScrollToX(uint32_t nX, bool bRepaint);
    void ScrollLines(int32_t nDelta, bool bRepaint);
    void ScrollPixels(int32_t nDelta, bool bRepaint);
    // Scrolls so that the bytes [nStart, nEnd] come into view; a reversed pair brings nStart
    // into view.
    void MakeVisible(uint32_t nStart, uint32_t nEnd, bool bRepaint);
    void UpdateScrollBars();

    // Records the caret (a byte and which of its two digits) and shows it there while the
    // control has the focus and the byte is in view.
    void PlaceCaret(uint32_t nOffset, bool bHighNibble);

    // What the control shows, for its host.
    const uint8_t* GetData() const { return m_model.Data(); }
    uint32_t GetDataSize() const { return m_model.Size(); }
    uint32_t GetHighlightStart() const { return m_nHighlightStart; }
    uint32_t GetHighlightEnd() const { return m_nHighlightEnd; }
    // The figures of the last layout pass, in logical pixels, and the scroll position.
    const HexLayout& GetLayout() const { return m_layout; }
    uint32_t GetBytesPerRow() const { return m_layout.bytesPerRow; }
    // The caret as it stands on the viewport.
    const CCaret& Caret() const { return *m_pCaret; }

signals:
    void AboutToPaste();
    void BytesChanged(uint32_t first, uint32_t count);

protected:
    // Receives the context menu after its items are in and before it is shown. Does nothing here.
    virtual void PrepareContextMenu(QMenu* pMenu);

    // The caret itself, for a subclass that draws the view with and without it.
    CCaret& MutableCaret() { return *m_pCaret; }
    CHexPointerController& Pointer() { return *m_pPointer; }
    CHexKeyboardController& Keyboard() { return *m_pKeyboard; }
    CHexClipboardController& Clipboard() { return *m_pClipboard; }

    // Measures the font and the client area and derives the layout; then schedules the bars.
    void CalculateLayout();
    // Draws the client area into the client image at `dpr` device pixels per logical pixel.
    void RenderClientImage(qreal dpr);

    // Qt's side: each event goes to the controller that owns it.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The control owns the scroll position; the bars only report requests.
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are keys to this control: the keyboard controller moves the focus itself.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class CHexPointerController;
    friend class CHexKeyboardController;
    friend class CHexClipboardController;

    // Runs the layout pass if it is due, as a hit test or a key needs its metrics.
    void EnsureLayout();
    // Schedules a paint of the whole client area.
    void Invalidate();
    // Once PictureChanged has marked the client image stale, the next paint draws it afresh,
    // however small the rectangle that paint asks for. Every change of what the image shows
    // marks it: the selection through CaretOrSelectionChanged, the highlight through its store,
    // the bytes through BytesWritten, the settings through ScheduleLayout, and the scroll
    // setters, the layout pass and the focus handlers directly.
    void PictureChanged();
    // The one place that hears of every change of the caret or the selection, whatever made it:
    // the pointer, the keys, the clipboard or the host.
    void CaretOrSelectionChanged(HexCursorChange change);
    void BytesWritten(uint32_t first, uint32_t count);
    // Shows the caret over the recorded caret's digit, or removes it while the control has no
    // focus or the digit is out of view.
    void ShowCaret();
    void StoreHighlight(uint32_t nStart, uint32_t nEnd);
    // Marks the layout for a pass before it is next used (the pass marks the image stale).
    void ScheduleLayout();
    void UpdateAfterSettingChange(bool bRepaint);
    void ScrollBarAction(bool bVertical, int action);

    CHexByteModel m_model;
    uint32_t m_nHighlightStart = kHexUnset;
    uint32_t m_nHighlightEnd = kHexUnset;

    const uint32_t m_dwStyle;
    HexViewSettings m_settings;
    CFontHandle m_font;
    const HexViewColours m_colours;

    // The last layout pass, and the scroll position within its limits.
    bool m_bRecalcLayout = true;
    HexLayout m_layout;
    // The caret, the anchor and the selection, over the layout.
    CHexCursorController m_cursor{m_layout};
    bool m_bUpdatingScrollBars = false;

    // The client area as last painted. A paint redraws it only when it is stale or the whole area
    // is asked for; a caret blink just copies the caret's rectangle from it again.
    QImage m_imgClient;
    bool m_bClientImageStale = true;
    CHexGlyphs m_glyphs;

    // Children of the widget, made in its constructor.
    CCaret* m_pCaret;
    std::unique_ptr<CHexPointerController> m_pPointer;
    std::unique_ptr<CHexKeyboardController> m_pKeyboard;
    std::unique_ptr<CHexClipboardController> m_pClipboard;
};
