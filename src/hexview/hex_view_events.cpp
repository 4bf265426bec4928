// Qt's input events, each handed to the controller that owns that interaction.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_keyboard_controller.h"
#include "hexview/hex_view_pointer_controller.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

void CHexViewCtrl::mousePressEvent(QMouseEvent* event) {
    if (!m_pPointer->Press(*event)) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
}

void CHexViewCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pPointer->Release(*event)) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void CHexViewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt would take the second press for a plain press otherwise.
    if (!m_pPointer->DoubleClick(*event)) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
}

void CHexViewCtrl::mouseMoveEvent(QMouseEvent* event) {
    m_pPointer->Move(*event);
    event->accept();
}

void CHexViewCtrl::timerEvent(QTimerEvent* event) {
    if (!m_pPointer->Timer(*event))
        QAbstractScrollArea::timerEvent(event);
}

void CHexViewCtrl::keyPressEvent(QKeyEvent* event) {
    m_pKeyboard->KeyPress(*event);
}

bool CHexViewCtrl::focusNextPrevChild(bool) {
    return false;
}

void CHexViewCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
        m_pClipboard->ContextMenu(std::nullopt);
    else
        m_pClipboard->ContextMenu(event->globalPos());
}
