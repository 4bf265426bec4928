#include "hexview/hex_view_scroll_controller.h"

#include "hexview/hex_view_ctrl.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace hexview {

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

CHexScrollController::CHexScrollController(CHexViewCtrl& view) : m_view(view) {
    connect(m_view.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(true, action); });
    connect(m_view.horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(false, action); });
    for (QScrollBar* bar : {m_view.verticalScrollBar(), m_view.horizontalScrollBar()}) {
        // The bars' own menu would move the thumb without a scroll action, away from the
        // position the view owns.
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        bar->installEventFilter(this);
    }
}

void CHexScrollController::ScrollToLine(uint32_t nRow, bool bRepaint) {
    if (!m_view.m_settings.multiLine)
        return;
    HexLayout& layout = m_view.m_layout;
    nRow = std::min(nRow, layout.maxTopLine);
    m_view.verticalScrollBar()->setValue(BarValue(nRow));
    const bool bChanged = nRow != layout.topLine;
    layout.topLine = nRow;
    if (bChanged) {
        m_view.m_image.MarkStale(); // shown by the next paint, whoever asks for it
        if (bRepaint)
            m_view.Invalidate();
    }
    m_view.ShowCaret();
}

void CHexScrollController::ScrollToX(uint32_t nX, bool bRepaint) {
    HexLayout& layout = m_view.m_layout;
    nX = std::min(nX, static_cast<uint32_t>(std::max(layout.maxScrollX, 0)));
    m_view.horizontalScrollBar()->setValue(BarValue(nX));
    const bool bChanged = nX != layout.scrollX;
    layout.scrollX = nX;
    if (bChanged) {
        m_view.m_image.MarkStale();
        if (bRepaint) {
            m_view.Invalidate();
            m_view.ShowCaret();
        }
    }
}

void CHexScrollController::ScrollLines(int32_t nDelta, bool bRepaint) {
    ScrollToLine(ClampToU32(int64_t{m_view.m_layout.topLine} + nDelta), bRepaint);
}

void CHexScrollController::ScrollPixels(int32_t nDelta, bool bRepaint) {
    ScrollToX(ClampToU32(int64_t{m_view.m_layout.scrollX} + nDelta), bRepaint);
}

void CHexScrollController::ScrollIntoView(uint32_t nStart, uint32_t nEnd) {
    const HexLayout& layout = m_view.m_layout;
    if (const auto row = MakeVisibleTopLine(layout, nStart, nEnd))
        ScrollToLine(*row, false);
    if (const auto x = MakeVisibleScrollX(layout, nStart, nEnd))
        ScrollToX(ClampToU32(*x), false);
}

void CHexScrollController::UpdateScrollBars() {
    if (!m_view.m_settings.multiLine)
        return;
    // Showing or hiding a bar resizes the client area, and the resize runs the layout and comes
    // back here. The outer call finishes with the new layout; the pass posted its own update too.
    if (m_bUpdatingScrollBars)
        return;
    m_bUpdatingScrollBars = true;
    const HexLayout& layout = m_view.m_layout;

    QScrollBar* vertical = m_view.verticalScrollBar();
    if (layout.maxTopLine > 0) {
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        vertical->setEnabled(true);
        // Qt's range excludes the page: maximum = layout.maxTopLine + page - 1 - page + 1.
        vertical->setRange(0, BarValue(layout.maxTopLine));
        vertical->setPageStep(BarValue(layout.fullRows));
        vertical->setSingleStep(1);
        vertical->setValue(BarValue(std::min(layout.topLine, layout.maxTopLine)));
    } else {
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QScrollBar* horizontal = m_view.horizontalScrollBar();
    if (layout.maxScrollX > 0) {
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        horizontal->setEnabled(true);
        horizontal->setRange(0, layout.maxScrollX);
        horizontal->setPageStep(layout.rcData.Width());
        horizontal->setSingleStep(std::max(layout.charWidth, 1));
        horizontal->setValue(BarValue(
            std::min(layout.scrollX, static_cast<uint32_t>(std::max(layout.maxScrollX, 0)))));
    } else {
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_bUpdatingScrollBars = false;
}

void CHexScrollController::BarAction(bool bVertical, int action) {
    QScrollBar* bar = bVertical ? m_view.verticalScrollBar() : m_view.horizontalScrollBar();
    const HexLayout& layout = m_view.m_layout;
    if (m_view.m_model.Data() != nullptr) {
        // A page is the rows wholly in view, or the width of the data rectangle.
        const int32_t line = bVertical ? 1 : layout.charWidth;
        const int32_t page =
            bVertical ? static_cast<int32_t>(std::min<uint32_t>(layout.fullRows, INT32_MAX))
                      : layout.rcData.Width();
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
    bar->setSliderPosition(BarValue(bVertical ? layout.topLine : layout.scrollX));
}

void CHexScrollController::Wheel(QWheelEvent& event) {
    // A notch away from the user (+120) scrolls one row up. A sideways wheel does nothing.
    const int delta = event.angleDelta().y();
    if (delta != 0)
        ScrollLines(delta / -kWheelDelta, true);
    event.accept();
}

bool CHexScrollController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == m_view.verticalScrollBar() || watched == m_view.horizontalScrollBar())) {
        Wheel(static_cast<QWheelEvent&>(*event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hexview
