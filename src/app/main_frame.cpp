#include "app/main_frame.h"

#include "app/about_box.h"
#include "app/window_placement.h"
#include "app/window_title.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "platform/drop_files.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

using namespace document;
using namespace panes;
using namespace platform;

namespace app {

namespace {

// The panes' places in the splitter.
constexpr int kLeftPaneColumn = 0;
constexpr int kRightPaneColumn = 1;

struct MenuItem {
    const char* text;
    unsigned id;
};

struct Menu {
    const char* title;
    std::initializer_list<MenuItem> items;
};

// No shortcuts besides the mnemonics; every item is always enabled.
const Menu kMenus[] = {
    {"&File", {{"&Open", ID_OPEN_FILE}, {"E&xit", ID_APP_EXIT}}},
    {"&Help", {{"&About", ID_APP_ABOUT}}},
};

// A URL rather than a file name: a desktop's own dialog answers with one, and its percent-encoding
// keeps the bytes of a name that is not valid UTF-8.
QUrl ChooseFileWithDialog(QWidget* parent) {
    return QFileDialog::getOpenFileUrl(parent, QString(), QUrl(), QStringLiteral("All Files (*)"));
}

// The client area the window opens with where the screen has room for it.
constexpr QSize kPreferredClientSize(1100, 700);

bool IsInPane(const QWidget* pane, const QWidget* widget) {
    return pane != nullptr && (pane == widget || pane->isAncestorOf(widget));
}

} // namespace

CMainFrame::PaneClasses CMainFrame::DefaultPaneClasses() {
    return {[](QWidget* parent, CDocumentController& controller) -> QWidget* {
                return new CFormLeft(controller, parent);
            },
            [](QWidget* parent, CDocumentController& controller) -> QWidget* {
                return new CFormRight(controller, parent);
            }};
}

CMainFrame::CMainFrame(PaneClasses panes)
    : m_paneClasses(std::move(panes)), m_pController(std::make_unique<CDocumentController>()),
      m_chooseFile(ChooseFileWithDialog) {
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    ConnectController();
}

CMainFrame::~CMainFrame() {
    // The focus moves while the panes go, and they show the document's bytes: they go first.
    disconnect(m_focusWatch);
    delete m_wndSplitter;
    m_wndSplitter = nullptr;
}

bool CMainFrame::LoadFrame() {
    CreateMenus();
    if (!OnCreateClient())
        return false;
    // The mouse's back and forward buttons walk the jumps wherever in the window they are pressed.
    qApp->installEventFilter(this);
    PlaceFirstWindow(*this, kPreferredClientSize);
    return true;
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
    const auto withController = [this](const PaneCreateFn& create) {
        return [this, &create](QWidget* parent) { return create(parent, *m_pController); };
    };
    m_wndSplitter = new CSplitterWnd(this);
    if (!m_wndSplitter->CreateStatic(1, 2)) {
        m_strCreationError = "the splitter could not be made";
    } else if (!m_wndSplitter->CreateView(0, kLeftPaneColumn, withController(m_paneClasses.left),
                                          QSize(kLeftPaneWidth, 100))) {
        m_strCreationError = "the tree pane could not be made: " + m_wndSplitter->CreationError();
    } else if (!m_wndSplitter->CreateView(0, kRightPaneColumn, withController(m_paneClasses.right),
                                          QSize(100, 100))) {
        m_strCreationError = "the hex pane could not be made: " + m_wndSplitter->CreationError();
    } else {
        SetLiteralWindowTitle(this, QStringLiteral("Tarnwick"));
        ConnectPanes();
        // The bar between the panes is a control of its own to a screen reader.
        m_wndSplitter->handle(kRightPaneColumn)
            ->setAccessibleName(QStringLiteral("Divider between Structure and Bytes"));
        setCentralWidget(m_wndSplitter);
        return true;
    }
    // The panes made so far go with the splitter.
    delete m_wndSplitter;
    m_wndSplitter = nullptr;
    return false;
}

// The panes never call each other: the range of the node selected in the tree is framed in the
// hex view through the connection made here.
void CMainFrame::ConnectPanes() {
    auto* left = qobject_cast<CFormLeft*>(LeftPane());
    auto* right = qobject_cast<CFormRight*>(RightPane());
    if (left != nullptr && right != nullptr)
        connect(left, &CFormLeft::rangeSelected, right, &CFormRight::ShowRange);
    ConnectShowInStructure(left, right);
}

// A byte of the hex view shown in the tree: the other way between the panes.
void CMainFrame::ConnectShowInStructure(CFormLeft* left, CFormRight* right) {
    if (left != nullptr && right != nullptr)
        connect(right, &CFormRight::showInStructureRequested, left,
                &CFormLeft::ShowByteInStructure);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QMainWindow::eventFilter(watched, event);
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    auto* left = qobject_cast<CFormLeft*>(LeftPane());
    if (left == nullptr || (button != Qt::BackButton && button != Qt::ForwardButton))
        return QMainWindow::eventFilter(watched, event);
    if (button == Qt::BackButton)
        left->GoBack();
    else
        left->GoForward();
    return true;
}

void CMainFrame::ConnectController() {
    // The title names the file last opened, however it was opened and whatever comes of it.
    connect(m_pController.get(), &CDocumentController::fileOpening, this,
            [this](const std::string& path) {
                SetLiteralWindowTitle(this, QStringLiteral("Tarnwick[") +
                                                QFile::decodeName(QByteArray::fromStdString(path)) +
                                                QStringLiteral("]"));
            });
    connect(m_pController.get(), &CDocumentController::outOfMemory, this, [this] {
        QMessageBox::warning(this, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
    });
}

QWidget* CMainFrame::LeftPane() const {
    return m_wndSplitter == nullptr ? nullptr : m_wndSplitter->GetPane(0, kLeftPaneColumn);
}

QWidget* CMainFrame::RightPane() const {
    return m_wndSplitter == nullptr ? nullptr : m_wndSplitter->GetPane(0, kRightPaneColumn);
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnActivate();
}

void CMainFrame::OnActivate() {
    // Until the user has put the focus into a pane, the frame keeps it: Qt would hand it to the
    // first pane that takes focus, and a pane with the focus acts on keys the user never aimed at
    // it. Afterwards the last active pane gets it back, as the user left it.
    QWidget* target = m_pLastActiveFocus;
    if (target == nullptr || !target->isVisible())
        target = this;
    target->setFocus(Qt::ActiveWindowFocusReason);
}

void CMainFrame::OnFocusChanged(QWidget* now) {
    if (now == nullptr)
        return;
    // Whatever had the focus in a pane gets it back, the hex view included, as in any editor.
    if (IsInPane(LeftPane(), now) || IsInPane(RightPane(), now))
        m_pLastActiveFocus = now;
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
    // A cancelled dialog answers an empty URL, which names no local file.
    if (const std::optional<std::string> path = LocalFilePath(m_chooseFile(this)))
        OpenPath(*path);
}

void CMainFrame::OnAbout() {
    CAboutBox about(this);
    about.DoModal();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The image goes before the windows that show it.
    m_pController->Close();
    QMainWindow::closeEvent(event);
}

} // namespace app
