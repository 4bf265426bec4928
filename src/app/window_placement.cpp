#include "app/window_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

// The share of the available area the frame may take, in tenths, each way.
constexpr int kMaxTenths = 9;

} // namespace

QRect FirstWindowFrame(QSize preferredClient, QMargins frame, QRect available) {
    const QSize margins(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize limit(available.width() * kMaxTenths / 10, available.height() * kMaxTenths / 10);
    const QSize size = (preferredClient + margins).boundedTo(limit);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    return placed;
}

void PlaceFirstWindow(QWidget& window, QSize preferredClient) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        window.resize(preferredClient);
        return;
    }
    // Before the window is shown its frame is not known yet on most platforms (it counts as
    // none); the tenth of the screen left over is where it goes.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QRect placed = FirstWindowFrame(preferredClient, frame, screen->availableGeometry());
    window.resize(placed.size().shrunkBy(frame).expandedTo(QSize(1, 1)));
    window.move(placed.topLeft());
}

} // namespace app
