// State and settings: construction, and the operations the host calls to bind data and configure
// the view.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_keyboard_controller.h"
#include "hexview/hex_view_pointer_controller.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>

CHexViewCtrl::CHexViewCtrl(QWidget* parent, uint32_t dwStyle)
    : QAbstractScrollArea(parent), m_dwStyle(dwStyle),
      m_colours(MakeHexViewColours(QGuiApplication::palette())),
      m_pCaret(new CCaret(viewport(), this)),
      m_pPointer(std::make_unique<CHexPointerController>(*this)),
      m_pKeyboard(std::make_unique<CHexKeyboardController>(*this)),
      m_pClipboard(std::make_unique<CHexClipboardController>(*this)) {
    m_cursor.SetListener([this](HexCursorChange change) { CaretOrSelectionChanged(change); });
    connect(&m_model, &CHexByteModel::ContentsChanged, this, &CHexViewCtrl::BytesWritten);
    m_font = CFontHandle::Stock(ANSI_FIXED_FONT);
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
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { ScrollBarAction(true, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { ScrollBarAction(false, action); });
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        // The bars' own menu would move the thumb without a scroll action, away from the
        // position the control owns; and a wheel over a bar scrolls as a wheel over the rows.
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        bar->installEventFilter(this);
    }
}

// The bound bytes stay the caller's; the controllers go before the widget they point at.
CHexViewCtrl::~CHexViewCtrl() = default;

void CHexViewCtrl::SetData(uint8_t* pData, uint32_t nSize, bool bRepaint) {
    // A copy still reading the bytes in place takes its own before they may change or go.
    m_pClipboard->DetachSnapshot();
    StoreHighlight(kHexUnset, kHexUnset);
    m_model.Bind(pData, nSize);
    m_cursor.Bind(m_model.Size());
    ScheduleLayout();
    if (bRepaint)
        Invalidate();
    // With nothing to stand on, the caret would otherwise stay where the old data showed it.
    if (!m_model.HasBytes())
        m_pCaret->Destroy();
    ShowCaret();
    HexViewAccessibleUpdate(this, true);
}

void CHexViewCtrl::SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    // Compared as passed, before clamping: a range cut at the end of the data is not "the same"
    // next time, so asking for it again brings it back into view.
    if (nEnd == m_nHighlightEnd && nStart == m_nHighlightStart)
        return;
    nStart = ClampToData(nStart, m_model.Size());
    nEnd = ClampToData(nEnd, m_model.Size());
    StoreHighlight(nStart, nEnd);
    if (bMakeVisible && nStart != kHexUnset && nEnd != kHexUnset)
        MakeVisible(nStart, nEnd, false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    if (!m_cursor.Select(nStart, nEnd))
        return;
    const HexCursor& cursor = m_cursor.Cursor();
    if (bMakeVisible && cursor.selStart != kHexUnset && cursor.selEnd != kHexUnset)
        MakeVisible(cursor.selStart, cursor.selEnd, false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint) {
    if (bAuto == m_settings.autoBytesPerRow && nCount == m_settings.bytesPerRow)
        return;
    m_settings.bytesPerRow = nCount;
    m_settings.autoBytesPerRow = bAuto;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetShowAddress(bool bShow, bool bRepaint) {
    if (bShow == m_settings.showAddress)
        return;
    m_settings.showAddress = bShow;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetShowText(bool bShow, bool bRepaint) {
    if (bShow == m_settings.showText)
        return;
    m_settings.showText = bShow;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetAddressDigits(uint8_t nDigits, bool bRepaint) {
    // No early return for an unchanged value: setting it again also recomputes the layout.
    m_settings.addressDigits = std::min<uint32_t>(nDigits, kMaxAddressDigits);
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetReadOnly(bool bReadOnly, bool bRepaint) {
    m_settings.readOnly = bReadOnly;
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::PrepareContextMenu(QMenu*) {}

// The widget exists from construction, so the caret is shown at once; with no data bound nothing
// shows.
void CHexViewCtrl::UpdateAfterSettingChange(bool bRepaint) {
    ScheduleLayout();
    ShowCaret();
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::Invalidate() {
    PictureChanged();
    viewport()->update();
}

void CHexViewCtrl::PictureChanged() {
    m_bClientImageStale = true;
}

void CHexViewCtrl::CaretOrSelectionChanged(HexCursorChange change) {
    // The caret is drawn over the image as it is copied out; only the selection is in it.
    if (change.selection)
        PictureChanged();
    HexViewAccessibleUpdate(this);
}

void CHexViewCtrl::BytesWritten(uint32_t first, uint32_t count) {
    Invalidate();
    HexViewAccessibleUpdate(this, true);
    emit BytesChanged(first, count);
}

void CHexViewCtrl::StoreHighlight(uint32_t nStart, uint32_t nEnd) {
    m_nHighlightStart = nStart;
    m_nHighlightEnd = nEnd;
    PictureChanged();
}

void CHexViewCtrl::ScheduleLayout() {
    m_bRecalcLayout = true;
    PictureChanged();
}

void CHexViewCtrl::EnsureLayout() {
    // The hit test divides by the cell size, which only a layout pass sets.
    if (m_bRecalcLayout)
        CalculateLayout();
}
