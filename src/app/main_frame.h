// The main window: the File and Help menus and a static splitter with the tree pane on the left
// and the hex pane on the right.
#pragma once

#include "platform/splitter.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>

enum CommandId : unsigned {
    ID_OPEN_FILE = 32774,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kLeftPaneWidth = 370;

    CMainFrame();

    // Opens `path` as File > Open does once a file is chosen.
    void OpenPath(const std::string& path);
    // Runs a menu command by its id.
    void OnCommand(unsigned id);

    QWidget* LeftPane() const { return m_wndSplitter->GetPane(0, 0); }
    QWidget* RightPane() const { return m_wndSplitter->GetPane(0, 1); }

    // Asks the user for a file to open; tests replace it to answer without a dialog.
    using FileChooser = std::function<std::optional<std::string>(QWidget* parent)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    bool OnCreateClient();
    void OnOpenFile();
    void OnAbout();

    CSplitterWnd* m_wndSplitter;
    FileChooser m_chooseFile;
};
