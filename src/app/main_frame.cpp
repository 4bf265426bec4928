#include "app/main_frame.h"

#include "app/about_box.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/image_loading.h"
#include "panes/pane_messages.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

namespace {

struct MenuItem {
    const char* text;
    unsigned id;
};

struct Menu {
    const char* title;
    std::initializer_list<MenuItem> items;
};

// Menu 128. No shortcuts besides the mnemonics; every item is always enabled.
const Menu kMenus[] = {
    {"&File", {{"&Open", ID_OPEN_FILE}, {"E&xit", ID_APP_EXIT}}},
    {"&Help", {{"&About", ID_APP_ABOUT}}},
};

std::optional<std::string> ChooseFileWithDialog(QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("All Files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

// About 1100 x 700, never larger than the screen's available area.
QSize DefaultSize(const QWidget* window) {
    QSize size(1100, 700);
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableSize());
    return size;
}

} // namespace

CMainFrame::CMainFrame()
    : m_wndSplitter(new CSplitterWnd(this)), m_chooseFile(ChooseFileWithDialog) {
    CreateMenus();
    OnCreateClient();
    resize(DefaultSize(this));
}

void CMainFrame::CreateMenus() {
    for (const Menu& menu : kMenus) {
        QMenu* popup = menuBar()->addMenu(QString::fromUtf8(menu.title));
        for (const MenuItem& item : menu.items) {
            QAction* action = popup->addAction(QString::fromUtf8(item.text));
            const unsigned id = item.id;
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
}

bool CMainFrame::OnCreateClient() {
    if (!m_wndSplitter->CreateStatic(1, 2))
        return false;
    const bool created =
        m_wndSplitter->CreateView(
            0, kLeftPaneColumn, [](QWidget* parent) { return new CFormLeft(parent); },
            QSize(kLeftPaneWidth, 100)) &&
        m_wndSplitter->CreateView(
            0, kRightPaneColumn, [](QWidget* parent) { return new CFormRight(parent); },
            QSize(100, 100));
    setCentralWidget(m_wndSplitter);
    return created;
}

void CMainFrame::OnCommand(unsigned id) {
    switch (id) {
    case ID_OPEN_FILE:
        OnOpenFile();
        break;
    case ID_APP_EXIT:
        close(); // the same path as the close box
        break;
    case ID_APP_ABOUT:
        OnAbout();
        break;
    default:
        break;
    }
}

void CMainFrame::OnOpenFile() {
    const std::optional<std::string> path = m_chooseFile(this);
    if (path)
        OpenPath(*path);
}

void CMainFrame::OpenPath(const std::string& path) {
    // The title names the file last opened, however it was opened.
    SetTitleForPath(this, path);
    SendMessage(LeftPane(), UM_OPEN_PATH, reinterpret_cast<WPARAM>(path.c_str()));
}

void CMainFrame::OnAbout() {
    CAboutBox about(this);
    about.DoModal();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The image goes before the windows that show it.
    SendMessage(LeftPane(), UM_IMAGE_CLOSED);
    QMainWindow::closeEvent(event);
}
