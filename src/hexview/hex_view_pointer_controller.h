// Pointer input: the caret goes where the user clicks, a drag with the left button selects, a
// double-click selects the framed range or one byte, and a drag held above or below the rows
// scrolls by itself. The grab that Qt gives a widget while a button is down stands in for mouse
// capture; the controller tracks whether the view holds it.
//
// Points are in the view's client (viewport) coordinates. Without bound bytes nothing but the
// focus moves.
#pragma once

#include "platform/rect.h"

#include <QBasicTimer>
#include <QMetaObject>
#include <QPoint>

#include <cstdint>

class QMouseEvent;
class QTimerEvent;
class QWidget;

namespace hexview {

class HexControllerView;

// How often the rows scroll while a drag is held above or below them.
inline constexpr int kAutoScrollPeriodMs = 5;

class HexPointerController {
public:
    explicit HexPointerController(HexControllerView& view) : m_view(view) {}
    ~HexPointerController();
    HexPointerController(const HexPointerController&) = delete;
    HexPointerController& operator=(const HexPointerController&) = delete;

    // The viewport's mouse events (press, release, double-click, move); false for an event that
    // is not the controller's (another button).
    bool MouseEvent(const QMouseEvent& event);
    // True when `event` was the auto-scroll timer's.
    bool Timer(const QTimerEvent& event);

    // The grab as the controller tracks it: taken by a button-down, given back by the button-up.
    bool HasCapture() const { return m_hasCapture; }

private:
    bool Press(const QMouseEvent& event);
    bool Release(const QMouseEvent& event);
    bool DoubleClick(const QMouseEvent& event);
    void ButtonDown(QPoint point);
    void DragTo(QPoint point, bool leftButtonHeld);
    void ButtonUp();
    void AutoScrollStep();
    void StartAutoScroll(QPoint point, int32_t step, uint16_t delay);
    void StopAutoScroll();
    void SetCapture();
    // The grab went to someone else (or to nobody): a drag in progress ends there.
    void CaptureLost();
    void FocusChanged(QWidget* now);

    HexControllerView& m_view;
    platform::CRect m_dragStartRect;
    QPoint m_autoScrollPos;
    int32_t m_autoScrollStep = 0;
    uint16_t m_autoScrollDelay = 0;
    uint16_t m_autoScrollCountdown = 0;
    bool m_autoScrollActive = false;
    bool m_hasCapture = false;
    QBasicTimer m_autoScrollTimer;
    QMetaObject::Connection m_focusWatch;
};

} // namespace hexview
