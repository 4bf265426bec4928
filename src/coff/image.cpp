#include "coff/image.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

uint8_t* g_pImage = nullptr;
uint32_t g_nImageSize = 0;

namespace {

// The mapping behind g_pImage when it was mapped rather than allocated, and its length.
uint8_t* s_pMapped = nullptr;
size_t s_nMappedLength = 0;

#if defined(__linux__)
// Below this the buffer comes from the allocator: a huge page is 2 MiB, and small files are read
// in no time either way.
constexpr size_t kMappedFromBytes = size_t{4} << 20;

// Reading a file into fresh memory costs a page fault per page, which for a big object takes
// longer than the reading itself; an anonymous mapping the kernel may back with huge pages makes
// that 512 times fewer.
uint8_t* MapBuffer(size_t length) {
    void* address =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
#if defined(MADV_HUGEPAGE)
    ::madvise(address, length, MADV_HUGEPAGE); // only advice: without it the mapping still works
#endif
    s_pMapped = static_cast<uint8_t*>(address);
    s_nMappedLength = length;
    return s_pMapped;
}
#endif

uint8_t* AllocateBuffer(size_t length) {
#if defined(__linux__)
    if (length >= kMappedFromBytes)
        return MapBuffer(length);
#endif
    return new (std::nothrow) uint8_t[length];
}

void FreeBuffer(uint8_t* buffer) {
#if defined(__linux__)
    if (buffer != nullptr && buffer == s_pMapped) {
        ::munmap(s_pMapped, s_nMappedLength);
        s_pMapped = nullptr;
        s_nMappedLength = 0;
        return;
    }
#endif
    delete[] buffer;
}

} // namespace

void FreeImage() {
    FreeBuffer(g_pImage);
    g_pImage = nullptr;
    g_nImageSize = 0;
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to `size` bytes; returns how many arrived, or -1 on a read error.
int64_t ReadFully(int fd, uint8_t* buffer, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break; // the file shrank since it was measured
        done += static_cast<uint32_t>(n);
    }
    return done;
}

} // namespace

ImageReadResult ReadImageFromPath(const char* path) {
    FreeImage();
    if (path == nullptr || *path == '\0')
        return ImageReadResult::CannotOpen;

    // O_NONBLOCK so that opening a FIFO without a writer cannot hang; it is rejected just below.
    FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return ImageReadResult::CannotOpen;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return ImageReadResult::CannotOpen;
    if (!S_ISREG(info.st_mode))
        return ImageReadResult::NotRegular;
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX)
        return ImageReadResult::TooLarge;

    const auto size = static_cast<uint32_t>(info.st_size);
    // One byte at least, so that an empty file still leaves an image (which is then rejected).
    uint8_t* buffer = AllocateBuffer(size == 0 ? 1 : size);
    if (buffer == nullptr)
        return ImageReadResult::OutOfMemory;

    const int64_t read = ReadFully(file.get(), buffer, size);
    if (read < 0) {
        FreeBuffer(buffer);
        return ImageReadResult::CannotOpen;
    }
    g_pImage = buffer;
    g_nImageSize = static_cast<uint32_t>(read);
    return ImageReadResult::Read;
}
