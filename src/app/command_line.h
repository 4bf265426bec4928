// The command line: `tarnwick [FILE]`, `tarnwick --dump [--ranges] FILE`, --help, --version.
#pragma once

#include <optional>
#include <string>

// Exit statuses of the dump.
enum DumpExitStatus {
    kDumpPrinted = 0,
    kDumpFailed = 1, // a usage error, or the output could not be written
    kDumpCannotRead = 2,
    kDumpNotCoff = 3,
};

struct CommandLine {
    bool dump = false;
    bool ranges = false;
    std::optional<std::string> file; // the raw bytes of the path, as given
};

// Whether argv asks for something that needs no window (dump, help, version).
bool IsConsoleCommand(int argc, char** argv);

// Parses argv with Qt's parser; prints help, version or a usage error and exits on its own for
// those. Needs a QCoreApplication.
CommandLine ParseCommandLine(int argc, char** argv);

// Loads `path`, builds the tree and prints it to stdout; messages go to stderr.
int RunDump(const std::string& path, bool ranges);
