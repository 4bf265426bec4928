#include "platform/caret.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

namespace platform {

CCaret::CCaret(QWidget* surface, QObject* parent) : QObject(parent), m_pSurface(surface) {}

void CCaret::SetShape(int width, int height) {
    if (m_bExists && m_rcCaret.size() == QSize(width, height))
        return;
    if (m_bExists && m_bShown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_bExists = true;
    m_rcCaret = QRect(0, 0, width, height);
    m_bShown = false;
    m_bBlinkOn = true;
}

void CCaret::Destroy() {
    if (!m_bExists)
        return;
    if (m_bShown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_bExists = false;
    m_rcCaret = QRect();
    m_bShown = false;
}

void CCaret::SetPos(QPoint position) {
    if (!m_bExists || m_rcCaret.topLeft() == position)
        return;
    if (m_bShown)
        RepaintCaret();
    m_rcCaret.moveTopLeft(position);
    if (m_bShown)
        RestartBlink();
}

void CCaret::Show() {
    if (!m_bExists || m_bShown)
        return;
    m_bShown = true;
    RestartBlink();
}

void CCaret::Hide() {
    if (!m_bExists || !m_bShown)
        return;
    RepaintCaret();
    m_bShown = false;
    m_blinkTimer.stop();
}

bool CCaret::IsDrawn() const {
    return m_bExists && m_bShown && m_bBlinkOn && !m_rcCaret.isEmpty();
}

void CCaret::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_blinkTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_bExists || !m_bShown) {
        m_blinkTimer.stop();
        return;
    }
    m_bBlinkOn = !m_bBlinkOn;
    RepaintCaret();
}

void CCaret::RepaintCaret() const {
    if (m_pSurface != nullptr && !m_rcCaret.isEmpty())
        m_pSurface->update(m_rcCaret);
}

// A caret that has just moved or appeared is shown at once and blinks from there, so it never
// vanishes while the user is moving it.
void CCaret::RestartBlink() {
    m_bBlinkOn = true;
    RepaintCaret();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (flashTime > 0)
        m_blinkTimer.start(flashTime / 2, this);
    else
        m_blinkTimer.stop();
}

} // namespace platform
