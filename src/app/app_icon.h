#pragma once

#include <QIcon>

// The program's resources live in a static library, so they are registered by hand before use.
void InitApplicationResources();

// Icon 128: the application's picture at 16 and 32 pixels.
QIcon ApplicationIcon();

// The 32-pixel picture, as a resource path.
inline constexpr const char* kApplicationIconPath = ":/icons/tarnwick-32.png";
