#include "panes/form_left.h"

#include "document/document_controller.h"
#include "panes/dropped_file.h"
#include "panes/find_bar.h"
#include "panes/find_runner.h"
#include "platform/drop_files.h"
#include "platform/tree_view.h"

#include <QAction>
#include <QMenu>

using namespace document;
using namespace platform;
using namespace structure;
using namespace treectrl;

namespace panes {

CFormLeft::CFormLeft(CDocumentController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    CreateTree();
    CreateHistoryKeys();
    CreateReferenceCommands();
    CreateFindBar();
    connect(&m_controller, &CDocumentController::imageReleasing, this, [this] {
        // The search reads the structure that is about to go.
        m_findRunner->Cancel();
        m_findBar->ShowProgress(-1);
        m_history.Clear();
        m_tree.DeleteAllItems();
        m_source = nullptr;
    });
    connect(&m_controller, &CDocumentController::structureOpened, this, &CFormLeft::ShowStructure);
}

CFormLeft::~CFormLeft() {
    // The tree view goes before the tree state it shows; the image stays with the document.
    delete m_pTree;
    m_pTree = nullptr;
    m_tree.SetListener(nullptr);
}

void CFormLeft::CreateTree() {
    m_pTree = new CTreeCtrlView(m_tree, this);
    m_pTree->setGeometry(rect());
    m_pTree->SetBkColor(kTreeBackground);
    m_pTree->setAccessibleName(QStringLiteral("Structure"));
    connect(m_pTree, &CTreeCtrlView::selectedItemChanged, this,
            [this](NodeId selected) { OnTreeSelChanged(selected); });
    setAcceptDrops(true);
    // The tree view takes drops through its viewport; let them reach the pane.
    m_pTree->setAcceptDrops(false);
    m_pTree->viewport()->setAcceptDrops(false);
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
    connect(m_pTree, &CTreeCtrlView::returnPressed, this,
            [this](NodeId item) { FollowReference(item); });
    connect(m_pTree, &CTreeCtrlView::contextMenuAboutToShow, this,
            [this](QMenu* menu, NodeId item) { AddReferenceAction(*menu, item); });
}

void CFormLeft::AddReferenceAction(QMenu& menu, NodeId item) {
    if (m_source == nullptr)
        return;
    const auto reference = m_source->ReferenceOf(item);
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
    connect(&m_controller, &CDocumentController::imageReleasing, &menu, &QMenu::close);
}

bool CFormLeft::FollowReference(NodeId item) {
    if (m_source == nullptr || !m_tree.IsValid(item))
        return false;
    const auto reference = m_source->ReferenceOf(item);
    return reference && GoTo(reference->target);
}

bool CFormLeft::Reveal(NodeId target) {
    if (!m_tree.IsValid(target))
        return false;
    // Selecting scrolls the node into view, which expands its ancestors and nothing else.
    m_pTree->SelectItem(target);
    return m_tree.GetSelectedItem() == target;
}

bool CFormLeft::GoTo(NodeId target) {
    if (!m_tree.IsValid(target))
        return false;
    const NodeId from = m_tree.GetSelectedItem();
    if (from != target)
        m_history.Leave(from);
    return Reveal(target);
}

bool CFormLeft::ShowByteInStructure(uint32_t offset) {
    if (m_source == nullptr)
        return false;
    return GoTo(m_source->NodeAt(offset));
}

bool CFormLeft::GoBack() {
    const auto place = m_history.Back(m_tree.GetSelectedItem());
    return place && Reveal(*place);
}

bool CFormLeft::GoForward() {
    const auto place = m_history.Forward(m_tree.GetSelectedItem());
    return place && Reveal(*place);
}

void CFormLeft::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CFormLeft::LayoutChildren() {
    if (m_pTree == nullptr)
        return;
    const int barHeight = m_findBar->isVisible() ? m_findBar->sizeHint().height() : 0;
    m_pTree->setGeometry(0, 0, width(), height() - barHeight);
    m_findBar->setGeometry(0, height() - barHeight, width(), barHeight);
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
    LayoutChildren();
}

bool CFormLeft::IsFindRunning() const {
    return m_findRunner->IsRunning();
}

void CFormLeft::CloseFind() {
    m_findRunner->Cancel();
    m_findBar->ShowProgress(-1);
    LayoutChildren();
    m_pTree->setFocus(Qt::OtherFocusReason);
}

void CFormLeft::FindFromSelection(FindDirection direction, bool includeSelection) {
    const QString text = m_findBar->Text();
    if (text.isEmpty() || m_source == nullptr) {
        m_findRunner->Cancel();
        m_findBar->ShowProgress(-1);
        m_findBar->ShowNotFound(false);
        return;
    }
    m_findRunner->Start(*m_source, text, m_tree.GetSelectedItem(), direction, includeSelection);
}

bool CFormLeft::ShowStructure(const CStructureSource& source) {
    if (source.ChildCount(kRootNode) == 0)
        return false;
    m_tree.DeleteAllItems();
    m_source = &source;
    m_tree.SetSource(&source);
    m_tree.Expand(m_tree.GetChildItem(kRootNode, 0), TreeExpand::Expand);
    // A new file starts at its first row, as the hex view starts at its first byte: the view
    // would keep the last file's scroll position.
    m_pTree->scrollToTop();
    return true;
}

void CFormLeft::OnTreeSelChanged(NodeId selected) {
    if (m_source == nullptr || selected == kNoItem)
        return;
    if (auto range = m_source->RangeForItem(selected))
        emit rangeSelected(range->first, range->count);
}

void CFormLeft::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormLeft::dropEvent(QDropEvent* event) {
    OpenDroppedFile(event, m_controller);
}

} // namespace panes
