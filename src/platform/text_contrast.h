// Text that stays readable on a background the program fixes, whatever the desktop's palette.
#pragma once

#include <QColor>

namespace platform {

// Black or white, whichever stands out more on `background` (by the ratio of relative
// luminances that readability guidelines use; either gives at least 4.5:1 on any colour).
QColor TextColorOn(const QColor& background);

} // namespace platform
