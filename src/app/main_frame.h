// The main window: the File and Help menus and a splitter with the tree pane on the left and the
// hex pane on the right.
#pragma once

#include "document/document_controller.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace panes {
class CFormLeft;
class CFormRight;
} // namespace panes

class QAction;
class QSplitter;

namespace app {

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kLeftPaneWidth = 370;

    // What the splitter's two panes are made from, each given the frame's document controller.
    // A creation function answers null, or throws, when its pane cannot be made.
    using PaneCreateFn =
        std::function<QWidget*(QWidget* parent, document::DocumentController& controller)>;
    struct PaneClasses {
        PaneCreateFn left;
        PaneCreateFn right;
    };
    // The tree pane and the hex pane.
    static PaneClasses DefaultPaneClasses();

    explicit CMainFrame(PaneClasses panes = DefaultPaneClasses());
    ~CMainFrame() override;

    // Makes the window's menus and panes. False when a pane could not be made; the splitter and
    // the panes made so far are destroyed again and CreationError() says what failed.
    bool LoadFrame();
    const std::string& CreationError() const { return m_creationError; }

    // Opens `path` as File > Open does once a file is chosen, and says how reading it went.
    document::ImageOpenOutcome OpenPath(const std::string& path) {
        return m_controller->Open(path);
    }

    QWidget* LeftPane() const;
    QWidget* RightPane() const;
    // The open file both panes show, and what opens and closes it.
    document::DocumentController& Controller() { return *m_controller; }
    document::CoffDocument& Document() { return m_controller->Document(); }

    // Asks the user for a file to open and answers as the open-file dialog does: the chosen
    // file's URL, empty when cancelled. Tests replace it to answer without a dialog.
    using FileChooser = std::function<QUrl(QWidget* parent)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnOpenFile();
    void OnAbout();

private:
    void createActions();
    void createMenus();
    bool createPanes();
    void ConnectPanes();
    void ConnectShowInStructure(panes::CFormLeft* left, panes::CFormRight* right);
    void ConnectController();
    void OnActivate();
    void OnFocusChanged(QWidget* now);

    PaneClasses m_paneClasses;
    // Outlives the panes: the destructor takes them down first.
    std::unique_ptr<document::DocumentController> m_controller;
    QSplitter* m_splitter = nullptr; // a child of this window once made
    QAction* m_openAction = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_aboutAction = nullptr;
    FileChooser m_chooseFile;
    std::string m_creationError;
    // Where the focus goes back to when the window is activated again; null until the user has
    // put the focus into a pane.
    QPointer<QWidget> m_lastActiveFocus;
    QMetaObject::Connection m_focusWatch;
};

} // namespace app
