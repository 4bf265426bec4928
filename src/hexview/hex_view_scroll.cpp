// Scrolling and the caret: the two scroll positions, bringing a range into view, the scroll bars,
// the size, focus, wheel and scroll-bar handlers, and placing the caret over its digit.
#include "hexview/hex_view_accessible.h"
#include "hexview/hex_view_ctrl.h"

#include "platform/caret.h"
#include "platform/key_state.h"
#include "platform/scroll_codes.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// Qt's scroll bars count in int; positions beyond (rows of a multi-gigabyte buffer at one byte
// per row) are still reached by the other ways of scrolling.
int BarValue(uint64_t value) {
    return static_cast<int>(std::min<uint64_t>(value, std::numeric_limits<int>::max()));
}

uint32_t ClampToU32(int64_t value) {
    return static_cast<uint32_t>(
        std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}

constexpr int kWheelDelta = 120; // one notch of a wheel
constexpr unsigned SIZE_RESTORED = 0;

} // namespace

void CHexViewCtrl::ScrollToLine(uint32_t nRow, bool bRepaint) {
    if (!IsMultiLine())
        return;
    nRow = std::min(nRow, m_layout.maxTopLine);
    verticalScrollBar()->setValue(BarValue(nRow));
    const bool bChanged = nRow != m_layout.topLine;
    m_layout.topLine = nRow;
    if (bChanged) {
        PictureChanged(); // shown by the next paint, whoever asks for it
        if (bRepaint)
            Invalidate();
    }
    ShowCaret();
}

void CHexViewCtrl::ScrollToX(uint32_t nX, bool bRepaint) {
    nX = std::min(nX, static_cast<uint32_t>(std::max(m_layout.maxScrollX, 0)));
    horizontalScrollBar()->setValue(BarValue(nX));
    const bool bChanged = nX != m_layout.scrollX;
    m_layout.scrollX = nX;
    if (bChanged) {
        PictureChanged();
        if (bRepaint) {
            Invalidate();
            ShowCaret();
        }
    }
}

void CHexViewCtrl::ScrollLines(int32_t nDelta, bool bRepaint) {
    ScrollToLine(ClampToU32(int64_t{m_layout.topLine} + nDelta), bRepaint);
}

void CHexViewCtrl::ScrollPixels(int32_t nDelta, bool bRepaint) {
    ScrollToX(ClampToU32(int64_t{m_layout.scrollX} + nDelta), bRepaint);
}

void CHexViewCtrl::MakeVisible(uint32_t nStart, uint32_t nEnd, bool bRepaint) {
    // The scrolls below pass no repaint flag: at most one invalidation, at the end.
    if (const auto row = MakeVisibleTopLine(m_layout, nStart, nEnd))
        ScrollToLine(*row, false);
    if (const auto x = MakeVisibleScrollX(m_layout, nStart, nEnd))
        ScrollToX(ClampToU32(*x), false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::UpdateScrollBars() {
    if (!IsMultiLine())
        return;
    // Showing or hiding a bar resizes the client area, and the resize runs the layout and comes
    // back here. The outer call finishes with the new layout; the pass posted its own update too.
    if (m_bUpdatingScrollBars)
        return;
    m_bUpdatingScrollBars = true;

    QScrollBar* vertical = verticalScrollBar();
    if (m_layout.maxTopLine > 0) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        vertical->setEnabled(true);
        // Qt's range excludes the page: maximum = m_layout.maxTopLine + page - 1 - page + 1.
        vertical->setRange(0, BarValue(m_layout.maxTopLine));
        vertical->setPageStep(BarValue(m_layout.fullRows));
        vertical->setSingleStep(1);
        vertical->setValue(BarValue(std::min(m_layout.topLine, m_layout.maxTopLine)));
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QScrollBar* horizontal = horizontalScrollBar();
    if (m_layout.maxScrollX > 0) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        horizontal->setEnabled(true);
        horizontal->setRange(0, m_layout.maxScrollX);
        horizontal->setPageStep(m_layout.rcData.Width());
        horizontal->setSingleStep(std::max(m_layout.charWidth, 1));
        horizontal->setValue(BarValue(
            std::min(m_layout.scrollX, static_cast<uint32_t>(std::max(m_layout.maxScrollX, 0)))));
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_bUpdatingScrollBars = false;
}

LRESULT CHexViewCtrl::OnUpdateScrollBars(WPARAM, LPARAM) {
    UpdateScrollBars();
    return 0;
}

void CHexViewCtrl::OnSize(unsigned, int, int) {
    CalculateLayout();
    ShowCaret();
    UpdateScrollBars();
}

void CHexViewCtrl::OnSetFocus() {
    if (m_pData != nullptr) {
        ShowCaret();
        Invalidate(); // the selection changes to the focus colours
    }
}

void CHexViewCtrl::OnKillFocus() {
    DestroyCaretCached();
    Invalidate();
}

bool CHexViewCtrl::OnMouseWheel(unsigned, int zDelta, QPoint) {
    // A notch away from the user (+120) scrolls one row up; less than a notch scrolls nothing.
    ScrollLines(zDelta / -kWheelDelta, true);
    return true;
}

void CHexViewCtrl::OnVScroll(unsigned nSBCode, unsigned) {
    if (m_pData == nullptr)
        return;
    const auto page = static_cast<int32_t>(std::min<uint32_t>(m_layout.fullRows, INT32_MAX));
    switch (nSBCode) {
    case SB_LINEUP:
        ScrollLines(-1, true);
        break;
    case SB_LINEDOWN:
        ScrollLines(1, true);
        break;
    case SB_PAGEUP:
        ScrollLines(-page, true);
        break;
    case SB_PAGEDOWN:
        ScrollLines(page, true);
        break;
    case SB_THUMBTRACK:
        // The position being dragged to, which the bar holds while the thumb moves.
        ScrollToLine(static_cast<uint32_t>(std::max(verticalScrollBar()->sliderPosition(), 0)),
                     true);
        break;
    default: // SB_THUMBPOSITION, SB_TOP, SB_BOTTOM, SB_ENDSCROLL
        break;
    }
}

void CHexViewCtrl::OnHScroll(unsigned nSBCode, unsigned nPos) {
    if (m_pData == nullptr)
        return;
    const int32_t width = m_layout.rcData.Width();
    switch (nSBCode) {
    case SB_LINELEFT:
        ScrollPixels(-m_layout.charWidth, true);
        break;
    case SB_LINERIGHT:
        ScrollPixels(m_layout.charWidth, true);
        break;
    case SB_PAGELEFT:
        ScrollPixels(-width, true);
        break;
    case SB_PAGERIGHT:
        ScrollPixels(width, true);
        break;
    case SB_THUMBTRACK:
        // The whole position: a 16-bit one would wrap on rows wider than 65,535 pixels.
        ScrollToX(nPos, true);
        break;
    default:
        break;
    }
}

void CHexViewCtrl::ScrollBarAction(bool bVertical, int action) {
    QScrollBar* bar = bVertical ? verticalScrollBar() : horizontalScrollBar();
    const unsigned code = ScrollCodeFromSliderAction(action);
    const auto position = static_cast<unsigned>(std::max(bar->sliderPosition(), 0));
    if (bVertical)
        OnVScroll(code, position);
    else
        OnHScroll(code, position);
    // The bar applies its own idea of the new position after this returns; make it ours.
    bar->setSliderPosition(BarValue(bVertical ? m_layout.topLine : m_layout.scrollX));
}

void CHexViewCtrl::PlaceCaret(uint32_t nOffset, bool bHighNibble) {
    m_cursor.PlaceCaret(CaretStop{nOffset, bHighNibble});
    ShowCaret();
}

void CHexViewCtrl::ShowCaret() {
    if (m_pData == nullptr || m_nDataSize == 0)
        return;
    if (m_bRecalcLayout)
        CalculateLayout();
    if (!HasFocus()) {
        DestroyCaretCached();
        return;
    }
    const CaretStop stop = m_cursor.Cursor().caret;
    const auto box = ComputeCaretBox(m_layout, stop.offset, stop.highNibble);
    if (!box) {
        DestroyCaretCached();
        return;
    }
    CreateCaretCached(box->height, box->width);
    CCaret& caret = CCaret::Instance();
    caret.SetPos(viewport(), QPoint(box->x, box->y));
    caret.Show(viewport());
}

void CHexViewCtrl::CreateCaretCached(int nHeight, int nWidth) {
    CCaret& caret = CCaret::Instance();
    if (m_bCaretCreated && nHeight == m_nCaretHeight && nWidth == m_nCaretWidth &&
        caret.Owner() == viewport())
        return;
    m_nCaretHeight = nHeight;
    m_nCaretWidth = nWidth;
    m_bCaretCreated = true;
    caret.Create(viewport(), nWidth, nHeight);
}

void CHexViewCtrl::DestroyCaretCached() {
    m_bCaretCreated = false;
    CCaret::Instance().Destroy(viewport());
}

void CHexViewCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    OnSize(SIZE_RESTORED, viewport()->width(), viewport()->height());
}

void CHexViewCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    OnSetFocus();
}

void CHexViewCtrl::focusOutEvent(QFocusEvent* event) {
    // Whatever takes the focus, the selection no longer shows in the focus colours.
    PictureChanged();
    // A popup (the context menu) takes the keyboard while it is open, but the focus stays with
    // this control, and so does its caret; the focus-in that follows the popup places it again.
    if (event->reason() != Qt::PopupFocusReason)
        OnKillFocus();
    QAbstractScrollArea::focusOutEvent(event);
}

bool CHexViewCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CHexViewCtrl::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        // Only the vertical wheel scrolls (by rows); a sideways wheel does nothing.
        event->accept();
        return;
    }
    OnMouseWheel(MouseKeyFlags(event->buttons(), event->modifiers()), delta,
                 event->position().toPoint());
    event->accept();
}
