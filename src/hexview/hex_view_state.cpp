// State and settings: construction, the operations the host calls to bind data and configure the
// view, and the message map.
#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_ctrl.h"
#include "platform/command_ids.h"

#include "platform/clipboard_format.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <span>

CHexViewCtrl::CHexViewCtrl(QWidget* parent, uint32_t dwStyle)
    : QAbstractScrollArea(parent), m_dwStyle(dwStyle), m_strCopyLabel(QStringLiteral("Copy")),
      m_strPasteLabel(QStringLiteral("Paste")), m_crBackground(210, 210, 210),
      m_crAddressBack(192, 192, 192), m_crAddressText(0, 0, 0), m_crHexBack(192, 192, 192),
      m_crHexText(0, 0, 0), m_crTextBack(192, 192, 192), m_crTextText(0, 0, 0),
      m_crHighlightBack(0, 90, 210), m_crHighlightText(0, 200, 0), m_crHighlightFrame(0, 255, 255) {
    // The system colours are read once: the view keeps the colours it was made with.
    const QPalette palette = QGuiApplication::palette();
    m_crSelText = palette.color(QPalette::Active, QPalette::WindowText);
    m_crSelBack = palette.color(QPalette::Active, QPalette::Button);
    m_crSelTextFocus = palette.color(QPalette::Active, QPalette::HighlightedText);
    m_crSelBackFocus = palette.color(QPalette::Active, QPalette::Highlight);

    m_font = CFontHandle::Stock(ANSI_FIXED_FONT);
    m_nClipboardFormat = RegisterClipboardFormat("BinaryData");
    RegisterWindowClasses();
    InstallHexViewAccessibility();

    // The control paints every pixel of its client area itself and has no border of its own.
    setFrameShape(QFrame::NoFrame);
    // Tab reaches the control; of the mouse buttons only the left one takes the focus, in its
    // own handlers (the right one is for the context menu).
    setFocusPolicy(Qt::TabFocus);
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

CHexViewCtrl::~CHexViewCtrl() {
    // The bound bytes stay the caller's; only the caret, a shared object, must be let go.
    if (m_bCaretCreated)
        DestroyCaretCached();
}

void CHexViewCtrl::SetData(uint8_t* pData, uint32_t nSize, bool bRepaint) {
    m_cursor.anchor = kHexUnset;
    StoreSelection(kHexUnset, kHexUnset);
    StoreHighlight(kHexUnset, kHexUnset);
    m_pData = pData;
    // A size without bytes behind it would only give scroll range over nothing.
    m_nDataSize = pData != nullptr ? nSize : 0;
    ScheduleLayout();
    if (bRepaint)
        Invalidate();
    // With nothing to stand on, the caret would otherwise stay where the old data showed it.
    if (m_pData == nullptr || m_nDataSize == 0)
        DestroyCaretCached();
    PlaceCaret(0, true);
    HexViewAccessibleUpdate(this, true);
}

namespace {

// An end past the data becomes its last byte; with no data that is the unset value itself.
uint32_t ClampToData(uint32_t offset, uint32_t dataSize) {
    return offset != kHexUnset && offset >= dataSize ? dataSize - 1 : offset;
}

} // namespace

void CHexViewCtrl::SetHighlight(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    // Compared as passed, before clamping: a range cut at the end of the data is not "the same"
    // next time, so asking for it again brings it back into view.
    if (nEnd == m_nHighlightEnd && nStart == m_nHighlightStart)
        return;
    nStart = ClampToData(nStart, m_nDataSize);
    nEnd = ClampToData(nEnd, m_nDataSize);
    StoreHighlight(nStart, nEnd);
    if (bMakeVisible && nStart != kHexUnset && nEnd != kHexUnset)
        MakeVisible(nStart, nEnd, false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::SetSelection(uint32_t nStart, uint32_t nEnd, bool bMakeVisible, bool bRepaint) {
    if (nEnd == m_cursor.selEnd && nStart == m_cursor.selStart)
        return;
    nStart = ClampToData(nStart, m_nDataSize);
    nEnd = ClampToData(nEnd, m_nDataSize);
    StoreSelection(nStart, nEnd);
    if (bMakeVisible && nStart != kHexUnset && nEnd != kHexUnset)
        MakeVisible(nStart, nEnd, false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::SetBytesPerRow(uint32_t nCount, bool bAuto, bool bRepaint) {
    if (bAuto == m_bAutoBytesPerRow && nCount == m_nBytesPerRowSetting)
        return;
    m_nBytesPerRowSetting = nCount;
    m_bAutoBytesPerRow = bAuto;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetShowAddress(bool bShow, bool bRepaint) {
    if (bShow == m_bShowAddress)
        return;
    m_bShowAddress = bShow;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetShowText(bool bShow, bool bRepaint) {
    if (bShow == m_bShowText)
        return;
    m_bShowText = bShow;
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetAddressDigits(uint8_t nDigits, bool bRepaint) {
    // No early return for an unchanged value: setting it again also recomputes the layout.
    m_nAddressDigits = std::min<uint32_t>(nDigits, kMaxAddressDigits);
    UpdateAfterSettingChange(bRepaint);
}

void CHexViewCtrl::SetReadOnly(bool bReadOnly, bool bRepaint) {
    m_bReadOnly = bReadOnly;
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::PrepareContextMenu(QMenu*) {}

// The widget exists from construction, so the caret is placed at once; with no data bound that
// only records it.
void CHexViewCtrl::UpdateAfterSettingChange(bool bRepaint) {
    ScheduleLayout();
    PlaceCaret(m_cursor.caret.offset, m_cursor.caret.highNibble);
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

void CHexViewCtrl::StoreSelection(uint32_t nStart, uint32_t nEnd) {
    m_cursor.selStart = nStart;
    m_cursor.selEnd = nEnd;
    PictureChanged();
    HexViewAccessibleUpdate(this);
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

bool CHexViewCtrl::event(QEvent* event) {
    static constexpr MessageMapEntry<CHexViewCtrl> kMessageMap[] = {
        {UM_HEXEDIT_SCROLLBARS, &CHexViewCtrl::OnUpdateScrollBars},
        {WM_SETFONT, &CHexViewCtrl::OnSetFont},
        {WM_GETFONT, &CHexViewCtrl::OnGetFont},
        {WM_NCDESTROY, &CHexViewCtrl::OnNcDestroy},
        {WM_COMMAND, &CHexViewCtrl::OnCommandMessage},
    };
    if (DispatchMessage<CHexViewCtrl>(this, event, kMessageMap))
        return true;
    return QAbstractScrollArea::event(event);
}
