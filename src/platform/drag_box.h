// The drag-threshold box: how far the pointer may wander after a button-down before a drag
// begins. It is the platform's start-drag distance, in both directions.
#pragma once

#include <QSize>

namespace platform {

// Width and height of the box, centred on the button-down point.
QSize GetDragBoxSize();

} // namespace platform
