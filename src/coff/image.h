// The one loaded file, held whole in memory, and the bounds-checked access to it.
#pragma once

#include <cstdint>
#include <cstring>

// The whole file, or null when nothing is loaded. Only the release path frees it.
extern uint8_t* g_pImage;
// Number of bytes in g_pImage; 0 when nothing is loaded.
extern uint32_t g_nImageSize;

// Little-endian field loads from bytes already returned by ImageView::Bytes.
inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The bytes a reader works on: the loaded file, or any buffer a test or a fuzz input holds. It
// borrows the bytes; whoever made it keeps them alive while it is in use.
struct ImageView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    // The one gate for reading the image: the address of `length` bytes at `offset` when they lie
    // wholly within the image, else null. The check is done on 64-bit integers before any pointer
    // is formed, so no offset or length can wrap around.
    const uint8_t* Bytes(uint64_t offset, uint64_t length) const {
        if (data == nullptr || offset > size || length > size - offset)
            return nullptr;
        return data + offset;
    }
    bool Contains(uint64_t offset, uint64_t length) const {
        return Bytes(offset, length) != nullptr;
    }
    // Reads a field; false (and `out` untouched) when it does not lie within the image.
    bool ReadU32(uint64_t offset, uint32_t& out) const {
        const uint8_t* p = Bytes(offset, 4);
        if (p == nullptr)
            return false;
        out = LoadU32(p);
        return true;
    }
};

// The loaded file as a view; empty when nothing is loaded.
inline ImageView CurrentImage() {
    return {g_pImage, g_nImageSize};
}

// Frees the buffer and leaves no image. Callers that show the image must have let go of it first.
void FreeImage();

enum class ImageReadResult {
    Read,        // the image holds the bytes read from the file (possibly not a COFF object)
    CannotOpen,  // missing, no permission, or a read error (errno tells which)
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // 4 GiB or more: the size does not fit the 32-bit image size
    OutOfMemory, // the buffer could not be allocated
};

// Frees any current image, then reads the regular file at `path` whole into a new one (large files
// into memory the system may back with huge pages). Never blocks on FIFOs or devices. If the file
// turns out shorter than its reported size, the image is the bytes actually read. On any failure no
// image is left.
ImageReadResult ReadImageFromPath(const char* path);
