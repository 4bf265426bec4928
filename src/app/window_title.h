// A window's title, shown as it is given. Qt reads "[*]" in a title as the place of the
// "modified" mark and drops it; a title made from a file name must keep every character.
#pragma once

#include <QString>

class QWidget;

namespace app {

// The title text Qt shows as `text`, unchanged.
QString LiteralWindowTitle(const QString& text);

// Makes `text` the title of `window`, literally.
void SetLiteralWindowTitle(QWidget* window, const QString& text);

} // namespace app
