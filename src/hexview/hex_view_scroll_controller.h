// Scrolling: the view scrolls vertically by whole rows and horizontally by pixels. The position is
// the view's own (the top line and the x scroll of its layout); the scroll bars only show it and
// report requests, which arrive here as bar actions (a step, a page, a drag of the thumb) and are
// applied to that position, as is the wheel, over the rows or over a bar. Positions are clamped to
// the limits of the view's last layout pass.
#pragma once

#include <QObject>

#include <cstdint>

class QWheelEvent;

namespace hexview {

class HexControllerView;

class HexScrollController : public QObject {
public:
    // Takes over the view's bars: their actions, their wheel and their menu.
    explicit HexScrollController(HexControllerView& view);

    // Each schedules a paint when the position changes, and shows the caret where it now stands.
    void ScrollToLine(uint32_t row);
    void ScrollToX(uint32_t x);
    void ScrollLines(int32_t delta);
    void ScrollPixels(int32_t delta);
    // Scrolls so that the bytes [start, end] come into view (a reversed pair: start).
    void ScrollIntoView(uint32_t start, uint32_t end);
    // Shows the bars the last layout pass calls for (multi-line only), with its range, page and
    // position.
    void UpdateScrollBars();
    // Only the vertical wheel scrolls, by rows; less than a notch scrolls nothing.
    void Wheel(QWheelEvent& event);

protected:
    // A wheel over a bar scrolls as a wheel over the rows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BarAction(bool vertical, int action);

    HexControllerView& m_view;
    bool m_updatingScrollBars = false;
};

} // namespace hexview
