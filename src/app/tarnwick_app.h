// The application object: owns the QApplication and the main window.
#pragma once

#include "app/main_frame.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

namespace app {

class CTarnwickApp {
public:
    // `panes` are what the main window's splitter is made of; only tests give others.
    CTarnwickApp(int& argc, char** argv,
                 CMainFrame::PaneClasses panes = CMainFrame::DefaultPaneClasses());
    ~CTarnwickApp();

    // Creates, centres and shows the main window, opening `file` if given. False ends the
    // program at once: the window could not be made, and stderr says why.
    bool InitInstance(const std::optional<std::string>& file);
    int Run() { return QApplication::exec(); }
    // InitInstance, then Run: the program's exit status, kWindowNotMade when start-up failed.
    int RunMainWindow(const std::optional<std::string>& file);

private:
    QApplication m_app;
    CMainFrame::PaneClasses m_paneClasses;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

} // namespace app
