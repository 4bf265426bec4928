// State and settings: construction, and the operations the host calls to bind data and configure
// the view.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_keyboard_controller.h"
#include "hexview/hex_view_pointer_controller.h"
#include "hexview/hex_view_scroll_controller.h"

#include <QGuiApplication>

#include <algorithm>

namespace hexview {

CHexViewCtrl::CHexViewCtrl(QWidget* parent, uint32_t dwStyle)
    : QAbstractScrollArea(parent), m_image(MakeHexViewColours(QGuiApplication::palette())),
      m_pCaret(new platform::CCaret(viewport(), this)),
      m_pPointer(std::make_unique<CHexPointerController>(*this)),
      m_pKeyboard(std::make_unique<CHexKeyboardController>(*this)),
      m_pClipboard(std::make_unique<CHexClipboardController>(*this)),
      m_pScroller(std::make_unique<CHexScrollController>(*this)) {
    m_settings.multiLine = (dwStyle & ES_MULTILINE) != 0;
    m_settings.font = platform::CFontHandle::Stock(platform::ANSI_FIXED_FONT);
    // The one place that hears of every change of the caret or the selection, whatever made it:
    // the pointer, the keys, the clipboard or the host.
    m_cursor.SetListener([this](HexCursorChange change) {
        // The caret is drawn over the image as it is copied out; only the selection is in it.
        if (change.selection)
            m_image.MarkStale();
        HexViewAccessibleUpdate(this);
    });
    connect(&m_model, &CHexByteModel::ContentsChanged, this,
            [this](uint32_t first, uint32_t count) {
                Invalidate();
                HexViewAccessibleUpdate(this, true);
                emit BytesChanged(first, count);
            });
    InstallHexViewAccessibility();

    // The control paints every pixel of its client area itself and has no border of its own.
    setFrameShape(QFrame::NoFrame);
    // Tab reaches the control; of the mouse buttons only the left one takes the focus, in its
    // own handlers (the right one is for the context menu).
    setFocusPolicy(Qt::TabFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Bars appear only when the layout asks for them.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The bound bytes stay the caller's; the controllers go before the widget they point at.
CHexViewCtrl::~CHexViewCtrl() = default;

void CHexViewCtrl::SetData(uint8_t* pData, uint32_t nSize, bool bRepaint) {
    // A copy still reading the bytes in place takes its own before they may change or go.
    m_pClipboard->DetachSnapshot();
    m_highlight = HexRange{};
    m_model.Bind(pData, nSize);
    m_cursor.Bind(m_model.Size());
    // The pass this schedules marks the image stale for the highlight as well.
    ScheduleLayout(bRepaint);
    // With nothing to stand on, the caret would otherwise stay where the old data showed it.
    if (!m_model.HasBytes())
        m_pCaret->Destroy();
    ShowCaret();
    HexViewAccessibleUpdate(this, true);
}

void CHexViewCtrl::SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    // Compared as passed, before clamping: a range cut at the end of the data is not "the same"
    // next time, so asking for it again brings it back into view.
    if (HexRange{nStart, nEnd} == m_highlight)
        return;
    m_highlight = HexRange{ClampToData(nStart, m_model.Size()), ClampToData(nEnd, m_model.Size())};
    m_image.MarkStale();
    if (bMakeVisible && m_highlight.IsSet())
        MakeVisible(m_highlight.start, m_highlight.end, false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    if (!m_cursor.Select(nStart, nEnd))
        return;
    const HexCursor& cursor = m_cursor.State();
    if (bMakeVisible && cursor.selStart != kHexUnset && cursor.selEnd != kHexUnset)
        MakeVisible(cursor.selStart, cursor.selEnd, false);
    if (bRepaint)
        Invalidate();
}

// The widget exists from construction, so the caret is shown at once after each setting that
// moves the cells; with no data bound nothing shows.
void CHexViewCtrl::SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint) {
    if (bAuto == m_settings.autoBytesPerRow && nCount == m_settings.bytesPerRow)
        return;
    m_settings.bytesPerRow = nCount;
    m_settings.autoBytesPerRow = bAuto;
    ScheduleLayout(bRepaint);
    ShowCaret();
}

void CHexViewCtrl::SetShowAddress(bool bShow, bool bRepaint) {
    if (bShow == m_settings.showAddress)
        return;
    m_settings.showAddress = bShow;
    ScheduleLayout(bRepaint);
    ShowCaret();
}

void CHexViewCtrl::SetShowText(bool bShow, bool bRepaint) {
    if (bShow == m_settings.showText)
        return;
    m_settings.showText = bShow;
    ScheduleLayout(bRepaint);
    ShowCaret();
}

void CHexViewCtrl::SetAddressDigits(uint8_t nDigits, bool bRepaint) {
    // No early return for an unchanged value: setting it again also recomputes the layout.
    m_settings.addressDigits = std::min<uint32_t>(nDigits, kMaxAddressDigits);
    ScheduleLayout(bRepaint);
    ShowCaret();
}

void CHexViewCtrl::SetReadOnly(bool bReadOnly, bool bRepaint) {
    m_settings.readOnly = bReadOnly;
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::PrepareContextMenu(QMenu*) {}

void CHexViewCtrl::Invalidate() {
    m_image.MarkStale();
    viewport()->update();
}

} // namespace hexview
