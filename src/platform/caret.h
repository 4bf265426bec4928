// A text caret for one widget: the widget that owns it gives it a size, moves it and shows it; it
// blinks at the platform's cursor flash rate. The caret draws nothing itself: its surface paints
// it inverted over its own image whenever IsDrawn says so, and a blink repaints only the caret's
// rectangle.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform {

class Caret : public QObject {
public:
    // `surface` is where the caret is drawn and what a blink repaints; it must outlive the caret
    // or be its parent's child, as the owning widget's viewport is.
    explicit Caret(QWidget* surface, QObject* parent = nullptr);

    // Makes the caret `width` by `height` pixels, hidden at (0, 0); a caret that already has that
    // size is left as it is, where it is.
    void SetShape(int width, int height);
    // Removes the caret; nothing shows until SetShape makes it again.
    void Destroy();
    // These act only on an existing caret.
    void SetPos(QPoint position);
    void Show();
    void Hide();

    bool Exists() const { return m_exists; }
    QWidget* Surface() const { return m_surface; }
    // In the surface's coordinates.
    QRect Rect() const { return m_caretRect; }
    bool IsShown() const { return m_exists && m_shown; }
    // Whether the surface should paint the caret now: it exists, is shown and is in the visible
    // phase of its blink.
    bool IsDrawn() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void RepaintCaret() const;
    void RestartBlink();

    QPointer<QWidget> m_surface;
    QRect m_caretRect;
    bool m_exists = false;
    bool m_shown = false;
    bool m_blinkOn = true;
    QBasicTimer m_blinkTimer;
};

} // namespace platform
