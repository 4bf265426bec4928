#include "hexview/hex_view_scroll_controller.h"

#include "hexview/hex_byte_model.h"
#include "hexview/hex_controller_view.h"
#include "hexview/hex_view_geometry.h"
#include "hexview/hex_view_settings.h"

#include <QAbstractScrollArea>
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

HexScrollController::HexScrollController(HexControllerView& view) : m_view(view) {
    QAbstractScrollArea& area = m_view.Widget();
    connect(area.verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(true, action); });
    connect(area.horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { BarAction(false, action); });
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()}) {
        // The bars' own menu would move the thumb without a scroll action, away from the
        // position the view owns.
        bar->setContextMenuPolicy(Qt::NoContextMenu);
        bar->installEventFilter(this);
    }
}

void HexScrollController::ScrollToLine(uint32_t row) {
    if (!m_view.Settings().multiLine)
        return;
    const HexLayout& layout = m_view.CurrentLayout();
    row = std::min(row, layout.maxTopLine);
    m_view.Widget().verticalScrollBar()->setValue(BarValue(row));
    if (row != layout.topLine) {
        m_view.SetTopLine(row);
        m_view.Invalidate();
    }
    m_view.ShowCaret();
}

void HexScrollController::ScrollToX(uint32_t x) {
    const HexLayout& layout = m_view.CurrentLayout();
    x = std::min(x, static_cast<uint32_t>(std::max(layout.maxScrollX, 0)));
    m_view.Widget().horizontalScrollBar()->setValue(BarValue(x));
    if (x != layout.scrollX) {
        m_view.SetScrollX(x);
        m_view.Invalidate();
        m_view.ShowCaret();
    }
}

void HexScrollController::ScrollLines(int32_t delta) {
    ScrollToLine(ClampToU32(int64_t{m_view.CurrentLayout().topLine} + delta));
}

void HexScrollController::ScrollPixels(int32_t delta) {
    ScrollToX(ClampToU32(int64_t{m_view.CurrentLayout().scrollX} + delta));
}

void HexScrollController::ScrollIntoView(uint32_t start, uint32_t end) {
    const HexLayout& layout = m_view.CurrentLayout();
    if (const auto row = MakeVisibleTopLine(layout, start, end))
        ScrollToLine(*row);
    if (const auto x = MakeVisibleScrollX(layout, start, end))
        ScrollToX(ClampToU32(*x));
}

void HexScrollController::UpdateScrollBars() {
    if (!m_view.Settings().multiLine)
        return;
    // Showing or hiding a bar resizes the client area, and the resize runs the layout and comes
    // back here. The outer call finishes with the new layout; the pass posted its own update too.
    if (m_updatingScrollBars)
        return;
    m_updatingScrollBars = true;
    const HexLayout& layout = m_view.CurrentLayout();
    QAbstractScrollArea& area = m_view.Widget();

    QScrollBar* vertical = area.verticalScrollBar();
    if (layout.maxTopLine > 0) {
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        vertical->setEnabled(true);
        // Qt's range excludes the page: maximum = layout.maxTopLine + page - 1 - page + 1.
        vertical->setRange(0, BarValue(layout.maxTopLine));
        vertical->setPageStep(BarValue(layout.fullRows));
        vertical->setSingleStep(1);
        vertical->setValue(BarValue(std::min(layout.topLine, layout.maxTopLine)));
    } else {
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QScrollBar* horizontal = area.horizontalScrollBar();
    if (layout.maxScrollX > 0) {
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        horizontal->setEnabled(true);
        horizontal->setRange(0, layout.maxScrollX);
        horizontal->setPageStep(layout.dataRect.Width());
        horizontal->setSingleStep(std::max(layout.charWidth, 1));
        horizontal->setValue(BarValue(
            std::min(layout.scrollX, static_cast<uint32_t>(std::max(layout.maxScrollX, 0)))));
    } else {
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_updatingScrollBars = false;
}

void HexScrollController::BarAction(bool vertical, int action) {
    QAbstractScrollArea& area = m_view.Widget();
    QScrollBar* bar = vertical ? area.verticalScrollBar() : area.horizontalScrollBar();
    const HexLayout& layout = m_view.CurrentLayout();
    if (m_view.Bytes().Data() != nullptr) {
        // A page is the rows wholly in view, or the width of the data rectangle.
        const int32_t line = vertical ? 1 : layout.charWidth;
        const int32_t page =
            vertical ? static_cast<int32_t>(std::min<uint32_t>(layout.fullRows, INT32_MAX))
                     : layout.dataRect.Width();
        auto scrollBy = [&](int32_t delta) {
            if (vertical)
                ScrollLines(delta);
            else
                ScrollPixels(delta);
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
            if (vertical)
                ScrollToLine(position);
            else
                ScrollToX(position);
            break;
        }
        default: // the ends of the bar and the release of the thumb do not scroll
            break;
        }
    }
    // The bar applies its own idea of the new position after this returns; make it ours.
    bar->setSliderPosition(BarValue(vertical ? layout.topLine : layout.scrollX));
}

void HexScrollController::Wheel(QWheelEvent& event) {
    // A notch away from the user (+120) scrolls one row up. A sideways wheel does nothing.
    const int delta = event.angleDelta().y();
    if (delta != 0)
        ScrollLines(delta / -kWheelDelta);
    event.accept();
}

bool HexScrollController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && (watched == m_view.Widget().verticalScrollBar() ||
                                           watched == m_view.Widget().horizontalScrollBar())) {
        Wheel(static_cast<QWheelEvent&>(*event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hexview
