#include "hexview/hex_view_pointer_controller.h"

#include "hexview/hex_byte_model.h"
#include "hexview/hex_controller_view.h"
#include "hexview/hex_view_cursor.h"
#include "hexview/hex_view_navigation.h"
#include "hexview/hex_view_scroll_controller.h"
#include "hexview/hex_view_settings.h"
#include "platform/drag_box.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>

namespace hexview {

CHexPointerController::~CHexPointerController() {
    QObject::disconnect(m_focusWatch);
}

bool CHexPointerController::MouseEvent(const QMouseEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        return Press(event);
    case QEvent::MouseButtonRelease:
        return Release(event);
    case QEvent::MouseButtonDblClick:
        return DoubleClick(event);
    default:
        DragTo(event.position().toPoint(), event.buttons().testFlag(Qt::LeftButton));
        return true;
    }
}

bool CHexPointerController::Press(const QMouseEvent& event) {
    // The right button belongs to the context menu, which arrives as its own event.
    if (event.button() != Qt::LeftButton)
        return false;
    ButtonDown(event.position().toPoint());
    return true;
}

bool CHexPointerController::Release(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    ButtonUp();
    return true;
}

bool CHexPointerController::DoubleClick(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    // The first click of the pair already placed the caret and the anchor; the anchor stays.
    m_view.Widget().setFocus(Qt::MouseFocusReason);
    if (m_view.Bytes().Data() == nullptr)
        return true;
    m_view.EnsureLayout();
    const QPoint point = event.position().toPoint();
    m_view.CursorState().DoubleClick(point.x(), point.y(), m_view.Highlight());
    m_view.ShowCaret();
    m_view.Invalidate();
    return true;
}

void CHexPointerController::ButtonDown(QPoint point) {
    m_view.Widget().setFocus(Qt::MouseFocusReason);
    if (m_view.Bytes().Data() == nullptr)
        return;
    m_view.EnsureLayout();
    m_view.CursorState().Press(point.x(), point.y());
    m_view.ShowCaret();

    const QSize box = platform::GetDragBoxSize();
    m_rcDragStart = DragStartBox(point.x(), point.y(), box.width(), box.height());

    // The next paint draws afresh whether or not a selection was dropped; the button-up brings
    // one at the latest.
    m_view.MarkImageStale();
    SetCapture();
}

void CHexPointerController::DragTo(QPoint point, bool leftButtonHeld) {
    if (m_view.Bytes().Data() == nullptr || !leftButtonHeld || !m_view.CursorState().HasAnchor())
        return;
    // Jitter right after a click neither selects nor scrolls.
    if (PtInRect(m_rcDragStart, point.x(), point.y()))
        return;
    m_rcDragStart = platform::CRect{-1, -1, -1, -1};

    m_view.EnsureLayout();
    const platform::CRect& rcData = m_view.CurrentLayout().rcData;
    if (!PtInRect(rcData, point.x(), point.y()) && m_view.Settings().multiLine) {
        if (point.y() < rcData.top)
            StartAutoScroll(point, -1, AutoScrollDelay(int64_t{rcData.top} - point.y()));
        else if (point.y() > rcData.bottom)
            StartAutoScroll(point, +1, AutoScrollDelay(int64_t{point.y()} - rcData.bottom));
        // Beside the rows, or on the bottom edge itself, a running auto-scroll keeps running.
        m_ptAutoScroll = point;
    } else {
        StopAutoScroll();
    }

    m_view.CursorState().DragTo(point.x(), point.y());
    m_view.ShowCaret();
    m_view.Invalidate();
}

void CHexPointerController::ButtonUp() {
    m_bHasCapture = false;
    StopAutoScroll();
    m_view.Invalidate();
}

void CHexPointerController::StartAutoScroll(QPoint point, int32_t step, uint16_t delay) {
    if (!m_view.Bytes().HasBytes())
        return;
    m_ptAutoScroll = point;
    m_nAutoScrollStep = step;
    m_nAutoScrollDelay = delay;
    // Already running: the countdown under way is kept, the new pace applies from the next step.
    if (!m_bAutoScrollActive && m_view.Settings().multiLine) {
        m_bAutoScrollActive = true;
        m_nAutoScrollCountdown = delay;
        m_autoScrollTimer.start(kAutoScrollPeriodMs, Qt::PreciseTimer, &m_view.Widget());
    }
}

void CHexPointerController::StopAutoScroll() {
    if (!m_bAutoScrollActive)
        return;
    m_bAutoScrollActive = false;
    m_autoScrollTimer.stop();
}

bool CHexPointerController::Timer(const QTimerEvent& event) {
    if (event.timerId() != m_autoScrollTimer.timerId())
        return false;
    AutoScrollStep();
    return true;
}

void CHexPointerController::AutoScrollStep() {
    if (!m_view.Bytes().HasBytes() || !m_bAutoScrollActive)
        return;
    // A menu or another widget that took the pointer during the drag will get its button-up.
    QWidget* grabber = QWidget::mouseGrabber();
    QWidget* popup = QApplication::activePopupWidget();
    QAbstractScrollArea& area = m_view.Widget();
    if ((grabber != nullptr && grabber != &area && grabber != area.viewport()) ||
        popup != nullptr) {
        CaptureLost();
        return;
    }
    if (m_nAutoScrollCountdown > 0) {
        --m_nAutoScrollCountdown;
        return;
    }
    m_nAutoScrollCountdown = m_nAutoScrollDelay;
    m_view.Scroller().ScrollLines(m_nAutoScrollStep);
    // The point lies above or below the rows, so it hits the first visible row or the one after
    // the last: the selection grows by a row per step.
    m_view.EnsureLayout();
    m_view.CursorState().DragTo(m_ptAutoScroll.x(), m_ptAutoScroll.y());
    m_view.ShowCaret();
    m_view.Invalidate();
}

void CHexPointerController::SetCapture() {
    m_bHasCapture = true;
    // Qt keeps no record of who should have the pointer once the button is down, so the ways of
    // losing it are watched instead: the focus leaving for another widget or window.
    if (!m_focusWatch)
        m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, &m_view.Widget(),
                                        [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void CHexPointerController::FocusChanged(QWidget* now) {
    if (m_bHasCapture && now != &m_view.Widget())
        CaptureLost();
}

void CHexPointerController::CaptureLost() {
    m_bHasCapture = false;
    // Nobody would end the steps otherwise: the button-up goes to whoever has the pointer now.
    StopAutoScroll();
}

} // namespace hexview
