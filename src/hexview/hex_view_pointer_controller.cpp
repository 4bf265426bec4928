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

HexPointerController::~HexPointerController() {
    QObject::disconnect(m_focusWatch);
}

bool HexPointerController::MouseEvent(const QMouseEvent& event) {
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

bool HexPointerController::Press(const QMouseEvent& event) {
    // The right button belongs to the context menu, which arrives as its own event.
    if (event.button() != Qt::LeftButton)
        return false;
    ButtonDown(event.position().toPoint());
    return true;
}

bool HexPointerController::Release(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    ButtonUp();
    return true;
}

bool HexPointerController::DoubleClick(const QMouseEvent& event) {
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

void HexPointerController::ButtonDown(QPoint point) {
    m_view.Widget().setFocus(Qt::MouseFocusReason);
    if (m_view.Bytes().Data() == nullptr)
        return;
    m_view.EnsureLayout();
    m_view.CursorState().Press(point.x(), point.y());
    m_view.ShowCaret();

    const QSize box = platform::GetDragBoxSize();
    m_dragStartRect = DragStartBox(point.x(), point.y(), box.width(), box.height());

    // The next paint draws afresh whether or not a selection was dropped; the button-up brings
    // one at the latest.
    m_view.MarkImageStale();
    SetCapture();
}

void HexPointerController::DragTo(QPoint point, bool leftButtonHeld) {
    if (m_view.Bytes().Data() == nullptr || !leftButtonHeld || !m_view.CursorState().HasAnchor())
        return;
    // Jitter right after a click neither selects nor scrolls.
    if (PtInRect(m_dragStartRect, point.x(), point.y()))
        return;
    m_dragStartRect = platform::CRect{-1, -1, -1, -1};

    m_view.EnsureLayout();
    const platform::CRect& dataRect = m_view.CurrentLayout().dataRect;
    if (!PtInRect(dataRect, point.x(), point.y()) && m_view.Settings().multiLine) {
        if (point.y() < dataRect.top)
            StartAutoScroll(point, -1, AutoScrollDelay(int64_t{dataRect.top} - point.y()));
        else if (point.y() > dataRect.bottom)
            StartAutoScroll(point, +1, AutoScrollDelay(int64_t{point.y()} - dataRect.bottom));
        // Beside the rows, or on the bottom edge itself, a running auto-scroll keeps running.
        m_autoScrollPos = point;
    } else {
        StopAutoScroll();
    }

    m_view.CursorState().DragTo(point.x(), point.y());
    m_view.ShowCaret();
    m_view.Invalidate();
}

void HexPointerController::ButtonUp() {
    m_hasCapture = false;
    StopAutoScroll();
    m_view.Invalidate();
}

void HexPointerController::StartAutoScroll(QPoint point, int32_t step, uint16_t delay) {
    if (!m_view.Bytes().HasBytes())
        return;
    m_autoScrollPos = point;
    m_autoScrollStep = step;
    m_autoScrollDelay = delay;
    // Already running: the countdown under way is kept, the new pace applies from the next step.
    if (!m_autoScrollActive && m_view.Settings().multiLine) {
        m_autoScrollActive = true;
        m_autoScrollCountdown = delay;
        m_autoScrollTimer.start(kAutoScrollPeriodMs, Qt::PreciseTimer, &m_view.Widget());
    }
}

void HexPointerController::StopAutoScroll() {
    if (!m_autoScrollActive)
        return;
    m_autoScrollActive = false;
    m_autoScrollTimer.stop();
}

bool HexPointerController::Timer(const QTimerEvent& event) {
    if (event.timerId() != m_autoScrollTimer.timerId())
        return false;
    AutoScrollStep();
    return true;
}

void HexPointerController::AutoScrollStep() {
    if (!m_view.Bytes().HasBytes() || !m_autoScrollActive)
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
    if (m_autoScrollCountdown > 0) {
        --m_autoScrollCountdown;
        return;
    }
    m_autoScrollCountdown = m_autoScrollDelay;
    m_view.Scroller().ScrollLines(m_autoScrollStep);
    // The point lies above or below the rows, so it hits the first visible row or the one after
    // the last: the selection grows by a row per step.
    m_view.EnsureLayout();
    m_view.CursorState().DragTo(m_autoScrollPos.x(), m_autoScrollPos.y());
    m_view.ShowCaret();
    m_view.Invalidate();
}

void HexPointerController::SetCapture() {
    m_hasCapture = true;
    // Qt keeps no record of who should have the pointer once the button is down, so the ways of
    // losing it are watched instead: the focus leaving for another widget or window.
    if (!m_focusWatch)
        m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, &m_view.Widget(),
                                        [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void HexPointerController::FocusChanged(QWidget* now) {
    if (m_hasCapture && now != &m_view.Widget())
        CaptureLost();
}

void HexPointerController::CaptureLost() {
    m_hasCapture = false;
    // Nobody would end the steps otherwise: the button-up goes to whoever has the pointer now.
    StopAutoScroll();
}

} // namespace hexview
