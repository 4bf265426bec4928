#pragma once

#include <QIcon>

#include <array>

namespace app {

// The program's resources live in a static library, so they are registered by hand before use.
void InitApplicationResources();

// The pixel sizes the application icon is drawn at, as the hicolor icon theme names them.
inline constexpr std::array<int, 6> kApplicationIconSizes = {16, 32, 48, 64, 128, 256};

// The application icon (the window's and the About box's), at every size above.
QIcon ApplicationIcon();

// The 32-pixel picture, as a resource path: a dialog template names its icon by one path.
inline constexpr const char* kApplicationIconPath = ":/icons/tarnwick-32.png";

} // namespace app
