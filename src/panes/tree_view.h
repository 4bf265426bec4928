// The structure tree's window: a QTreeView over a StructureModel. The view and its selection
// model own which nodes are open and which one is current; nothing else keeps a copy. Nothing is
// built per node: the view asks only for the rows it shows (uniform row heights), so a tree of
// millions of nodes costs nothing until it is scrolled to.
#pragma once

#include "panes/structure_model.h"

#include <QTreeView>

#include <cstdint>

class QMenu;

namespace panes {

// What ExpandBelow did: the rows it counted below the node once done, and whether it stopped at
// its bound, leaving nodes below unopened.
struct ExpandBelowOutcome {
    uint64_t rowsBelow = 0;
    bool stopped = false;
};

class CTreeCtrlView : public QTreeView {
    Q_OBJECT
public:
    // "*" opens the rows below the current node up to this many, and says so when it stops there:
    // Qt's own opening of everything below grew with the square of the rows.
    static constexpr uint64_t kExpandBelowRowLimit = 100'000;

    explicit CTreeCtrlView(QWidget* parent = nullptr);

    StructureModel& Model() { return m_model; }
    const StructureModel& Model() const { return m_model; }

    // The background behind the items, as a 0x00BBGGRR colour; the items' text, lines and
    // expand indicators take a colour that stands out on it, whatever the palette.
    void SetBkColor(uint32_t colorref);
    // Makes `item` current and selected, as a click would, opening its ancestors to show it.
    void SelectItem(structure::NodeId item);
    // The current node; kNoItem when there is none.
    structure::NodeId SelectedItem() const { return NodeAt(currentIndex()); }
    structure::NodeId NodeAt(const QModelIndex& index) const {
        return index.isValid() ? m_model.ItemFromIndex(index) : structure::kNoItem;
    }
    // Opens the nodes below `index` (the invalid index: the whole tree) level by level, as long
    // as the rows its descendants take stay within `rowLimit`; a node whose children would pass it
    // is left as it is, and nothing below it is opened. Each node looked at is a row counted, so
    // the walk ends after at most `rowLimit` + 1 of them.
    ExpandBelowOutcome ExpandBelow(const QModelIndex& index, uint64_t rowLimit);

signals:
    // The context menu of `item` is about to open (a right-click on it, or the menu key or
    // Shift+F10 on the current item): listeners add their actions. A menu left empty is not shown.
    void contextMenuAboutToShow(QMenu* menu, structure::NodeId item);
    // Return or Enter was pressed on the current item, `item`.
    void returnPressed(structure::NodeId item);

protected:
    // Taking the focus never makes an item current: only the user's click or key selects.
    void focusInEvent(QFocusEvent* event) override;
    // Shift+F10 asks for the context menu, Return follows the current item; "*" opens below the
    // current node, bounded; a node the user opens by key or by click scrolls its children into
    // view.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    // The connecting lines are drawn here for every style; the style draws only the expand
    // indicator.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Opens the context menu of the row at `index` at `screenPoint`, if anyone offers something.
    void ShowContextMenu(const QModelIndex& index, const QPoint& screenPoint);
    void ExpandBelowCurrent();
    template <typename Handler> void ShowingWhatOpens(Handler handler);
    void RevealChildren(const QModelIndex& index);

    StructureModel m_model;
    bool m_takingFocus = false;
    // Set while the user's key or click is handled: the node it opened, to be scrolled into view.
    bool m_userOpening = false;
    QModelIndex m_openedByUser;
};

} // namespace panes
