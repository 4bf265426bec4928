#include "app/tarnwick_app.h"

#include "app/app_icon.h"
#include "app/main_frame.h"

#include <QScreen>

CTarnwickApp::CTarnwickApp(int& argc, char** argv) : m_app(argc, argv) {}

CTarnwickApp::~CTarnwickApp() = default;

bool CTarnwickApp::InitInstance(const std::optional<std::string>& file) {
    m_pMainFrame = std::make_unique<CMainFrame>();
    QMainWindow& frame = *m_pMainFrame;
    if (const QScreen* screen = frame.screen()) {
        QRect geometry = frame.frameGeometry();
        geometry.moveCenter(screen->availableGeometry().center());
        frame.move(geometry.topLeft());
    }
    frame.setWindowIcon(ApplicationIcon());
    frame.show();
    if (file)
        m_pMainFrame->OpenPath(*file);
    return true;
}
