// The command line, run as a separate process: output format, escaping and exit statuses.
#include "support/coff_builder.h"
#include "support/run_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_coff;
namespace fs = std::filesystem;

namespace {

using RunResult = testing_process::CommandOutput;
using testing_process::Quote;

RunResult RunTarnwick(const std::string& arguments) {
    return testing_process::RunCommand(std::string(TARNWICK_BINARY) + " " + arguments);
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tarnwick-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path m_dir;
};

TEST_F(CommandLineTest, EscapesControlBytesAndBackslashes) {
    CoffBuilder b;
    b.machine = 0x14C;
    b.symbols = {{std::string("a\\b\x01\x7f\xc3\xa9\t", 8), 0, 0, 0, 2, {}}};
    const fs::path path = Write("escape me.obj", b.Build());
    const RunResult result = RunTarnwick("--dump " + Quote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\n    [0x0]a\\x5cb\\x01\\x7f\xc3\xa9\\x09\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.rfind("COFF\n  Header\n    Machine -- 0x14c(x86)\n", 0), 0u) << result.out;
}

TEST_F(CommandLineTest, RangesAreAppendedAfterATab) {
    CoffBuilder b;
    const fs::path path = Write("plain.obj", b.Build());
    const RunResult result = RunTarnwick("--dump --ranges " + Quote(path));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("COFF\t@0x0+0x14\n  Header\t@0x0+0x14\n", 0), 0u) << result.out;
}

TEST_F(CommandLineTest, ExitStatuses) {
    Bytes wrongMachine = CoffBuilder().Build();
    PutU16(wrongMachine, 0, 0x8665); // one past x64: no machine type
    const struct {
        std::string arguments;
        int status;
        bool printsNothing;
    } cases[] = {
        {"--dump " + Quote(m_dir / "missing.obj"), 2, true},
        {"--dump " + Quote(m_dir), 2, true},
        {"--dump " + Quote(Write("unknown-machine.obj", wrongMachine)), 3, true},
        {"--dump " + Quote(Write("short.obj", Bytes(19))), 3, true},
        {"--dump", 1, true},
        {"--version", 0, false},
        {"--help", 0, false},
    };
    for (const auto& c : cases) {
        const RunResult result = RunTarnwick(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.out.empty(), c.printsNothing) << c.arguments;
    }
    EXPECT_EQ(RunTarnwick("--version").out, "tarnwick " TARNWICK_PROJECT_VERSION "\n");
}

// Why nothing was printed, in the system's words where the system said why: a file it could not
// open, or an output it could not write.
TEST_F(CommandLineTest, SaysWhyInTheSystemsWords) {
    const std::string sample = Quote(fs::path(TARNWICK_TEST_DATA) / "clang-x64.obj");
    const fs::path missing = m_dir / "missing.obj";
    const fs::path notAFolder = Write("plain.obj", CoffBuilder().Build()) / "inside.obj";
    const struct {
        std::string command;
        int status;
        std::string err;
    } cases[] = {
        {"--dump " + Quote(missing), 2,
         "tarnwick: " + missing.string() + ": No such file or directory\n"},
        {"--dump " + Quote(notAFolder), 2,
         "tarnwick: " + notAFolder.string() + ": Not a directory\n"},
        {"--dump " + Quote(m_dir), 2, "tarnwick: " + m_dir.string() + ": not a regular file\n"},
        // An empty name is no file; the message once said "Success" for it.
        {"--dump ''", 2, "tarnwick: : No such file or directory\n"},
        {"--dump " + sample + " >/dev/full", 1, "tarnwick: <stdout>: No space left on device\n"},
        {"--dump --ranges " + sample + " >/dev/full", 1,
         "tarnwick: <stdout>: No space left on device\n"},
    };
    for (const auto& c : cases) {
        const RunResult result = RunTarnwick(c.command);
        EXPECT_EQ(result.status, c.status) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
}

// A file named for the window that cannot be shown: the window opens all the same, and stderr
// says why in the words of the dump. Closed (here by SIGTERM, as when a session ends) it ends with
// the status of a closed window.
TEST_F(CommandLineTest, TheWindowSaysWhyItShowsNoFile) {
    Bytes wrongMachine = CoffBuilder().Build();
    PutU16(wrongMachine, 0, 0x8665); // one past x64: no machine type
    const fs::path paths[] = {m_dir / "missing.obj", m_dir, "/dev/null",
                              Write("unknown-machine.obj", wrongMachine),
                              Write("short.obj", Bytes(19))};
    const fs::path err = m_dir / "err";
    for (const fs::path& path : paths) {
        const std::string dumpSays = RunTarnwick("--dump " + Quote(path)).err;
        ASSERT_TRUE(dumpSays.starts_with("tarnwick: " + path.string() + ": ")) << dumpSays;
        // Qt may warn on stderr too; the program's own lines start with its name. The window is
        // told to close once it has said why, and ended after a minute whatever happens.
        const RunResult result = testing_process::RunCommand(
            "QT_QPA_PLATFORM=offscreen timeout --foreground -k 5 60 " +
            std::string(TARNWICK_BINARY) + " " + Quote(path) + " 2>" + Quote(err) +
            " & pid=$!; for i in $(seq 200); do grep -q '^tarnwick: ' " + Quote(err) +
            " && break; sleep 0.1; done; kill -TERM $pid; status=0; wait $pid || "
            "status=$?; grep '^tarnwick: ' " +
            Quote(err) + "; exit $status");
        EXPECT_EQ(result.status, 0) << path;
        EXPECT_EQ(result.out, dumpSays) << path;
    }
}

// With no display at all, everything that needs no window still answers, and the window itself
// is refused with one line and its own status rather than an abort inside Qt.
TEST_F(CommandLineTest, WithoutADisplay) {
    const std::string sample = Quote(fs::path(TARNWICK_TEST_DATA) / "clang-x64.obj");
    const auto usage = [](const std::string& what) {
        return "tarnwick: " + what + "\nTry 'tarnwick --help' for more information.\n";
    };
    const std::string noDisplay =
        "tarnwick: no display available for the window; --dump prints the structure without one\n";
    const struct {
        std::string environment;
        std::string arguments;
        int status;
        std::string err; // all of stderr, or its end where Qt may say first why it gave up
        bool wholeErr;
    } cases[] = {
        {"", "--bogus " + sample, 1, usage("unknown option '--bogus'"), true},
        {"", "-x", 1, usage("unknown option '-x'"), true},
        {"", "--ranges " + sample, 1, usage("--ranges needs --dump"), true},
        {"", sample + " " + sample, 1, usage("only one FILE can be given"), true},
        {"", sample, 4, noDisplay, true},
        {"", "", 4, noDisplay, true},
        {"QT_QPA_PLATFORM=xcb", sample, 4, noDisplay, true},
        {"QT_QPA_PLATFORM='wayland;xcb'", sample, 4, noDisplay, true},
        // A display is named but nothing answers there: Qt's platform plugin gives up.
        {"DISPLAY=:4093", sample, 4, noDisplay, false},
        {"", "--dump " + sample, 0, "", true},
        {"", "--help", 0, "", true},
    };
    for (const auto& c : cases) {
        const std::string what = c.environment + " tarnwick " + c.arguments;
        const RunResult result =
            testing_process::RunCommand("env -i PATH=/usr/bin:/bin " + c.environment + " " +
                                        TARNWICK_BINARY + " " + c.arguments);
        EXPECT_EQ(result.status, c.status) << what;
        EXPECT_EQ(result.out.empty(), c.status != 0) << what;
        if (c.wholeErr)
            EXPECT_EQ(result.err, c.err) << what;
        else
            EXPECT_TRUE(result.err.ends_with(c.err)) << what << "\n" << result.err;
    }
}

} // namespace

namespace {

// Every kind of path a user can hand over gives its documented outcome quickly.
TEST_F(CommandLineTest, AwkwardFilesAndPaths) {
    const Bytes object = CoffBuilder().Build();
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = m_dir / "huge.obj";
    std::ofstream(sparse).close();
    fs::resize_file(sparse, (uint64_t{1} << 32) + 20); // sparse: no disk used
    const fs::path target = Write("target.obj", object);
    fs::create_symlink(target, m_dir / "link.obj");
    fs::create_symlink(m_dir / "gone.obj", m_dir / "dangling.obj");
    // Not valid UTF-8: the path must reach the file system byte for byte.
    const fs::path raw = Write("caf\xe9 \xc3\xa9 \xff.obj", object);
    fs::path deep = m_dir;
    for (int i = 0; i < 6; ++i)
        deep /= std::string(200, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const fs::path longPath = deep / (std::string(240, 'x') + ".obj");
    std::ofstream(longPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(object.data()),
               static_cast<std::streamsize>(object.size()));

    const struct {
        std::string path;
        int status;
    } cases[] = {
        {fifo.string(), 2},   // must not wait for a writer
        {"/dev/zero", 2},     // a device
        {sparse.string(), 2}, // 4 GiB and more
        {(m_dir / "link.obj").string(), 0},
        {(m_dir / "dangling.obj").string(), 2},
        {raw.string(), 0},
        {longPath.string(), 0},
        // Reports 4096 bytes and delivers fewer: the image is what was read, no COFF object.
        {"/sys/kernel/mm/transparent_hugepage/enabled", 3},
    };
    for (const auto& c : cases) {
        if (!fs::exists(c.path) && !fs::is_symlink(c.path) && c.status != 2)
            continue;
        const RunResult result = RunTarnwick("--dump " + Quote(c.path));
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.out.empty(), c.status != 0) << c.path;
    }
}

} // namespace
