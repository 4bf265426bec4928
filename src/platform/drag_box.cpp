#include "platform/drag_box.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

namespace platform {

QSize GetDragBoxSize() {
    // A box of the start-drag distance: the same number the platform's own drag box is made of
    // where it has one. At least a pixel, so that the button-down point itself lies inside.
    const int distance = std::max(QGuiApplication::styleHints()->startDragDistance(), 1);
    return QSize(distance, distance);
}

} // namespace platform
