// Where the first window opens: at its preferred size as far as that fits, never past 90% of the
// screen's available area in either direction with the frame and the title bar counted, and
// centred there. At a high scale factor the preferred size alone would run off the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// The frame rectangle for a window whose client area would like `preferredClient`, with a frame
// of `frame` around it, on a screen whose available area is `available` (all in logical pixels).
QRect FirstWindowFrame(QSize preferredClient, QMargins frame, QRect available);

// Sizes and moves `window` (not shown yet, or shown) accordingly on its screen.
void PlaceFirstWindow(QWidget& window, QSize preferredClient);

} // namespace app
