// Scrolling and the caret: the two scroll positions, bringing a range into view, the scroll bars,
// the size, focus, wheel and scroll-bar handlers, and placing the caret over its digit.
#include "hexview/hex_view_ctrl.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// Qt's scroll bars count in int; positions beyond (rows of a multi-gigabyte buffer at one byte
// per row) are still reached by the other ways of scrolling.
int BarValue(uint64_t value) {
    return static_cast<int>(std::min<uint64_t>(value, std::numeric_limits<int>::max()));
}

uint32_t ClampToU32(int64_t value) {
    return static_cast<uint32_t>(
        std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}

constexpr int kWheelDelta = 120; // one notch of a wheel

} // namespace

void CHexViewCtrl::ScrollToLine(uint32_t nRow, bool bRepaint) {
    if (!IsMultiLine())
        return;
    nRow = std::min(nRow, m_layout.maxTopLine);
    verticalScrollBar()->setValue(BarValue(nRow));
    const bool bChanged = nRow != m_layout.topLine;
    m_layout.topLine = nRow;
    if (bChanged) {
        PictureChanged(); // shown by the next paint, whoever asks for it
        if (bRepaint)
            Invalidate();
    }
    ShowCaret();
}

void CHexViewCtrl::ScrollToX(uint32_t nX, bool bRepaint) {
    nX = std::min(nX, static_cast<uint32_t>(std::max(m_layout.maxScrollX, 0)));
    horizontalScrollBar()->setValue(BarValue(nX));
    const bool bChanged = nX != m_layout.scrollX;
    m_layout.scrollX = nX;
    if (bChanged) {
        PictureChanged();
        if (bRepaint) {
            Invalidate();
            ShowCaret();
        }
    }
}

void CHexViewCtrl::ScrollLines(int32_t nDelta, bool bRepaint) {
    ScrollToLine(ClampToU32(int64_t{m_layout.topLine} + nDelta), bRepaint);
}

void CHexViewCtrl::ScrollPixels(int32_t nDelta, bool bRepaint) {
    ScrollToX(ClampToU32(int64_t{m_layout.scrollX} + nDelta), bRepaint);
}

void CHexViewCtrl::MakeVisible(uint32_t nStart, uint32_t nEnd, bool bRepaint) {
    // The scrolls below pass no repaint flag: at most one invalidation, at the end.
    if (const auto row = MakeVisibleTopLine(m_layout, nStart, nEnd))
        ScrollToLine(*row, false);
    if (const auto x = MakeVisibleScrollX(m_layout, nStart, nEnd))
        ScrollToX(ClampToU32(*x), false);
    if (bRepaint)
        Invalidate();
}

void CHexViewCtrl::UpdateScrollBars() {
    if (!IsMultiLine())
        return;
    // Showing or hiding a bar resizes the client area, and the resize runs the layout and comes
    // back here. The outer call finishes with the new layout; the pass posted its own update too.
    if (m_bUpdatingScrollBars)
        return;
    m_bUpdatingScrollBars = true;

    QScrollBar* vertical = verticalScrollBar();
    if (m_layout.maxTopLine > 0) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        vertical->setEnabled(true);
        // Qt's range excludes the page: maximum = m_layout.maxTopLine + page - 1 - page + 1.
        vertical->setRange(0, BarValue(m_layout.maxTopLine));
        vertical->setPageStep(BarValue(m_layout.fullRows));
        vertical->setSingleStep(1);
        vertical->setValue(BarValue(std::min(m_layout.topLine, m_layout.maxTopLine)));
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QScrollBar* horizontal = horizontalScrollBar();
    if (m_layout.maxScrollX > 0) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        horizontal->setEnabled(true);
        horizontal->setRange(0, m_layout.maxScrollX);
        horizontal->setPageStep(m_layout.rcData.Width());
        horizontal->setSingleStep(std::max(m_layout.charWidth, 1));
        horizontal->setValue(BarValue(
            std::min(m_layout.scrollX, static_cast<uint32_t>(std::max(m_layout.maxScrollX, 0)))));
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_bUpdatingScrollBars = false;
}

void CHexViewCtrl::ScrollBarAction(bool bVertical, int action) {
    QScrollBar* bar = bVertical ? verticalScrollBar() : horizontalScrollBar();
    if (m_model.Data() != nullptr) {
        // A page is the rows wholly in view, or the width of the data rectangle.
        const int32_t line = bVertical ? 1 : m_layout.charWidth;
        const int32_t page =
            bVertical ? static_cast<int32_t>(std::min<uint32_t>(m_layout.fullRows, INT32_MAX))
                      : m_layout.rcData.Width();
        auto scrollBy = [&](int32_t delta) {
            if (bVertical)
                ScrollLines(delta, true);
            else
                ScrollPixels(delta, true);
        };
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            scrollBy(-line);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            scrollBy(line);
            break;
        case QAbstractSlider::SliderPageStepSub:
            scrollBy(-page);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            scrollBy(page);
            break;
        case QAbstractSlider::SliderMove: {
            // The position being dragged to, which the bar holds while the thumb moves; the whole
            // position, as a 16-bit one would wrap on rows wider than 65,535 pixels.
            const auto position = static_cast<uint32_t>(std::max(bar->sliderPosition(), 0));
            if (bVertical)
                ScrollToLine(position, true);
            else
                ScrollToX(position, true);
            break;
        }
        default: // the ends of the bar and the release of the thumb do not scroll
            break;
        }
    }
    // The bar applies its own idea of the new position after this returns; make it ours.
    bar->setSliderPosition(BarValue(bVertical ? m_layout.topLine : m_layout.scrollX));
}

void CHexViewCtrl::PlaceCaret(uint32_t nOffset, bool bHighNibble) {
    m_cursor.PlaceCaret(CaretStop{nOffset, bHighNibble});
    ShowCaret();
}

void CHexViewCtrl::ShowCaret() {
    if (!m_model.HasBytes())
        return;
    EnsureLayout();
    if (!hasFocus()) {
        m_pCaret->Destroy();
        return;
    }
    const CaretStop stop = m_cursor.Cursor().caret;
    const auto box = ComputeCaretBox(m_layout, stop.offset, stop.highNibble);
    if (!box) {
        m_pCaret->Destroy();
        return;
    }
    // The caret is made again only when its size changes.
    m_pCaret->SetShape(box->width, box->height);
    m_pCaret->SetPos(QPoint(box->x, box->y));
    m_pCaret->Show();
}

void CHexViewCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    CalculateLayout();
    ShowCaret();
    UpdateScrollBars();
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
    PictureChanged();
    // A popup (the context menu) takes the keyboard while it is open, but the focus stays with
    // this control, and so does its caret; the focus-in that follows the popup places it again.
    if (event->reason() != Qt::PopupFocusReason) {
        m_pCaret->Destroy();
        Invalidate();
    }
    QAbstractScrollArea::focusOutEvent(event);
}

bool CHexViewCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CHexViewCtrl::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel scrolls, by rows: a notch away from the user (+120) scrolls one row
    // up, and less than a notch scrolls nothing. A sideways wheel does nothing.
    const int delta = event->angleDelta().y();
    if (delta != 0)
        ScrollLines(delta / -kWheelDelta, true);
    event->accept();
}
