/*
 * Turns argv into a CommandLine and carries out the actions that need no window. ParseCommandLine
 * only records what was asked and prints nothing; RunWithoutWindow acts on that record and answers
 * an exit status, or nothing when the window is to open. A dump goes through RunDump, which opens
 * the document, checks that it was read, then that it was accepted, and only then writes. Results
 * go to stdout and complaints to stderr, so the two can be redirected apart.
 */
#include "app/command_line.h"

#include "app/version.h"
#include "document/coff_document.h"
#include "document/document_dump.h"
#include "document/document_open.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

using namespace coff;
using namespace document;
using namespace structure;

namespace app {

namespace {

// The exit statuses listed at the end repeat the values of ExitStatus by hand, so a change to one
// has to be made in the other.
constexpr const char* kHelpText =
    "Usage: tarnwick [FILE]\n"
    "       tarnwick --dump [--ranges] [--explain] FILE\n"
    "Shows the structure and the bytes of a COFF object file or library.\n"
    "\n"
    "Options:\n"
    "  --dump         Print the structure tree of FILE and exit; needs no display.\n"
    "  --ranges       With --dump, add the byte range each node frames.\n"
    "  --explain      With --dump, add what each value means, after a '#'.\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "Exit status:\n"
    "  0  printed, or the window was closed\n"
    "  1  usage error, or the output could not be written\n"
    "  2  FILE cannot be read\n"
    "  3  FILE is not a COFF object file of a known machine type\n"
    "  4  no display is available for the window (--dump needs none)\n"
    "  5  the window could not be made\n";

// Starts from a fresh CommandLine, so flags gathered before the mistake are not carried along.
CommandLine UsageError(std::string what) {
    CommandLine line;
    line.action = CommandAction::UsageError;
    line.error = std::move(what);
    return line;
}

void Complain(const std::string& path, const char* what) {
    std::fprintf(stderr, "tarnwick: %s: %s\n", path.c_str(), what);
}

} // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool dump = false, help = false, version = false, optionsEnded = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An empty argument and a lone "-" count as file names, and after "--" everything does:
        // `-- --dump` names a file called --dump.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-")
            files.emplace_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--dump")
            dump = true;
        else if (arg == "--ranges")
            line.ranges = true;
        else if (arg == "--explain")
            line.explain = true;
        else if (arg == "--help" || arg == "-h")
            help = true;
        else if (arg == "--version" || arg == "-v")
            version = true;
        else
            return UsageError("unknown option '" + std::string(arg) + "'");
    }
    // Help and version win over the checks below, so `--help --ranges` prints the help, and help
    // wins over version. An unknown option has already returned from the loop, even beside --help.
    if (help || version) {
        line.action = help ? CommandAction::Help : CommandAction::Version;
        return line;
    }
    if (line.ranges && !dump)
        return UsageError("--ranges needs --dump");
    if (line.explain && !dump)
        return UsageError("--explain needs --dump");
    if (files.size() > 1)
        return UsageError("only one FILE can be given");
    // Past this check a Dump has a file, which RunWithoutWindow relies on when it dereferences
    // line.file.
    if (dump && files.empty())
        return UsageError("--dump needs a FILE");
    line.action = dump ? CommandAction::Dump : CommandAction::OpenWindow;
    if (!files.empty())
        line.file = std::move(files.front());
    return line;
}

std::optional<int> RunWithoutWindow(const CommandLine& line) {
    switch (line.action) {
    case CommandAction::OpenWindow:
        return std::nullopt;
    case CommandAction::Dump:
        return RunDump(*line.file, {.ranges = line.ranges, .explain = line.explain});
    case CommandAction::Help:
        std::fputs(kHelpText, stdout);
        return kSuccess;
    case CommandAction::Version:
        std::printf("tarnwick %s\n", TARNWICK_VERSION);
        return kSuccess;
    case CommandAction::UsageError:
        std::fprintf(stderr, "tarnwick: %s\nTry 'tarnwick --help' for more information.\n",
                     line.error.c_str());
        return kFailure;
    }
    // Each enumerator returns above; this line answers only for a value outside the enumeration.
    return kFailure;
}

void ReportCannotRead(const std::string& path, ImageReadResult result, std::error_code error) {
    switch (result) {
    case ImageReadResult::Read:
        break;
    // The one result for which `error` is consulted; its value is taken as an errno number.
    case ImageReadResult::CannotOpen:
        Complain(path, std::strerror(error.value()));
        break;
    case ImageReadResult::NotRegular:
        Complain(path, "not a regular file");
        break;
    case ImageReadResult::TooLarge:
        Complain(path, "too large: only files under 4 GiB can be shown");
        break;
    case ImageReadResult::OutOfMemory:
        std::fputs("Out of memory.\n", stderr);
        break;
    }
}

void ReportNotCoff(const std::string& path) {
    Complain(path, "not a COFF object file of a known machine type");
}

int RunDump(const std::string& path, DumpColumns columns) {
    CoffDocument document;
    const ImageOpenOutcome opened = OpenDocument(document, path.c_str());
    // Reading is judged before acceptance, which gives an unreadable file and a file of another
    // format their own statuses, 2 and 3.
    if (opened.read != ImageReadResult::Read) {
        ReportCannotRead(path, opened.read, opened.error);
        return kDumpCannotRead;
    }

    if (!document.IsAccepted()) {
        ReportNotCoff(path);
        return kDumpNotCoff;
    }
    // A zero error_code converts to false, so the body runs only when writing failed; "<stdout>"
    // then stands where the path usually goes.
    if (const std::error_code error = WriteDocumentDump(document, columns, stdout)) {
        Complain("<stdout>", std::strerror(error.value()));
        return kFailure;
    }
    return kSuccess;
}

} // namespace app
