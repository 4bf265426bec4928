// Starts the application as the program does, but with a hex pane that cannot be made, so that a
// test can see how start-up ends: the message, the exit status and nothing left behind.
#include "app/tarnwick_app.h"

#include <QWidget>

#include <stdexcept>

using namespace app;
using namespace document;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CMainFrame::PaneClasses panes = CMainFrame::DefaultPaneClasses();
    panes.right = [](QWidget*, DocumentController&) -> QWidget* {
        throw std::runtime_error("the hex view's window could not be made");
    };
    CTarnwickApp app(argc, argv, panes);
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
    // The same ending as the program's: no window, no event loop, the status that says so.
    return app.RunMainWindow(std::nullopt);
}
