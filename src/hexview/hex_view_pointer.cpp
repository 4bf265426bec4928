// Pointer input: the caret goes where the user clicks, a drag with the left button selects, a
// double-click selects the framed range or one byte, and a drag held above or below the rows
// scrolls by itself. The grab that Qt gives a widget while a button is down stands in for mouse
// capture; the control tracks whether it holds it.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_navigation.h"
#include "platform/drag_box.h"
#include "platform/key_state.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>

void CHexViewCtrl::EnsureLayout() {
    // The hit test divides by the cell size, which only a layout pass sets.
    if (m_bRecalcLayout)
        CalculateLayout();
}

void CHexViewCtrl::SetCapture() {
    m_bHasCapture = true;
    // Qt keeps no record of who should have the pointer once the button is down, so the ways of
    // losing it are watched instead: the focus leaving for another widget or window.
    if (!m_bWatchingFocus) {
        m_bWatchingFocus = true;
        connect(qApp, &QApplication::focusChanged, this, &CHexViewCtrl::OnApplicationFocusChanged);
    }
}

void CHexViewCtrl::ReleaseCapture() {
    m_bHasCapture = false;
}

void CHexViewCtrl::OnCaptureChanged(QWidget*) {
    m_bHasCapture = false;
    // Nobody would end the steps otherwise: the button-up goes to whoever has the pointer now.
    StopAutoScroll();
}

void CHexViewCtrl::OnApplicationFocusChanged(QWidget*, QWidget* pNow) {
    if (m_bHasCapture && pNow != this)
        OnCaptureChanged(pNow);
}

void CHexViewCtrl::OnLButtonDown(unsigned, QPoint point) {
    setFocus(Qt::MouseFocusReason);
    if (m_pData == nullptr)
        return;
    EnsureLayout();
    m_cursor.Press(point.x(), point.y());
    ShowCaret();

    const QSize box = GetDragBoxSize();
    m_rcDragStart = DragStartBox(point.x(), point.y(), box.width(), box.height());

    // The next paint draws afresh whether or not a selection was dropped; the button-up brings
    // one at the latest.
    PictureChanged();
    SetCapture();
}

void CHexViewCtrl::OnMouseMove(unsigned nFlags, QPoint point) {
    if (m_pData == nullptr || (nFlags & MK_LBUTTON) == 0 || !m_cursor.HasAnchor())
        return;
    // Jitter right after a click neither selects nor scrolls.
    if (PtInRect(m_rcDragStart, point.x(), point.y()))
        return;
    m_rcDragStart = CRect{-1, -1, -1, -1};

    EnsureLayout();
    if (!PtInRect(m_layout.rcData, point.x(), point.y()) && IsMultiLine()) {
        if (point.y() < m_layout.rcData.top)
            StartAutoScroll(point, -1, AutoScrollDelay(int64_t{m_layout.rcData.top} - point.y()));
        else if (point.y() > m_layout.rcData.bottom)
            StartAutoScroll(point, +1,
                            AutoScrollDelay(int64_t{point.y()} - m_layout.rcData.bottom));
        // Beside the rows, or on the bottom edge itself, a running auto-scroll keeps running.
        m_ptAutoScroll = point;
    } else {
        StopAutoScroll();
    }

    m_cursor.DragTo(point.x(), point.y());
    ShowCaret();
    Invalidate();
}

void CHexViewCtrl::OnLButtonUp(unsigned, QPoint) {
    if (HasCapture())
        ReleaseCapture();
    StopAutoScroll();
    Invalidate();
}

void CHexViewCtrl::OnLButtonDblClk(unsigned, QPoint point) {
    // The first click of the pair already placed the caret and the anchor; the anchor stays.
    setFocus(Qt::MouseFocusReason);
    if (m_pData == nullptr)
        return;
    EnsureLayout();
    m_cursor.DoubleClick(point.x(), point.y(), m_nHighlightStart, m_nHighlightEnd);
    ShowCaret();
    Invalidate();
}

void CHexViewCtrl::StartAutoScroll(QPoint point, int32_t nStep, uint16_t nDelay) {
    if (m_pData == nullptr || m_nDataSize == 0)
        return;
    m_ptAutoScroll = point;
    m_nAutoScrollStep = nStep;
    m_nAutoScrollDelay = nDelay;
    // Already running: the countdown under way is kept, the new pace applies from the next step.
    if (!m_bAutoScrollActive && IsMultiLine()) {
        m_bAutoScrollActive = true;
        m_nAutoScrollCountdown = nDelay;
        m_autoScrollTimer.start(kAutoScrollPeriodMs, Qt::PreciseTimer, this);
    }
}

void CHexViewCtrl::StopAutoScroll() {
    if (!m_bAutoScrollActive)
        return;
    m_bAutoScrollActive = false;
    m_autoScrollTimer.stop();
}

void CHexViewCtrl::OnTimer(unsigned nIDEvent) {
    if (m_pData == nullptr || m_nDataSize == 0 || !m_bAutoScrollActive ||
        nIDEvent != kAutoScrollTimerId)
        return;
    // A menu or another widget that took the pointer during the drag will get its button-up.
    QWidget* grabber = QWidget::mouseGrabber();
    QWidget* popup = QApplication::activePopupWidget();
    if ((grabber != nullptr && grabber != this && grabber != viewport()) || popup != nullptr) {
        OnCaptureChanged(grabber != nullptr ? grabber : popup);
        return;
    }
    if (m_nAutoScrollCountdown > 0) {
        --m_nAutoScrollCountdown;
        return;
    }
    m_nAutoScrollCountdown = m_nAutoScrollDelay;
    ScrollLines(m_nAutoScrollStep, false);
    // The point lies above or below the rows, so it hits the first visible row or the one after
    // the last: the selection grows by a row per step.
    EnsureLayout();
    m_cursor.DragTo(m_ptAutoScroll.x(), m_ptAutoScroll.y());
    ShowCaret();
    Invalidate();
}

void CHexViewCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // The right button belongs to the context menu, which arrives as its own event.
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    OnLButtonDown(MouseKeyFlags(event->buttons(), event->modifiers()), event->position().toPoint());
    event->accept();
}

void CHexViewCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    OnLButtonUp(MouseKeyFlags(event->buttons(), event->modifiers()), event->position().toPoint());
    event->accept();
}

void CHexViewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt would take the second press for a plain press otherwise.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    OnLButtonDblClk(MouseKeyFlags(event->buttons(), event->modifiers()),
                    event->position().toPoint());
    event->accept();
}

void CHexViewCtrl::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(MouseKeyFlags(event->buttons(), event->modifiers()), event->position().toPoint());
    event->accept();
}

void CHexViewCtrl::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_autoScrollTimer.timerId()) {
        OnTimer(kAutoScrollTimerId);
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}
