// The left pane: the structure tree of the open file. It follows the document controller (the
// tree is emptied before the image goes and shown once an accepted image is open) and says which
// bytes the selected node stands for.
#pragma once

#include "panes/navigation_history.h"
#include "structure/node_source.h"
#include "structure/tree_find.h"

#include <QWidget>

#include <cstdint>

class QMenu;
class QModelIndex;

namespace document {
class DocumentController;
} // namespace document

namespace panes {

class CTreeCtrlView;
class FindBar;
class FindRunner;

class CFormLeft : public QWidget {
    Q_OBJECT
public:
    static constexpr uint32_t kTreeBackground = 0xC0C0C0;

    // `controller` is the frame's and outlives the pane.
    CFormLeft(document::DocumentController& controller, QWidget* parent = nullptr);
    ~CFormLeft() override;

    // Puts `source`, the structure of an image just opened, in the tree, every node collapsed but
    // the top one ("COFF" or "Archive"). The source stays alive until the image is released.
    // False, and nothing changed, when it shows no node.
    bool ShowStructure(const structure::NodeSource& source);

    // A jump to `target` (a reference followed, a find, a byte shown in the structure): selects it,
    // expanding only its ancestors, so that its bytes are framed; Back returns to the node
    // selected before. False, and nothing changed, for a node the tree does not show.
    bool GoTo(structure::NodeId target);
    // Goes to the node that holds byte `offset` of the image, as GoTo does (the hex view's
    // "Show in structure"). False when no structure is shown.
    bool ShowByteInStructure(uint32_t offset);
    // Walk the jumps (Alt+Left and Alt+Right, the mouse's back and forward buttons).
    bool GoBack();
    bool GoForward();
    // Jumps to where the value of `item` leads, if it leads to a node (Return on a row, "Go to"
    // in its context menu).
    bool FollowReference(structure::NodeId item);
    const NavigationHistory& History() const { return m_history; }

    // Ctrl+F: opens the find bar under the tree, the focus in its text.
    void OpenFind();
    FindBar* FindBarWidget() const { return m_findBar; }
    bool IsFindRunning() const;

    CTreeCtrlView* TreeView() const { return m_tree; }
    // The tree shown, null when none is; and its current node, kNoItem when there is none.
    const structure::NodeSource* Source() const;
    structure::NodeId SelectedItem() const;

signals:
    // The user selected a node that stands for these bytes: the range as the structure made it.
    void rangeSelected(const common::ByteRange& range);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateTree();
    void CreateLayout();
    void CreateHistoryKeys();
    void CreateReferenceCommands();
    void AddReferenceAction(QMenu& menu, structure::NodeId item);
    void OnCurrentChanged(const QModelIndex& current);
    bool Reveal(structure::NodeId target);
    void CreateFindBar();
    // Looks for the bar's text from the selected node; a search running is replaced.
    void FindFromSelection(structure::FindDirection direction, bool includeSelection);
    void CloseFind();

    document::DocumentController& m_controller;
    CTreeCtrlView* m_tree = nullptr;
    NavigationHistory m_history;
    FindBar* m_findBar = nullptr;
    FindRunner* m_findRunner = nullptr;
};

} // namespace panes
