#include "app/command_line.h"

#include "app/structure_dump.h"
#include "coff/acceptance.h"
#include "coff/image.h"
#include "panes/coff_structure.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Paths are taken from argv as raw bytes: a file name need not be valid in any encoding.
std::vector<std::string> RawPositionalArguments(int argc, char** argv) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.emplace_back(arg);
        }
    }
    return positional;
}

void Complain(const std::string& path, const char* what) {
    std::fprintf(stderr, "tarnwick: %s: %s\n", path.c_str(), what);
}

} // namespace

bool IsConsoleCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg == "--dump" || arg == "--help" || arg == "-h" || arg == "--version" ||
            arg == "-v" || arg == "--help-all")
            return true;
    }
    return false;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Shows the structure and the bytes of a COFF object file."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dumpOption(
        "dump", QCoreApplication::translate("main", "Print the structure tree of FILE and exit."));
    const QCommandLineOption rangesOption(
        "ranges",
        QCoreApplication::translate("main", "With --dump, add the byte range each node frames."));
    parser.addOption(dumpOption);
    parser.addOption(rangesOption);
    parser.addPositionalArgument(
        "FILE", QCoreApplication::translate("main", "The object file to open."), "[FILE]");
    parser.process(QCoreApplication::arguments());

    CommandLine line;
    line.dump = parser.isSet(dumpOption);
    line.ranges = parser.isSet(rangesOption);
    const std::vector<std::string> files = RawPositionalArguments(argc, argv);
    if (files.size() > 1 || (line.ranges && !line.dump) || (line.dump && files.empty())) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        std::exit(kDumpFailed);
    }
    if (!files.empty())
        line.file = files.front();
    return line;
}

int RunDump(const std::string& path, bool ranges) {
    switch (ReadImageFromPath(path.c_str())) {
    case ImageReadResult::Read:
        break;
    case ImageReadResult::CannotOpen:
        Complain(path, std::strerror(errno));
        return kDumpCannotRead;
    case ImageReadResult::NotRegular:
        Complain(path, "not a regular file");
        return kDumpCannotRead;
    case ImageReadResult::TooLarge:
        Complain(path, "too large: only files under 4 GiB can be shown");
        return kDumpCannotRead;
    case ImageReadResult::OutOfMemory:
        std::fputs("Out of memory.\n", stderr);
        return kDumpCannotRead;
    }

    int status = kDumpPrinted;
    if (!IsAcceptedCoffImage(CurrentImage())) {
        Complain(path, "not a COFF object file of a known machine type");
        status = kDumpNotCoff;
    } else {
        CCoffStructure structure;
        structure.Open(CurrentImage());
        if (!WriteStructureDump(structure, ranges, stdout)) {
            Complain("<stdout>", std::strerror(errno));
            status = kDumpFailed;
        }
    }
    FreeImage();
    return status;
}
