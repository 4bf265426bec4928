// The left pane: the structure tree of the open file. It follows the document controller (the
// tree is emptied before the image goes and shown once an accepted image is open) and says which
// bytes the selected node stands for.
#pragma once

#include "panes/navigation_history.h"
#include "treectrl/tree_state.h"

#include <QWidget>

#include <cstdint>

namespace document {
class CDocumentController;
} // namespace document
namespace platform {
class CTreeCtrlView;
} // namespace platform

namespace panes {

class CFormLeft : public QWidget {
    Q_OBJECT
public:
    static constexpr uint32_t kTreeBackground = 0xC0C0C0;

    // `controller` is the frame's and outlives the pane.
    CFormLeft(document::CDocumentController& controller, QWidget* parent = nullptr);
    ~CFormLeft() override;

    // Puts the document's structure in the tree, every node collapsed but "COFF". False, and
    // nothing changed, when no accepted image is open.
    bool ShowStructure();

    // A jump to `target` (a reference followed, a find, a byte shown in the structure): selects it,
    // expanding only its ancestors, so that its bytes are framed; Back returns to the node
    // selected before. False, and nothing changed, for a node the tree does not show.
    bool GoTo(treectrl::NodeId target);
    // Goes to the node that holds byte `offset` of the image, as GoTo does (the hex view's
    // "Show in structure"). False when no structure is shown.
    bool ShowByteInStructure(uint32_t offset);
    // Walk the jumps (Alt+Left and Alt+Right, the mouse's back and forward buttons).
    bool GoBack();
    bool GoForward();
    const NavigationHistory& History() const { return m_history; }

    platform::CTreeCtrlView* TreeView() const { return m_pTree; }
    const treectrl::CTreeState& Tree() const { return m_tree; }

signals:
    // The user selected a node that stands for `count` bytes from `first`.
    void rangeSelected(uint32_t first, uint32_t count);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateTree();
    void CreateHistoryKeys();
    void OnTreeSelChanged(treectrl::NodeId selected);
    bool Reveal(treectrl::NodeId target);

    document::CDocumentController& m_controller;
    treectrl::CTreeState m_tree;
    platform::CTreeCtrlView* m_pTree = nullptr;
    NavigationHistory m_history;
};

} // namespace panes
