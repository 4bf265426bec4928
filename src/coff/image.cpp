#include "coff/image.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace coff {

namespace {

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
    return static_cast<uint8_t*>(address);
}
#endif

} // namespace

LoadedImage& LoadedImage::operator=(LoadedImage&& other) noexcept {
    if (this != &other) {
        Free();
        TakeFrom(other);
    }
    return *this;
}

LoadedImage LoadedImage::Allocate(uint32_t size) {
    const size_t length = size == 0 ? 1 : size;
    LoadedImage image;
#if defined(__linux__)
    if (length >= kMappedFromBytes) {
        image.m_data = MapBuffer(length);
        image.m_mappedLength = image.m_data == nullptr ? 0 : length;
    } else
#endif
        image.m_data = new (std::nothrow) uint8_t[length];
    if (image.m_data != nullptr)
        image.m_size = size;
    return image;
}

void LoadedImage::Free() {
#if defined(__linux__)
    if (m_mappedLength != 0)
        ::munmap(m_data, m_mappedLength);
    else
#endif
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_mappedLength = 0;
}

void LoadedImage::TakeFrom(LoadedImage& other) {
    m_data = other.m_data;
    m_size = other.m_size;
    m_mappedLength = other.m_mappedLength;
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_mappedLength = 0;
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

// A file that could not be opened or read, with the reason the call that just failed left.
ImageReadOutcome CannotOpenForSystemReason() {
    return {ImageReadResult::CannotOpen, std::error_code(errno, std::generic_category())};
}

// Reads up to `size` bytes; returns how many arrived, or -1 on a read error (errno says which).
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

ImageReadOutcome ReadImageFromPath(const char* path, LoadedImage& image) {
    // An empty path names no file, which is what the system would say of it too.
    if (path == nullptr || *path == '\0')
        return {ImageReadResult::CannotOpen,
                std::make_error_code(std::errc::no_such_file_or_directory)};

    // O_NONBLOCK so that opening a FIFO without a writer cannot hang; it is rejected just below.
    FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return CannotOpenForSystemReason();
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return CannotOpenForSystemReason();
    if (!S_ISREG(info.st_mode))
        return {ImageReadResult::NotRegular, {}};
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX)
        return {ImageReadResult::TooLarge, {}};

    LoadedImage read = LoadedImage::Allocate(static_cast<uint32_t>(info.st_size));
    if (read.IsEmpty())
        return {ImageReadResult::OutOfMemory, {}};
    const int64_t count = ReadFully(file.get(), read.Data(), read.Size());
    if (count < 0)
        return CannotOpenForSystemReason();
    read.Truncate(static_cast<uint32_t>(count));
    image = std::move(read);
    return {ImageReadResult::Read, {}};
}

} // namespace coff
