// Which images are shown at all.
#pragma once

#include "coff/image.h"

// Whether `image` is a COFF object of a machine type we know.
bool IsAcceptedCoffImage(ImageView image);
