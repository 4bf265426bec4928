// Which images are shown at all, and the display names of machine types.
#pragma once

#include <cstdint>

// Whether the current image is a COFF object of a machine type we know.
bool IsAcceptedCoffImage();

// Display text of a Machine value; "UNKNOW" for values without a name of their own.
const char* MachineName(uint16_t machine);
