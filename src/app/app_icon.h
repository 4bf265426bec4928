#pragma once

#include <QIcon>

// Icon 128: the application's picture at 16 and 32 pixels.
QIcon ApplicationIcon();
