#include "app/command_line.h"
#include "app/hexview_preview.h"
#include "app/version.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    if (const char* path = HexViewPreviewPath(argc, argv))
        return RunHexViewPreview(argc, argv, path);
    QCoreApplication::setApplicationName("tarnwick");
    QCoreApplication::setApplicationVersion(kApplicationVersion);
    QCoreApplication::setOrganizationName(kRegistryKey);
    QCoreApplication app(argc, argv);
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.dump)
        return RunDump(*line.file, line.ranges);
    // Until the main window exists, the structure dump stands in for it.
    if (!line.file) {
        std::fputs("tarnwick: no file given\n", stderr);
        return kDumpFailed;
    }
    return RunDump(*line.file, false);
}
