#include "app/tarnwick_app.h"

#include "app/app_icon.h"
#include "app/command_line.h"
#include "app/termination_signals.h"

#include <cstdio>

using namespace coff;
using namespace document;

namespace app {

CTarnwickApp::CTarnwickApp(int& argc, char** argv, CMainFrame::PaneClasses panes)
    : m_app(argc, argv), m_paneClasses(std::move(panes)) {}

CTarnwickApp::~CTarnwickApp() = default;

bool CTarnwickApp::InitInstance(const std::optional<std::string>& file) {
    m_mainFrame = std::make_unique<CMainFrame>(m_paneClasses);
    if (!m_mainFrame->LoadFrame()) {
        std::fprintf(stderr, "%s: cannot start: %s\n",
                     QCoreApplication::applicationName().toLocal8Bit().constData(),
                     m_mainFrame->CreationError().c_str());
        m_mainFrame.reset();
        return false;
    }
    QMainWindow& frame = *m_mainFrame;
    frame.setWindowIcon(ApplicationIcon());
    CloseOnTerminationSignals(&frame);
    frame.show();
    if (file) {
        // A file that cannot be shown leaves the panes empty, as on every other path; whoever
        // named it on the command line also learns why, in the words --dump uses.
        const ImageOpenOutcome outcome = m_mainFrame->OpenPath(*file);
        if (outcome.read != ImageReadResult::Read)
            ReportCannotRead(*file, outcome.read, outcome.error);
        else if (!outcome.accepted)
            ReportNotCoff(*file);
    }
    return true;
}

int CTarnwickApp::RunMainWindow(const std::optional<std::string>& file) {
    if (!InitInstance(file))
        return kWindowNotMade;
    return Run();
}

} // namespace app
