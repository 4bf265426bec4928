// The image for one fuzz input.
#pragma once

#include "coff/image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Holds a copy of the input for its lifetime. The buffer has exactly the input's size, with no
// slack, so a read one byte past the image lands in the allocator's redzone instead of in spare
// capacity.
class LoadedInput {
public:
    LoadedInput(const uint8_t* data, size_t size)
        : m_bytes(new uint8_t[size == 0 ? 1 : size]), m_size(static_cast<uint32_t>(size)) {
        if (size != 0)
            std::memcpy(m_bytes.get(), data, size);
    }

    coff::ImageView View() const { return {m_bytes.get(), m_size}; }

    // Images are 32-bit sized; longer inputs cannot be loaded at all.
    static bool Fits(size_t size) { return size <= UINT32_MAX; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    uint32_t m_size;
};
