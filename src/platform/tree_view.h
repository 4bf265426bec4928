// The tree control's window: a QTreeView over the CTreeState's node source through a thin item
// model. Nothing is built per node: the model hands out node identities as internal ids, and the
// view asks only for the rows it shows (uniform row heights), so a tree of millions of nodes costs
// nothing until it is scrolled to.
#pragma once

#include "treectrl/tree_state.h"

#include <QAbstractItemModel>
#include <QTreeView>

class QMenu;

namespace platform {

// A node's identity travels in its index's internal id scrambled, one to one. Qt hashes an index
// as its row plus its internal id, and keeps the low bits of that: identities that differ only in
// their high bits (a library's member headers, one per member) would all fall in one bucket, and
// every node opened would search the ones opened before it.
constexpr quintptr InternalIdFromNode(treectrl::NodeId item) {
    item ^= item >> 30;
    item *= 0xBF58476D1CE4E5B9;
    item ^= item >> 27;
    item *= 0x94D049BB133111EB;
    return item ^ item >> 31;
}
constexpr treectrl::NodeId NodeFromInternalId(quintptr id) {
    id ^= id >> 31 ^ id >> 62;
    id *= 0x319642B2D24D8EC3; // the inverse of 0x94D049BB133111EB modulo 2^64
    id ^= id >> 27 ^ id >> 54;
    id *= 0x96DE1B173F119089; // the inverse of 0xBF58476D1CE4E5B9
    return id ^ id >> 30 ^ id >> 60;
}
static_assert(0x94D049BB133111EBull * 0x319642B2D24D8EC3ull == 1);
static_assert(0xBF58476D1CE4E5B9ull * 0x96DE1B173F119089ull == 1);
static_assert(NodeFromInternalId(InternalIdFromNode(treectrl::kRootNode)) == treectrl::kRootNode);
static_assert(NodeFromInternalId(InternalIdFromNode(uint64_t{1} << 63 | 5)) ==
              (uint64_t{1} << 63 | 5));

class CTreeItemModel : public QAbstractItemModel, public treectrl::CTreeStateListener {
    Q_OBJECT
public:
    explicit CTreeItemModel(treectrl::CTreeState& store, QObject* parent = nullptr);
    ~CTreeItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // None: the view shows no header, but screen readers are shown it regardless.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Inline: the view asks for it several times for every row it lays out.
    treectrl::NodeId ItemFromIndex(const QModelIndex& index) const {
        return index.isValid() ? NodeFromInternalId(index.internalId()) : treectrl::kRootNode;
    }
    QModelIndex IndexFromItem(treectrl::NodeId item) const;

signals:
    // The store expanded or collapsed a node on its own; the view follows.
    void itemExpansionChanged(const QModelIndex& index, bool expanded);

private:
    void OnTreeResetBegin() override;
    void OnTreeResetEnd() override;
    void OnTreeExpanded(treectrl::NodeId item, bool expanded) override;

    treectrl::CTreeState& m_store;
};

class CTreeCtrlView : public QTreeView {
    Q_OBJECT
public:
    // "*" opens the rows below the current node up to this many, and says so when it stops there:
    // Qt's own opening of everything below grew with the square of the rows.
    static constexpr uint64_t kExpandBelowRowLimit = 100'000;

    CTreeCtrlView(treectrl::CTreeState& store, QWidget* parent);

    // The background behind the items, as a 0x00BBGGRR colour; the items' text, lines and
    // expand indicators take a colour that stands out on it, whatever the palette.
    void SetBkColor(uint32_t colorref);
    // Selects the item in the view (and so in the store), as a click would.
    void SelectItem(treectrl::NodeId item);

signals:
    // The selection has moved to `item`, in the view and in the store.
    void selectedItemChanged(treectrl::NodeId item);
    // The context menu of `item` is about to open (a right-click on it, or the menu key or
    // Shift+F10 on the current item): listeners add their actions. A menu left empty is not shown.
    void contextMenuAboutToShow(QMenu* menu, treectrl::NodeId item);
    // Return or Enter was pressed on the current item, `item`.
    void returnPressed(treectrl::NodeId item);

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
    void OnCurrentChanged(const QModelIndex& current);
    void SyncExpansion(const QModelIndex& parent);
    void ExpandBelowCurrent();
    template <typename Handler> void ShowingWhatOpens(Handler handler);
    void RevealChildren(const QModelIndex& index);

    treectrl::CTreeState& m_store;
    CTreeItemModel m_model;
    bool m_bTakingFocus = false;
    // Set while the user's key or click is handled: the node it opened, to be scrolled into view.
    bool m_bUserOpening = false;
    QModelIndex m_openedByUser;
};

} // namespace platform
