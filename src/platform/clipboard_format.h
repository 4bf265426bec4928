// Named clipboard formats: each name gets one id for the life of the process, the same for every
// caller, as the platform's registered clipboard formats do. Ids start at 0xC000 and fit in 16
// bits.
#pragma once

#include <cstdint>
#include <string_view>

// The id of the format `name`, registering it on first use; 0 when all ids are taken.
uint32_t RegisterClipboardFormat(std::string_view name);
