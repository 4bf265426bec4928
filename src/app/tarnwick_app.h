// The application object: owns the QApplication and the main window.
#pragma once

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

class CMainFrame;

class CTarnwickApp {
public:
    CTarnwickApp(int& argc, char** argv);
    ~CTarnwickApp();

    // Creates, centres and shows the main window, opening `file` if given. False ends the
    // program at once.
    bool InitInstance(const std::optional<std::string>& file);
    int Run() { return QApplication::exec(); }

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

private:
    QApplication m_app;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
