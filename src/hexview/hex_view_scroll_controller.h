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

class CHexScrollController : public QObject {
public:
    // Takes over the view's bars: their actions, their wheel and their menu.
    explicit CHexScrollController(HexControllerView& view);

    // Each schedules a paint when the position changes, and shows the caret where it now stands.
    void ScrollToLine(uint32_t nRow);
    void ScrollToX(uint32_t nX);
    void ScrollLines(int32_t nDelta);
    void ScrollPixels(int32_t nDelta);
    // Scrolls so that the bytes [nStart, nEnd] come into view (a reversed pair: nStart).
    void ScrollIntoView(uint32_t nStart, uint32_t nEnd);
    // Shows the bars the last layout pass calls for (multi-line only), with its range, page and
    // position.
    void UpdateScrollBars();
    // Only the vertical wheel scrolls, by rows; less than a notch scrolls nothing.
    void Wheel(QWheelEvent& event);

protected:
    // A wheel over a bar scrolls as a wheel over the rows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BarAction(bool bVertical, int action);

    HexControllerView& m_view;
    bool m_bUpdatingScrollBars = false;
};

} // namespace hexview
