/*
 * Answers whatever needs no window first, and only then checks for a display, builds CTarnwickApp
 * and runs it.
 */
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/tarnwick_app.h"
#include "app/version.h"

#include <QCoreApplication>

#include <optional>

using namespace app;

namespace {

void NameTheApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kApplicationVersion));
}

} // namespace

int main(int argc, char** argv) {
    NameTheApplication();
    const CommandLine line = ParseCommandLine(argc, argv);
    if (const std::optional<int> status = RunWithoutWindow(line))
        return *status;
    if (!HasDisplay(CurrentDisplayEnvironment())) {
        ReportNoDisplay();
        return kNoDisplay;
    }
    // Being optional, the application can be built inside the guard's scope and outlive it; once
    // the guard is gone, messages reach the earlier handler again.
    std::optional<CTarnwickApp> app;
    {
        const NoDisplayGuard guard;
        app.emplace(argc, argv);
    }
    return app->RunMainWindow(line.file);
}
