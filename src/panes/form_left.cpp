#include "panes/form_left.h"

#include "document/document_controller.h"
#include "panes/dropped_file.h"
#include "panes/find_bar.h"
#include "panes/find_runner.h"
#include "panes/tree_view.h"
#include "platform/drop_files.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

using namespace document;
using namespace platform;
using namespace structure;

namespace panes {

CFormLeft::CFormLeft(DocumentController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    CreateTree();
    CreateHistoryKeys();
    CreateReferenceCommands();
    CreateFindBar();
    CreateLayout();
    connect(&m_controller, &DocumentController::imageReleasing, this, [this] {
        // The search reads the structure that is about to go.
        m_findRunner->Cancel();
        m_findBar->ShowProgress(-1);
        m_history.Clear();
        m_tree->Model().SetSource(nullptr);
    });
    connect(&m_controller, &DocumentController::structureOpened, this, &CFormLeft::ShowStructure);
}

CFormLeft::~CFormLeft() = default;

void CFormLeft::CreateTree() {
    m_tree = new CTreeCtrlView(this);
    m_tree->SetBkColor(kTreeBackground);
    m_tree->setAccessibleName(QStringLiteral("Structure"));
    // The view sets its selection model once, with its model, so this stays connected.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CFormLeft::OnCurrentChanged);
    setAcceptDrops(true);
    // The tree view takes drops through its viewport; let them reach the pane.
    m_tree->setAcceptDrops(false);
    m_tree->viewport()->setAcceptDrops(false);
}

void CFormLeft::CreateLayout() {
    // The tree takes the room; the find bar, when open, its own height under it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree);
    layout->addWidget(m_findBar);
}

void CFormLeft::CreateHistoryKeys() {
    // Anywhere in the window, as a browser's; the mouse's side buttons are the frame's to pass on.
    const auto add = [this](QKeySequence keys, bool (CFormLeft::*step)()) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step] { (this->*step)(); });
        addAction(action);
    };
    add(QKeySequence(Qt::ALT | Qt::Key_Left), &CFormLeft::GoBack);
    add(QKeySequence(Qt::ALT | Qt::Key_Right), &CFormLeft::GoForward);
}

void CFormLeft::CreateReferenceCommands() {
    connect(m_tree, &CTreeCtrlView::returnPressed, this,
            [this](NodeId item) { FollowReference(item); });
    connect(m_tree, &CTreeCtrlView::contextMenuAboutToShow, this,
            [this](QMenu* menu, NodeId item) { AddReferenceAction(*menu, item); });
}

const NodeSource* CFormLeft::Source() const {
    return m_tree->Model().Source();
}

NodeId CFormLeft::SelectedItem() const {
    return m_tree->SelectedItem();
}

void CFormLeft::AddReferenceAction(QMenu& menu, NodeId item) {
    if (Source() == nullptr)
        return;
    const auto reference = Source()->ReferenceOf(item);
    if (!reference)
        return;
    // Named after the target, so that the menu says where it leads before it is chosen; a name's
    // '&' is no mnemonic and its tab no shortcut column.
    QString words =
        QString::fromUtf8(reference->words.data(), static_cast<qsizetype>(reference->words.size()));
    words.replace(QLatin1Char('&'), QLatin1String("&&"))
        .replace(QLatin1Char('\t'), QLatin1Char(' '));
    QAction* go = menu.addAction(QStringLiteral("Go to ") + words);
    connect(go, &QAction::triggered, this, [this, item] { FollowReference(item); });
    // The node the menu was opened on names nothing in another file.
    connect(&m_controller, &DocumentController::imageReleasing, &menu, &QMenu::close);
}

bool CFormLeft::FollowReference(NodeId item) {
    if (!m_tree->Model().IsValid(item))
        return false;
    const auto reference = Source()->ReferenceOf(item);
    return reference && GoTo(reference->target);
}

bool CFormLeft::Reveal(NodeId target) {
    if (!m_tree->Model().IsValid(target))
        return false;
    // Selecting scrolls the node into view, which expands its ancestors and nothing else.
    m_tree->SelectItem(target);
    return SelectedItem() == target;
}

bool CFormLeft::GoTo(NodeId target) {
    if (!m_tree->Model().IsValid(target))
        return false;
    const NodeId from = SelectedItem();
    if (from != target)
        m_history.Leave(from);
    return Reveal(target);
}

bool CFormLeft::ShowByteInStructure(uint32_t offset) {
    if (Source() == nullptr)
        return false;
    return GoTo(Source()->NodeAt(offset));
}

bool CFormLeft::GoBack() {
    const auto place = m_history.Back(SelectedItem());
    return place && Reveal(*place);
}

bool CFormLeft::GoForward() {
    const auto place = m_history.Forward(SelectedItem());
    return place && Reveal(*place);
}

void CFormLeft::CreateFindBar() {
    m_findBar = new FindBar(this);
    m_findRunner = new FindRunner(this);
    auto* open = new QAction(this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &CFormLeft::OpenFind);
    addAction(open);
    connect(m_findBar, &FindBar::textEdited, this,
            [this] { FindFromSelection(FindDirection::kForward, true); });
    connect(m_findBar, &FindBar::stepRequested, this,
            [this](FindDirection direction) { FindFromSelection(direction, false); });
    connect(m_findBar, &FindBar::closed, this, &CFormLeft::CloseFind);
    connect(m_findRunner, &FindRunner::progressed, m_findBar, &FindBar::ShowProgress);
    connect(m_findRunner, &FindRunner::found, this, [this](NodeId match) {
        m_findBar->ShowProgress(-1);
        m_findBar->ShowNotFound(false);
        GoTo(match);
    });
    connect(m_findRunner, &FindRunner::notFound, this, [this] {
        m_findBar->ShowProgress(-1);
        m_findBar->ShowNotFound(true);
    });
}

void CFormLeft::OpenFind() {
    m_findBar->Open();
    // At once rather than on the next turn of the event loop: the tree gives up its room now.
    layout()->activate();
}

bool CFormLeft::IsFindRunning() const {
    return m_findRunner->IsRunning();
}

void CFormLeft::CloseFind() {
    m_findRunner->Cancel();
    m_findBar->ShowProgress(-1);
    layout()->activate();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void CFormLeft::FindFromSelection(FindDirection direction, bool includeSelection) {
    const QString text = m_findBar->Text();
    if (text.isEmpty() || Source() == nullptr) {
        m_findRunner->Cancel();
        m_findBar->ShowProgress(-1);
        m_findBar->ShowNotFound(false);
        return;
    }
    m_findRunner->Start(*Source(), text, SelectedItem(), direction, includeSelection);
}

bool CFormLeft::ShowStructure(const NodeSource& source) {
    if (source.ChildCount(kRootNode) == 0)
        return false;
    StructureModel& model = m_tree->Model();
    model.SetSource(&source);
    m_tree->expand(model.index(0, 0));
    // A new file starts at its first row, as the hex view starts at its first byte: the view
    // would keep the last file's scroll position.
    m_tree->scrollToTop();
    return true;
}

void CFormLeft::OnCurrentChanged(const QModelIndex& current) {
    const NodeId selected = m_tree->NodeAt(current);
    if (Source() == nullptr || selected == kNoItem)
        return;
    if (auto range = Source()->RangeForItem(selected))
        emit rangeSelected(*range);
}

void CFormLeft::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormLeft::dropEvent(QDropEvent* event) {
    OpenDroppedFile(event, m_controller);
}

} // namespace panes
