// Qt's events, each handed to the part that owns that interaction.
//
// The viewport's events (paint, size, mouse, wheel) all reach the control through viewportEvent,
// so they are dispatched there in one switch. Input goes by Qt's rule for its own handlers, which
// see none while the control is disabled; what a controller does not take goes on to Qt as
// before. The control's own events (focus, keys, timer, context menu) keep their handlers.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_keyboard_controller.h"
#include "hexview/hex_view_pointer_controller.h"
#include "hexview/hex_view_scroll_controller.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

namespace hexview {

bool CHexViewCtrl::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint: {
        EnsureLayout();
        QPainter painter(viewport());
        if (painter.isActive()) {
            const HexPaintState state{m_layout,       m_settings,        m_model.Data(),
                                      m_model.Size(), m_highlight,       m_cursor.Selection(),
                                      hasFocus(),     viewport()->size()};
            const QRect caret = m_caret->Rect();
            m_image.Paint(painter, static_cast<QPaintEvent*>(event)->rect(), state,
                          m_caret->IsDrawn() ? &caret : nullptr);
        }
        return true;
    }
    case QEvent::Resize: {
        const HexLayout before = m_layout;
        ScheduleLayout();
        EnsureLayout();
        if (m_settings.multiLine && m_model.HasBytes())
            m_scroller->ScrollToLine(TopLineAfterResize(before, m_layout, m_cursor.Caret().offset));
        ShowCaret();
        m_scroller->UpdateScrollBars();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (isEnabled() && m_pointer->MouseEvent(static_cast<const QMouseEvent&>(*event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Wheel:
        if (isEnabled()) {
            m_scroller->Wheel(static_cast<QWheelEvent&>(*event));
            return true;
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CHexViewCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_model.Data() != nullptr) {
        ShowCaret();
        Invalidate(); // the selection changes to the focus colours
    }
}

void CHexViewCtrl::focusOutEvent(QFocusEvent* event) {
    // Whatever takes the focus, the selection no longer shows in the focus colours.
    m_image.MarkStale();
    // A popup (the context menu) takes the keyboard while it is open, but the focus stays with
    // this control, and so does its caret; the focus-in that follows the popup places it again.
    if (event->reason() != Qt::PopupFocusReason) {
        m_caret->Destroy();
        Invalidate();
    }
    QAbstractScrollArea::focusOutEvent(event);
}

void CHexViewCtrl::timerEvent(QTimerEvent* event) {
    if (!m_pointer->Timer(*event))
        QAbstractScrollArea::timerEvent(event);
}

void CHexViewCtrl::keyPressEvent(QKeyEvent* event) {
    m_keyboard->KeyPress(*event);
}

bool CHexViewCtrl::focusNextPrevChild(bool) {
    return false;
}

void CHexViewCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        m_clipboard->ContextMenu(std::nullopt);
    else
        m_clipboard->ContextMenu(event->globalPos());
}

} // namespace hexview
