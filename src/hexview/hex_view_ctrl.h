// CHexViewCtrl: a hex view of a byte buffer that its caller owns. Each row shows an optional
// address column, the hex column and an optional character column; on top of the bytes the
// control keeps a caret, a selection band and a framed highlight that the host uses to point at a
// region. It scrolls vertically by whole rows and horizontally by pixels.
//
// The class is split by concern: state and settings (hex_view_state.cpp), layout
// (hex_view_layout.cpp), painting (hex_view_paint.cpp), scrolling and caret (hex_view_scroll.cpp),
// pointer (hex_view_pointer.cpp), keyboard (hex_view_keyboard.cpp), clipboard and context menu
// (hex_view_clipboard.cpp), window classes and creation (hex_view_window_class.cpp), fonts
// (hex_view_font.cpp). The arithmetic lives in hex_view_geometry.h, hex_view_navigation.h
// and hex_view_clipboard_data.h, the rules of the caret and the selection in hex_view_cursor.h.
// Qt's event handlers only translate and call the On... handlers, so the handlers can be driven by
// real events and by tests alike.
#pragma once

#include "hexview/hex_view_colours.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_glyphs.h"
#include "hexview/hex_view_navigation.h"
#include "platform/font_handle.h"
#include "platform/rect.h"
#include "platform/window_class.h"
#include "platform/window_message.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>

class CHexClipboardSnapshot;
class QMenu;
class QPainter;

// Style bit: several rows with vertical scrolling and scroll bars. Without it every byte stands
// in one row, there is no vertical scrolling and no scroll bar.
inline constexpr uint32_t ES_MULTILINE = 0x0004;

// Posted to itself by every layout pass; brings the scroll bars up to date.
inline constexpr unsigned UM_HEXEDIT_SCROLLBARS = 0x5400;

// The timer that scrolls while a drag is held above or below the rows, and its period.
inline constexpr unsigned kAutoScrollTimerId = 1024;
inline constexpr int kAutoScrollPeriodMs = 5;

class CHexViewCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CHexViewCtrl(QWidget* parent = nullptr, uint32_t dwStyle = ES_MULTILINE);
    ~CHexViewCtrl() override;

    uint32_t GetStyle() const { return m_dwStyle; }
    bool IsMultiLine() const { return (m_dwStyle & ES_MULTILINE) != 0; }

    // Window classes and creation. "CHexViewCtrl" names the window an existing object makes for
    // itself (member mode); every window created by the name "CHexViewCtrl_SC" makes its own
    // object, which deletes itself when the window is destroyed. The first construction in the
    // process registers both.
    static constexpr const char* kClassName = "CHexViewCtrl";
    static constexpr const char* kSelfCreatingClassName = "CHexViewCtrl_SC";
    // Registers the classes not registered yet; raises CResourceException when one cannot be.
    static void RegisterWindowClasses();
    // Gives this object its window: child of `pParentWnd` (WS_CHILD is always added) at `rect`
    // with child id `nID`. False when the class is unknown or makes objects of its own.
    bool Create(const char* lpszClassName, const QString& windowName, uint32_t dwStyle,
                const QRect& rect, QWidget* pParentWnd, int nID);
    bool Create(const QString& windowName, uint32_t dwStyle, const QRect& rect, QWidget* pParentWnd,
                int nID);

    // Settings. Those that change what is shown take a trailing repaint flag; they never draw,
    // they only schedule a paint.

    // Binds `pData` (borrowed, never freed; null or a size of 0 shows no bytes) and drops the
    // selection, the highlight and the drag anchor. The scroll position is kept as far as the new
    // data reaches. The caret goes to the first byte; with no bytes it is removed.
    void SetData(uint8_t* pData, uint32_t nSize, bool bRepaint);
    // Inclusive ranges; kHexUnset leaves an end unset, and an end past the data becomes the last
    // byte. Ends are stored in the order given. Setting the same pair again does nothing at all.
    void SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    void SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint);
    bool HasSelection() const { return m_cursor.HasSelection(); }
    // The selection's ends as stored (kHexUnset when unset) and the caret.
    void GetSelection(uint32_t& nStart, uint32_t& nEnd) const {
        nStart = m_cursor.Cursor().selStart;
        nEnd = m_cursor.Cursor().selEnd;
    }
    CaretStop GetCaret() const { return m_cursor.Cursor().caret; }
    // `nCount` bytes per row, or as many as fit the width when `bAuto` is set (multi-line only).
    void SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint);
    void SetShowAddress(bool bShow, bool bRepaint);
    void SetShowText(bool bShow, bool bRepaint);
    // At least `nDigits` digits in the address column, at most kMaxAddressDigits.
    void SetAddressDigits(uint8_t nDigits, bool bRepaint);
    void SetReadOnly(bool bReadOnly, bool bRepaint);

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

    // What the control shows, for its host: the bound bytes, the framed range and the rows in
    // view as of the last layout pass.
    const uint8_t* GetData() const { return m_pData; }
    uint32_t GetDataSize() const { return m_nDataSize; }
    uint32_t GetHighlightStart() const { return m_nHighlightStart; }
    uint32_t GetHighlightEnd() const { return m_nHighlightEnd; }
    // The figures of the last layout pass, in logical pixels, and the scroll position.
    const HexLayout& GetLayout() const { return m_layout; }
    uint32_t GetTopLine() const { return m_layout.topLine; }
    uint32_t GetVisibleRows() const { return m_layout.visibleRows; }
    uint32_t GetBytesPerRow() const { return m_layout.bytesPerRow; }

protected:
    // Receives the context menu after its items are in and before it is shown. Does nothing here.
    virtual void PrepareContextMenu(QMenu* pMenu);

    // Runs after the window's last message; a self-deleting object deletes itself here.
    void PostNcDestroy();

    // Font messages: the font is the control's own copy of a fixed-pitch font.
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);

    // Pointer input (hex_view_pointer.cpp). The handlers take the mouse-message key flags (only
    // MK_LBUTTON is looked at) and a client point.
    void OnLButtonDown(unsigned nFlags, QPoint point);
    void OnLButtonUp(unsigned nFlags, QPoint point);
    void OnLButtonDblClk(unsigned nFlags, QPoint point);
    void OnMouseMove(unsigned nFlags, QPoint point);
    void OnTimer(unsigned nIDEvent);
    // The mouse grab went to `pNewOwner` (null: to nobody): a drag in progress ends there.
    void OnCaptureChanged(QWidget* pNewOwner);
    void StartAutoScroll(QPoint point, int32_t nStep, uint16_t nDelay);
    void StopAutoScroll();
    // The grab as the control tracks it: taken by a button-down, given back by the button-up.
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bHasCapture; }

    // Keyboard (hex_view_keyboard.cpp). OnKeyDown takes a virtual-key code; the accelerators are
    // taken out before a key reaches it.
    void OnKeyDown(unsigned nChar);
    bool PreTranslateMessage(QKeyEvent* pEvent);
    // Moves the caret and brings it into view; with `bExtend` (Shift held) it selects from the
    // anchor, without it drops the selection and the anchor.
    void MoveCaret(CaretMove move, bool bExtend);

    // Clipboard, context menu and commands (hex_view_clipboard.cpp). `ptScreen` is (-1, -1)
    // when the menu was asked for from the keyboard.
    void OnContextMenu(QWidget* pWnd, QPoint ptScreen);
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    // Runs the command `nID` (ID_EDIT_...); false for a command the control does not know.
    bool OnCommand(unsigned nID);
    // WM_COMMAND sent to the control: the command id in the low word of wParam.
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
    // Sends WM_COMMAND with `nCode` and the control's id to the parent, if there is one.
    void NotifyParent(uint16_t nCode);

    // Runs the layout pass if it is due, as a hit test or a key needs its metrics.
    void EnsureLayout();

    // Message handlers.
    void OnPaint(const QRect& rcUpdate);
    void OnSize(unsigned nType, int cx, int cy);
    void OnSetFocus();
    void OnKillFocus();
    bool OnMouseWheel(unsigned nFlags, int zDelta, QPoint pt);
    void OnVScroll(unsigned nSBCode, unsigned nPos);
    void OnHScroll(unsigned nSBCode, unsigned nPos);
    LRESULT OnUpdateScrollBars(WPARAM wParam, LPARAM lParam);

    // Layout.
    void CalculateLayout();

    // Painting.
    // Draws the client area into the image at `dpr` device pixels per logical pixel.
    void RenderClientImage(qreal dpr);
    // The background wherever no column fills; `clip` is the columns' clip rectangle.
    void PaintBackground(QPainter& dc, const QRect& clip);
    void PaintAddressColumn(QPainter& dc);
    void PaintHexColumn(QPainter& dc);
    void PaintTextColumn(QPainter& dc);

    // Caret shape cache: the caret is re-created only when its size changes.
    void CreateCaretCached(int nHeight, int nWidth);
    void DestroyCaretCached();

    // Schedules a paint of the whole client area.
    void Invalidate();
    bool HasFocus() const { return hasFocus(); }

    // Qt's side.
    bool event(QEvent* event) override;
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
    // Tab and Shift+Tab are keys to this control: OnKeyDown moves the focus itself.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Bound data and ranges.
    uint8_t* m_pData = nullptr;
    uint32_t m_nDataSize = 0;
    uint32_t m_nHighlightStart = kHexUnset;
    uint32_t m_nHighlightEnd = kHexUnset;

    // Settings.
    uint32_t m_dwStyle = ES_MULTILINE;
    uint32_t m_nBytesPerRowSetting = 16;
    bool m_bAutoBytesPerRow = false;
    uint32_t m_nAddressDigits = 8;
    bool m_bShowAddress = false;
    bool m_bShowText = false;
    bool m_bReadOnly = false;
    CFontHandle m_font;
    QString m_strCopyLabel;
    QString m_strPasteLabel;
    uint32_t m_nClipboardFormat = 0;
    bool m_bAutoDelete = false;

    // Fixed at construction.
    const HexViewColours m_colours;

    // The last layout pass, and the scroll position within its limits.
    bool m_bRecalcLayout = true;
    HexLayout m_layout;
    // The caret, the anchor and the selection, over the layout.
    CHexCursorController m_cursor{m_layout};

    // Caret shape cache.
    bool m_bCaretCreated = false;
    int32_t m_nCaretWidth = 0;
    int32_t m_nCaretHeight = 0;

    // Pointer drag and auto-scroll state.
    CRect m_rcDragStart;
    QPoint m_ptAutoScroll;
    int32_t m_nAutoScrollStep = 0;
    uint16_t m_nAutoScrollDelay = 0;
    uint16_t m_nAutoScrollCountdown = 0;
    bool m_bAutoScrollActive = false;
    bool m_bHasCapture = false;
    QBasicTimer m_autoScrollTimer;

    // Once PictureChanged has marked the client image stale, the next paint draws it afresh,
    // however small the rectangle that paint asks for. Every change of what the image shows
    // marks it: the selection through CaretOrSelectionChanged, the highlight through its store,
    // the bound bytes and the settings through ScheduleLayout, and the scroll setters, the layout
    // pass and the focus handlers directly.
    void PictureChanged();
    // The one place that hears of every change of the caret or the selection, whatever made it:
    // the pointer, the keys, the clipboard or the host.
    void CaretOrSelectionChanged(HexCursorChange change);
    // Shows the platform caret over the recorded caret's digit, or removes it while the control
    // has no focus or the digit is out of view.
    void ShowCaret();
    void StoreHighlight(uint32_t nStart, uint32_t nEnd);
    // Marks the layout for a pass before it is next used (the pass marks the image stale).
    void ScheduleLayout();

    // The creation function of "CHexViewCtrl_SC".
    static QWidget* SelfCreate(const CREATESTRUCT& cs);
    void ScrollBarAction(bool bVertical, int action);
    void UpdateAfterSettingChange(bool bRepaint);

    // The client area as last painted. A paint redraws it only when it is stale or the whole area
    // is asked for; a caret blink just copies the caret's rectangle from it again.
    QImage m_imgClient;
    bool m_bClientImageStale = true;
    CHexGlyphs m_glyphs;
    QFont m_cellFont;
    bool m_bUpdatingScrollBars = false;
    // Focus moving away from the control during a drag ends the drag (hex_view_pointer.cpp).
    void OnApplicationFocusChanged(QWidget* pOld, QWidget* pNow);
    bool m_bWatchingFocus = false;

    // The last copy, while the clipboard still holds it (the clipboard deletes it when it takes
    // other data); it reads the bound bytes in place until it is detached (hex_view_clipboard.cpp).
    QPointer<CHexClipboardSnapshot> m_pClipboardSnapshot;
    // Gives the last copy its own bytes: before the bound ones are written or let go.
    void DetachClipboardSnapshot();
};
