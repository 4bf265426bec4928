#include "coff/image.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

uint8_t* g_pImage = nullptr;
uint32_t g_nImageSize = 0;

void FreeImage() {
    delete[] g_pImage;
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
    auto* buffer = new (std::nothrow) uint8_t[size == 0 ? 1 : size];
    if (buffer == nullptr)
        return ImageReadResult::OutOfMemory;

    const int64_t read = ReadFully(file.get(), buffer, size);
    if (read < 0) {
        delete[] buffer;
        return ImageReadResult::CannotOpen;
    }
    g_pImage = buffer;
    g_nImageSize = static_cast<uint32_t>(read);
    return ImageReadResult::Read;
}
