// The text caret: one per application, like the platform caret our controls were designed around.
// The focused control creates it with a size, moves it and shows it; it blinks at the platform's
// cursor flash rate. The caret draws nothing itself: the owner paints it inverted over its client
// image whenever IsDrawnIn says so, and a blink repaints only the caret's rectangle.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CCaret : public QObject {
public:
    // The application's caret; created on first use and owned by the application object.
    static CCaret& Instance();

    // Gives the caret to `owner` with a new size, taking it from any other owner. It starts
    // hidden at (0, 0).
    void Create(QWidget* owner, int width, int height);
    // Removes the caret if `owner` holds it; does nothing otherwise.
    void Destroy(const QWidget* owner);
    // These act only for the current owner, so a control that lost the caret cannot move another
    // control's caret.
    void SetPos(const QWidget* owner, QPoint position);
    void Show(const QWidget* owner);
    void Hide(const QWidget* owner);

    QWidget* Owner() const { return m_pOwner; }
    // In the owner's coordinates.
    QRect Rect() const { return m_rcCaret; }
    bool IsShown() const { return m_pOwner != nullptr && m_bShown; }
    // Whether `surface` should paint the caret now: it owns it, it is shown and in the visible
    // phase of its blink.
    bool IsDrawnIn(const QWidget* surface) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CCaret(QObject* parent) : QObject(parent) {}
    void RepaintCaret() const;
    void RestartBlink();

    QPointer<QWidget> m_pOwner;
    QRect m_rcCaret;
    bool m_bShown = false;
    bool m_bBlinkOn = true;
    QBasicTimer m_blinkTimer;
};
