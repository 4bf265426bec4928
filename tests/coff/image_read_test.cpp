#include "coff/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ImageReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("tarnwick-image-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        FreeImage();
        fs::remove_all(m_dir);
    }
    fs::path Write(const std::string& name, const std::string& content) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path m_dir;
};

TEST_F(ImageReadTest, ReadsARegularFileWhole) {
    const fs::path path = Write("a file with spaces \xc3\xa9.obj", std::string("\x4c\x01rest", 6));
    ASSERT_EQ(ReadImageFromPath(path.c_str()), ImageReadResult::Read);
    ASSERT_EQ(g_nImageSize, 6u);
    EXPECT_EQ(0, std::memcmp(g_pImage, "\x4c\x01rest", 6));
}

TEST_F(ImageReadTest, LargeAndSmallFilesReadTheSameWayOneAfterTheOther) {
    // Large files go to memory of their own (mapped for huge pages); each read releases the last.
    for (size_t size : {size_t{5} << 20, size_t{100}, size_t{(4 << 20) + 3}, size_t{1} << 20}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7 + i / 251);
        const fs::path path = Write("sized", content);
        ASSERT_EQ(ReadImageFromPath(path.c_str()), ImageReadResult::Read) << size;
        ASSERT_EQ(g_nImageSize, size);
        EXPECT_EQ(0, std::memcmp(g_pImage, content.data(), size)) << size;
        g_pImage[size - 1] ^= 0xFF; // the hex view pastes into it
    }
    FreeImage();
    EXPECT_EQ(g_pImage, nullptr);
    EXPECT_EQ(g_nImageSize, 0u);
}

TEST_F(ImageReadTest, EmptyFileLeavesAnEmptyImage) {
    const fs::path path = Write("empty", "");
    ASSERT_EQ(ReadImageFromPath(path.c_str()), ImageReadResult::Read);
    EXPECT_NE(g_pImage, nullptr);
    EXPECT_EQ(g_nImageSize, 0u);
}

TEST_F(ImageReadTest, FailuresLeaveNoImageAndReleaseThePreviousOne) {
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        ImageReadResult expected;
    } cases[] = {
        {(m_dir / "missing").string(), ImageReadResult::CannotOpen},
        {"", ImageReadResult::CannotOpen},
        {m_dir.string(), ImageReadResult::NotRegular},
        {fifo.string(), ImageReadResult::NotRegular}, // must not block waiting for a writer
        {"/dev/null", ImageReadResult::NotRegular},
    };
    const fs::path good = Write("good", "0123456789");
    for (const auto& c : cases) {
        ASSERT_EQ(ReadImageFromPath(good.c_str()), ImageReadResult::Read);
        EXPECT_EQ(ReadImageFromPath(c.path.c_str()), c.expected) << c.path;
        EXPECT_EQ(g_pImage, nullptr) << c.path;
        EXPECT_EQ(g_nImageSize, 0u) << c.path;
    }
}

TEST_F(ImageReadTest, FilesOf4GiBOrMoreAreNotLoaded) {
    const fs::path path = m_dir / "sparse";
    { std::ofstream touch(path); }
    fs::resize_file(path, (uint64_t{1} << 32) + 16); // sparse: costs no disk
    EXPECT_EQ(ReadImageFromPath(path.c_str()), ImageReadResult::TooLarge);
    EXPECT_EQ(g_pImage, nullptr);
}

TEST_F(ImageReadTest, UnreadableFileIsRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const fs::path path = Write("secret", "data");
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(ReadImageFromPath(path.c_str()), ImageReadResult::CannotOpen);
}

} // namespace
