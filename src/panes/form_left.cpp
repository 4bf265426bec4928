#include "panes/form_left.h"

#include "document/document_controller.h"
#include "panes/dropped_file.h"
#include "platform/drop_files.h"
#include "platform/tree_view.h"

#include <QAction>

using namespace document;
using namespace platform;
using namespace structure;
using namespace treectrl;

namespace panes {

CFormLeft::CFormLeft(CDocumentController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    CreateTree();
    CreateHistoryKeys();
    connect(&m_controller, &CDocumentController::imageReleasing, this, [this] {
        m_history.Clear();
        m_tree.DeleteAllItems();
    });
    connect(&m_controller, &CDocumentController::structureOpened, this,
            [this] { ShowStructure(); });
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
    const CCoffDocument& document = m_controller.Document();
    if (!document.IsAccepted())
        return false;
    return GoTo(document.Structure().NodeAt(offset));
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
    if (m_pTree != nullptr)
        m_pTree->setGeometry(0, 0, width(), height());
}

bool CFormLeft::ShowStructure() {
    const CCoffDocument& document = m_controller.Document();
    if (!document.IsAccepted())
        return false;
    m_tree.DeleteAllItems();
    m_tree.SetSource(&document.Structure());
    m_tree.Expand(m_tree.GetChildItem(kRootNode, 0), TreeExpand::Expand);
    return true;
}

void CFormLeft::OnTreeSelChanged(NodeId selected) {
    const CCoffDocument& document = m_controller.Document();
    if (!document.HasImage() || selected == kNoItem)
        return;
    if (auto range = document.Structure().RangeForItem(selected))
        emit rangeSelected(range->first, range->count);
}

void CFormLeft::dragEnterEvent(QDragEnterEvent* event) {
    AcceptFileDrag(event);
}

void CFormLeft::dropEvent(QDropEvent* event) {
    OpenDroppedFile(event, m_controller);
}

} // namespace panes
