// Which images are shown at all, and the display names of machine types.
#pragma once

#include "coff/image.h"

#include <cstdint>

// Whether `image` is a COFF object of a machine type we know.
bool IsAcceptedCoffImage(ImageView image);

// Display text of a Machine value; "UNKNOW" for values without a name of their own.
const char* MachineName(uint16_t machine);
