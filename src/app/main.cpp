#include "app/command_line.h"
#include "app/tarnwick_app.h"
#include "app/version.h"

#include <QCoreApplication>

namespace {

void NameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    QCoreApplication::setOrganizationName(QString::fromUtf8(kRegistryKey));
}

} // namespace

int main(int argc, char** argv) {
    NameTheApplication();
    if (IsConsoleCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        const CommandLine line = ParseCommandLine(argc, argv);
        return RunDump(*line.file, line.ranges);
    }
    CTarnwickApp app(argc, argv);
    const CommandLine line = ParseCommandLine(argc, argv);
    if (!app.InitInstance(line.file))
        return 1;
    return app.Run();
}
