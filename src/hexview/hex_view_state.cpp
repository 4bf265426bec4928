// State and settings: construction, the operations the host calls to bind data and configure the
// view, and the message map.
#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_clipboard_snapshot.h"
#include "platform/command_ids.h"

#include "platform/clipboard_format.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>
#include <span>

CHexViewCtrl::CHexViewCtrl(QWidget* parent, uint32_t dwStyle)
    : QAbstractScrollArea(parent), m_dwStyle(dwStyle), m_strCopyLabel(QStringLiteral("Copy")),
      m_strPasteLabel(QStringLiteral("Paste")),
      m_colours(MakeHexViewColours(QGuiApplication::palette())) {
    m_cursor.SetListener([this](HexCursorChange change) { CaretOrSelectionChanged(change); });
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
    // The caller may free the bytes as soon as this view is gone, or may have done so already.
    if (m_pClipboardSnapshot != nullptr)
        m_pClipboardSnapshot->Abandon();
}

void CHexViewCtrl::SetData(uint8_t* pData, uint32_t nSize, bool bRepaint) {
    DetachClipboardSnapshot();
    StoreHighlight(kHexUnset, kHexUnset);
    m_pData = pData;
    // A size without bytes behind it would only give scroll range over nothing.
    m_nDataSize = pData != nullptr ? nSize : 0;
    m_cursor.Bind(m_nDataSize);
    ScheduleLayout();
    if (bRepaint)
        Invalidate();
    // With nothing to stand on, the caret would otherwise stay where the old data showed it.
    if (m_pData == nullptr || m_nDataSize == 0)
        DestroyCaretCached();
    ShowCaret();
    HexViewAccessibleUpdate(this, true);
}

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
    if (!m_cursor.Select(nStart, nEnd))
        return;
    const HexCursor& cursor = m_cursor.Cursor();
    if (bMakeVisible && cursor.selStart != kHexUnset && cursor.selEnd != kHexUnset)
        MakeVisible(cursor.selStart, cursor.selEnd, false);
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
