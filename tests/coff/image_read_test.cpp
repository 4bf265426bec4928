/*
 * Checks ReadImageFromPath against real files: each test makes its input in a scratch directory,
 * reads it into a LoadedImage and compares the result code, the size and the bytes. A successful
 * read replaces what the image held, while a failed one leaves it as it was, so several tests read
 * into the same image again and again. Empty, oversized, unreadable and non-regular inputs are
 * covered as well as plain files.
 */
#include "coff/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace coff;

namespace fs = std::filesystem;

namespace {

class ImageReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's files.
        m_dir = fs::temp_directory_path() /
                ("tarnwick-image-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The stream is a temporary that is destroyed at the end of its statement, so the content is
    // flushed and the file closed before the path is returned. Writing the same name again
    // truncates the earlier file.
    fs::path Write(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path m_dir;
};

TEST_F(ImageReadTest, ReadsARegularFileWhole) {
    // The length is passed explicitly so that the content does not depend on a terminating NUL:
    // two binary bytes and "rest" make 6.
    const fs::path path = Write("a file with spaces \xc3\xa9.obj", std::string("\x4c\x01rest", 6));
    LoadedImage image;
    ASSERT_EQ(ReadImageFromPath(path.c_str(), image).result, ImageReadResult::Read);
    ASSERT_EQ(image.Size(), 6u);
    EXPECT_EQ(0, std::memcmp(image.Data(), "\x4c\x01rest", 6));
    EXPECT_EQ(image.View().data, image.Data());
    EXPECT_EQ(image.View().size, 6u);
}

TEST_F(ImageReadTest, LargeAndSmallFilesReadTheSameWayOneAfterTheOther) {
    // Large files go to memory of their own (mapped for huge pages); each image handed over frees
    // the one it replaces, and the sanitizer build's leak check sees any that is not.
    LoadedImage image;
    // Sizes alternate between large and small, so each kind of storage has to replace the other. 4
    // MiB + 3 also ends in the middle of a page.
    for (size_t size : {size_t{5} << 20, size_t{100}, size_t{(4 << 20) + 3}, size_t{1} << 20}) {
        std::string content(size, '\0');
        // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte
        // 256 is 1792 + 1, cut to 1. A block read to the wrong offset therefore shows up.
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7 + i / 251);
        const fs::path path = Write("sized", content);
        ASSERT_EQ(ReadImageFromPath(path.c_str(), image).result, ImageReadResult::Read) << size;
        ASSERT_EQ(image.Size(), size);
        EXPECT_EQ(0, std::memcmp(image.Data(), content.data(), size)) << size;
        image.Data()[size - 1] ^= 0xFF; // the hex view pastes into it
    }
    LoadedImage moved = std::move(image);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.Size(), 0u);
    EXPECT_EQ(moved.Size(), size_t{1} << 20);
    moved = LoadedImage();
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(moved.Size(), 0u);
}

TEST_F(ImageReadTest, EmptyFileLeavesAnEmptyImage) {
    const fs::path path = Write("empty", "");
    LoadedImage image;
    ASSERT_EQ(ReadImageFromPath(path.c_str(), image).result, ImageReadResult::Read);
    // IsEmpty tells whether an image is held, not whether it has bytes: a file of zero bytes that
    // was read counts as held.
    EXPECT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.Size(), 0u);
}

TEST_F(ImageReadTest, FailuresLeaveTheImageHeldAsItWas) {
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Serves both as the content that must survive a failed read and as a regular file used like a
    // directory, which makes the open fail with not_a_directory.
    const fs::path good = Write("good", "0123456789");
    // The system's reason comes back with the result, for a file the system was asked about.
    const struct {
        std::string path;
        ImageReadResult expected;
        std::error_code error;
    } cases[] = {
        {(m_dir / "missing").string(), ImageReadResult::CannotOpen,
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {(good / "below a file").string(), ImageReadResult::CannotOpen,
         std::make_error_code(std::errc::not_a_directory)},
        {"", ImageReadResult::CannotOpen,
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {m_dir.string(), ImageReadResult::NotRegular, {}},
        {fifo.string(), ImageReadResult::NotRegular, {}}, // must not block waiting for a writer
        {"/dev/null", ImageReadResult::NotRegular, {}},
    };
    // Each path is tried twice: first with a new image, which must stay empty, then with one
    // holding the ten bytes of "good", which must keep them.
    for (const auto& c : cases) {
        LoadedImage image;
        const ImageReadOutcome outcome = ReadImageFromPath(c.path.c_str(), image);
        EXPECT_EQ(outcome.result, c.expected) << c.path;
        // Equality of error codes compares the category as well as the value, so the system's
        // reason must come back in the generic category that make_error_code uses here.
        EXPECT_EQ(outcome.error, c.error) << c.path << ": " << outcome.error.message();
        EXPECT_TRUE(image.IsEmpty()) << c.path;
        ASSERT_EQ(ReadImageFromPath(good.c_str(), image).result, ImageReadResult::Read);
        EXPECT_EQ(ReadImageFromPath(c.path.c_str(), image).result, c.expected) << c.path;
        ASSERT_EQ(image.Size(), 10u) << c.path;
        EXPECT_EQ(0, std::memcmp(image.Data(), "0123456789", 10)) << c.path;
    }
}

TEST_F(ImageReadTest, FilesOf4GiBOrMoreAreNotLoaded) {
    const fs::path path = m_dir / "sparse";
    { std::ofstream touch(path); }
    // Cut to 32 bits this size would be 16, so a reader that narrowed it before checking the limit
    // would load a tiny image instead of answering TooLarge.
    fs::resize_file(path, (uint64_t{1} << 32) + 16); // sparse: costs no disk
    LoadedImage image;
    EXPECT_EQ(ReadImageFromPath(path.c_str(), image).result, ImageReadResult::TooLarge);
    EXPECT_TRUE(image.IsEmpty());
}

TEST_F(ImageReadTest, UnreadableFileIsRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const fs::path path = Write("secret", "data");
    // TearDown can still delete the file, because removal needs write permission on the directory
    // and not on the file.
    fs::permissions(path, fs::perms::none);
    LoadedImage image;
    const ImageReadOutcome outcome = ReadImageFromPath(path.c_str(), image);
    EXPECT_EQ(outcome.result, ImageReadResult::CannotOpen);
    EXPECT_EQ(outcome.error, std::make_error_code(std::errc::permission_denied));
    EXPECT_TRUE(image.IsEmpty());
}

} // namespace
