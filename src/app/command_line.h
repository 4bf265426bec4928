// The command line: `tarnwick [FILE]`, `tarnwick --dump [--ranges] [--explain] FILE`, --help,
// --version.
// It is parsed before anything touches a window system, so that every answer that needs no
// window (a usage error, help, version, the dump) works without a display.
#pragma once

#include "coff/image.h"

#include "structure/structure_dump.h"

#include <optional>
#include <string>
#include <system_error>

namespace app {

// Exit statuses of the program.
enum ExitStatus {
    kSuccess = 0, // printed what was asked (the dump, the help, the version), or the window closed
    kFailure = 1, // a usage error, or the output could not be written
    kDumpCannotRead = 2,
    kDumpNotCoff = 3,
    kNoDisplay = 4,     // the window was asked for and no display is available
    kWindowNotMade = 5, // the window (one of its panes) could not be made
};

enum class CommandAction { OpenWindow, Dump, Help, Version, UsageError };

struct CommandLine {
    CommandAction action = CommandAction::OpenWindow;
    bool ranges = false;
    bool explain = false;
    std::optional<std::string> file; // the raw bytes of the path, as given
    std::string error;               // what is wrong, for a usage error
};

// Reads argv without Qt: paths stay raw bytes, since a file name need not be valid in any
// encoding.
CommandLine ParseCommandLine(int argc, char** argv);

// Carries out whatever needs no window and returns the exit status; nothing for OpenWindow.
std::optional<int> RunWithoutWindow(const CommandLine& line);

// Opens `path` and prints its structure tree to stdout; messages go to stderr.
int RunDump(const std::string& path, structure::DumpColumns columns);

// One line on stderr saying why `path` is not shown: it could not be read (`error` the system's
// reason for a file that could not be opened or read), or it is no COFF object of a known
// machine. The dump and the window say it in the same words.
void ReportCannotRead(const std::string& path, coff::ImageReadResult result, std::error_code error);
void ReportNotCoff(const std::string& path);

} // namespace app
