/*
 * Keeps a caret's rectangle and state flags, and turns changes to a shown caret into updates of
 * the surface. The old rectangle is invalidated before it changes, because RepaintCaret reads
 * m_caretRect as it stands. SetShape has to come first; SetPos and Show then work in either order,
 * and the blink timer runs only while the caret is shown.
 */
#include "platform/caret.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

namespace platform {

Caret::Caret(QWidget* surface, QObject* parent) : QObject(parent), m_surface(surface) {}

void Caret::SetShape(int width, int height) {
    if (m_exists && m_caretRect.size() == QSize(width, height))
        return;
    if (m_exists && m_shown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_exists = true;
    m_caretRect = QRect(0, 0, width, height);
    m_shown = false;
    m_blinkOn = true;
}

void Caret::Destroy() {
    if (!m_exists)
        return;
    if (m_shown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_exists = false;
    m_caretRect = QRect();
    m_shown = false;
}

void Caret::SetPos(QPoint position) {
    if (!m_exists || m_caretRect.topLeft() == position)
        return;
    if (m_shown)
        RepaintCaret();
    m_caretRect.moveTopLeft(position);
    if (m_shown)
        RestartBlink();
}

void Caret::Show() {
    if (!m_exists || m_shown)
        return;
    m_shown = true;
    RestartBlink();
}

void Caret::Hide() {
    if (!m_exists || !m_shown)
        return;
    // update() only schedules the paint, which therefore runs after m_shown is cleared and leaves
    // the caret out.
    RepaintCaret();
    m_shown = false;
    m_blinkTimer.stop();
}

bool Caret::IsDrawn() const {
    return m_exists && m_shown && m_blinkOn && !m_caretRect.isEmpty();
}

void Caret::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_blinkTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_exists || !m_shown) {
        m_blinkTimer.stop();
        return;
    }
    m_blinkOn = !m_blinkOn;
    RepaintCaret();
}

void Caret::RepaintCaret() const {
    if (m_surface != nullptr && !m_caretRect.isEmpty())
        m_surface->update(m_caretRect);
}

// A caret that has just moved or appeared is shown at once and blinks from there, so it never
// vanishes while the user is moving it.
void Caret::RestartBlink() {
    m_blinkOn = true;
    RepaintCaret();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time covers both phases: 1000 ms toggles every 500 ms, while zero or less leaves the
    // caret steadily on.
    if (flashTime > 0)
        m_blinkTimer.start(flashTime / 2, this);
    else
        m_blinkTimer.stop();
}

} // namespace platform
