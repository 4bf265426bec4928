// A file read whole into memory, and the bounds-checked access to bytes held that way.
#pragma once

#include "coff/endian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace coff {

// Little-endian field loads from bytes already returned by ImageView::Bytes.
inline uint16_t LoadU16(const uint8_t* p) {
    return coff::LoadLittleEndian<uint16_t>(p);
}
inline uint32_t LoadU32(const uint8_t* p) {
    return coff::LoadLittleEndian<uint32_t>(p);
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

// The bytes of one file, owned: from the allocator, or for large files an anonymous mapping the
// system may back with huge pages. Freed when this goes; moving hands the bytes over.
class LoadedImage {
public:
    LoadedImage() = default;
    ~LoadedImage() { Free(); }
    LoadedImage(LoadedImage&& other) noexcept { TakeFrom(other); }
    LoadedImage& operator=(LoadedImage&& other) noexcept;
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;

    // Room for `size` bytes, one at least so that an empty file still leaves an image; an empty
    // LoadedImage when the memory cannot be had.
    static LoadedImage Allocate(uint32_t size);

    bool IsEmpty() const { return m_data == nullptr; }
    // Writable: the hex view pastes into the bytes in place.
    uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }
    ImageView View() const { return {m_data, m_size}; }
    // Keeps only the first `size` bytes as the image (a file that shrank while it was read).
    void Truncate(uint32_t size) {
        if (size < m_size)
            m_size = size;
    }

private:
    void Free();
    void TakeFrom(LoadedImage& other);

    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    // The length of the mapping behind m_data; 0 when the allocator gave the bytes.
    size_t m_mappedLength = 0;
};

enum class ImageReadResult {
    Read,        // the image holds the bytes read from the file (possibly not a COFF object)
    CannotOpen,  // missing, no permission, or a read error (the error says which)
    NotRegular,  // a folder, FIFO, device or socket
    TooLarge,    // 4 GiB or more: the size does not fit the 32-bit image size
    OutOfMemory, // the buffer could not be allocated
};

// How reading a file went. The system's reason is taken at the call that failed, so whoever shows
// it does not depend on what ran in between.
struct ImageReadOutcome {
    ImageReadResult result = ImageReadResult::Read;
    std::error_code error; // for CannotOpen, the system's reason when it gave one
};

// Reads the regular file at `path` whole into a new image and, on success only, hands it to
// `image` (which frees what it held). Never blocks on FIFOs or devices. If the file turns out
// shorter than its reported size, the image is the bytes actually read. Whoever holds an image
// frees it before reading the next, so that two never exist at once.
ImageReadOutcome ReadImageFromPath(const char* path, LoadedImage& image);

} // namespace coff
