// The image for one fuzz input.
#pragma once

#include "coff/image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Holds a copy of the input as the one loaded image for its lifetime. The buffer has exactly the
// input's size, with no slack, so a read one byte past the image lands in the allocator's
// redzone instead of in spare capacity.
class LoadedInput {
public:
    LoadedInput(const uint8_t* data, size_t size) {
        FreeImage();
        g_pImage = new uint8_t[size];
        if (size != 0)
            std::memcpy(g_pImage, data, size);
        g_nImageSize = static_cast<uint32_t>(size);
    }
    ~LoadedInput() { FreeImage(); }
    LoadedInput(const LoadedInput&) = delete;
    LoadedInput& operator=(const LoadedInput&) = delete;

    // Images are 32-bit sized; longer inputs cannot be loaded at all.
    static bool Fits(size_t size) { return size <= UINT32_MAX; }
};
