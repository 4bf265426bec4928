#include "app/main_frame.h"

#include "app/about_box.h"
#include "app/window_placement.h"
#include "app/window_title.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "platform/drop_files.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QUrl>

#include <exception>

using namespace document;
using namespace panes;
using namespace platform;

namespace app {

namespace {

// The panes' places in the splitter.
constexpr int kLeftPaneIndex = 0;
constexpr int kRightPaneIndex = 1;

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

// Makes a pane in `parent`; null when it cannot be made, with `error` saying why. Its reason must
// not unwind through the caller's start-up.
QWidget* MakePane(const CMainFrame::PaneCreateFn& create, QWidget* parent,
                  DocumentController& controller, std::string& error) {
    try {
        if (QWidget* pane = create(parent, controller))
            return pane;
        error = "the window was refused";
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "unknown failure";
    }
    return nullptr;
}

} // namespace

CMainFrame::PaneClasses CMainFrame::DefaultPaneClasses() {
    return {[](QWidget* parent, DocumentController& controller) -> QWidget* {
                return new CFormLeft(controller, parent);
            },
            [](QWidget* parent, DocumentController& controller) -> QWidget* {
                return new CFormRight(controller, parent);
            }};
}

CMainFrame::CMainFrame(PaneClasses panes)
    : m_paneClasses(std::move(panes)), m_controller(std::make_unique<DocumentController>()),
      m_chooseFile(ChooseFileWithDialog) {
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    ConnectController();
}

CMainFrame::~CMainFrame() {
    // The focus moves while the panes go, and they show the document's bytes: they go first.
    disconnect(m_focusWatch);
    delete m_splitter;
    m_splitter = nullptr;
}

bool CMainFrame::LoadFrame() {
    createActions();
    createMenus();
    if (!createPanes())
        return false;
    // The mouse's back and forward buttons walk the jumps wherever in the window they are pressed.
    qApp->installEventFilter(this);
    PlaceFirstWindow(*this, kPreferredClientSize);
    return true;
}

// No shortcuts besides the mnemonics; every command is always enabled.
void CMainFrame::createActions() {
    m_openAction = new QAction(QStringLiteral("&Open"), this);
    connect(m_openAction, &QAction::triggered, this, &CMainFrame::OnOpenFile);

    m_exitAction = new QAction(QStringLiteral("E&xit"), this);
    // The same path as the close box.
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);

    m_aboutAction = new QAction(QStringLiteral("&About"), this);
    connect(m_aboutAction, &QAction::triggered, this, &CMainFrame::OnAbout);
}

void CMainFrame::createMenus() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->addAction(m_openAction);
    fileMenu->addAction(m_exitAction);

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(m_aboutAction);
}

bool CMainFrame::createPanes() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    const struct {
        const PaneCreateFn& create;
        const char* name;
    } panes[] = {{m_paneClasses.left, "the tree pane"}, {m_paneClasses.right, "the hex pane"}};
    for (const auto& pane : panes) {
        std::string error;
        QWidget* made = MakePane(pane.create, m_splitter, *m_controller, error);
        if (made == nullptr) {
            m_creationError = std::string(pane.name) + " could not be made: " + error;
            // The panes made so far go with the splitter.
            delete m_splitter;
            m_splitter = nullptr;
            return false;
        }
        m_splitter->addWidget(made);
    }
    // The tree keeps its width as the window grows or shrinks; the bytes stretch over the rest,
    // whatever share they start with.
    m_splitter->setStretchFactor(kLeftPaneIndex, 0);
    m_splitter->setStretchFactor(kRightPaneIndex, 1);
    m_splitter->setSizes({kLeftPaneWidth, 100});
    // The bar between the panes is a control of its own to a screen reader.
    m_splitter->handle(kRightPaneIndex)
        ->setAccessibleName(QStringLiteral("Divider between Structure and Bytes"));
    SetLiteralWindowTitle(this, QStringLiteral("Tarnwick"));
    ConnectPanes();
    setCentralWidget(m_splitter);
    return true;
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
    connect(m_controller.get(), &DocumentController::fileOpening, this,
            [this](const std::string& path) {
                SetLiteralWindowTitle(this, QStringLiteral("Tarnwick[") +
                                                QFile::decodeName(QByteArray::fromStdString(path)) +
                                                QStringLiteral("]"));
            });
    connect(m_controller.get(), &DocumentController::outOfMemory, this, [this] {
        QMessageBox::warning(this, QCoreApplication::applicationName(),
                             QStringLiteral("Out of memory."));
    });
}

QWidget* CMainFrame::LeftPane() const {
    return m_splitter == nullptr ? nullptr : m_splitter->widget(kLeftPaneIndex);
}

QWidget* CMainFrame::RightPane() const {
    return m_splitter == nullptr ? nullptr : m_splitter->widget(kRightPaneIndex);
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
    QWidget* target = m_lastActiveFocus;
    if (target == nullptr || !target->isVisible())
        target = this;
    target->setFocus(Qt::ActiveWindowFocusReason);
}

void CMainFrame::OnFocusChanged(QWidget* now) {
    if (now == nullptr)
        return;
    // Whatever had the focus in a pane gets it back, the hex view included, as in any editor.
    if (IsInPane(LeftPane(), now) || IsInPane(RightPane(), now))
        m_lastActiveFocus = now;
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
    m_controller->Close();
    QMainWindow::closeEvent(event);
}

} // namespace app
