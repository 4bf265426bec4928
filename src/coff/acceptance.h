// Which images are shown at all.
#pragma once

#include "coff/image.h"

namespace coff {

// Whether `image` is a COFF object of a machine type we know.
bool IsAcceptedCoffImage(ImageView image);

} // namespace coff
