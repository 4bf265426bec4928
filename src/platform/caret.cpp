#include "platform/caret.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

CCaret& CCaret::Instance() {
    // Parented to the application so its timer stops while the event loop still exists.
    static QPointer<CCaret> instance;
    if (instance == nullptr)
        instance = new CCaret(QCoreApplication::instance());
    return *instance;
}

void CCaret::Create(QWidget* owner, int width, int height) {
    if (m_pOwner != nullptr && m_bShown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_pOwner = owner;
    m_rcCaret = QRect(0, 0, width, height);
    m_bShown = false;
    m_bBlinkOn = true;
}

void CCaret::Destroy(const QWidget* owner) {
    if (owner == nullptr || m_pOwner != owner)
        return;
    if (m_bShown)
        RepaintCaret();
    m_blinkTimer.stop();
    m_pOwner = nullptr;
    m_rcCaret = QRect();
    m_bShown = false;
}

void CCaret::SetPos(const QWidget* owner, QPoint position) {
    if (owner == nullptr || m_pOwner != owner || m_rcCaret.topLeft() == position)
        return;
    if (m_bShown)
        RepaintCaret();
    m_rcCaret.moveTopLeft(position);
    if (m_bShown)
        RestartBlink();
}

void CCaret::Show(const QWidget* owner) {
    if (owner == nullptr || m_pOwner != owner || m_bShown)
        return;
    m_bShown = true;
    RestartBlink();
}

void CCaret::Hide(const QWidget* owner) {
    if (owner == nullptr || m_pOwner != owner || !m_bShown)
        return;
    RepaintCaret();
    m_bShown = false;
    m_blinkTimer.stop();
}

bool CCaret::IsDrawnIn(const QWidget* surface) const {
    return surface != nullptr && m_pOwner == surface && m_bShown && m_bBlinkOn &&
           !m_rcCaret.isEmpty();
}

void CCaret::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_blinkTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (m_pOwner == nullptr || !m_bShown) {
        m_blinkTimer.stop();
        return;
    }
    m_bBlinkOn = !m_bBlinkOn;
    RepaintCaret();
}

void CCaret::RepaintCaret() const {
    if (m_pOwner != nullptr && !m_rcCaret.isEmpty())
        m_pOwner->update(m_rcCaret);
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
