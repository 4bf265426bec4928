// The node store of the structure tree: labels as raw bytes in one arena and four 32-bit fields
// per node, so a tree of millions of nodes costs 16 bytes a node plus its label. It knows nothing
// of widgets; a view attaches as a listener and is told when the store is about to change.
#pragma once

#include "platform/mapped_array.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

using HTREEITEM = uint32_t;
// The hidden root, parent of the top-level nodes. It doubles as "no item": a top-level node has
// no parent item, and a search that finds nothing gives this handle.
inline constexpr HTREEITEM TVI_ROOT = 0;
inline constexpr HTREEITEM kNoItem = 0;

enum TreeExpandCode { TVE_COLLAPSE = 1, TVE_EXPAND = 2 };

class CTreeCtrlListener {
public:
    virtual ~CTreeCtrlListener() = default;
    // Around every change of the store's shape (a batch, a single insert, a clear).
    virtual void OnTreeResetBegin() = 0;
    virtual void OnTreeResetEnd() = 0;
    // A node's expansion state changed without a reset.
    virtual void OnTreeExpanded(HTREEITEM item, bool expanded) = 0;
};

class CTreeCtrl {
public:
    CTreeCtrl();

    // Adds `text` as the last child of `parent` and returns the new node's handle.
    HTREEITEM InsertItem(std::string_view text, HTREEITEM parent = TVI_ROOT);
    void DeleteAllItems();
    bool Expand(HTREEITEM item, TreeExpandCode code);

    // Many inserts as one change for the listener: it is told once, before and after.
    void BeginUpdate();
    void EndUpdate();
    // Room for the nodes and label bytes about to be inserted.
    void Reserve(size_t nodes, size_t labelBytes);

    HTREEITEM GetParentItem(HTREEITEM item) const;
    std::string_view GetItemText(HTREEITEM item) const;
    bool IsExpanded(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const { return m_hSelected; }
    void SelectItem(HTREEITEM item) { m_hSelected = item; }

    // Children, by position among their siblings.
    uint32_t GetChildCount(HTREEITEM item) const;
    HTREEITEM GetChildItem(HTREEITEM item, uint32_t row) const;
    // Position of `item` among its parent's children.
    uint32_t GetItemRow(HTREEITEM item) const;

    // Visits every node in display order (depth-first, children in order) with its depth, 0 for
    // the top level.
    void WalkDisplayOrder(const std::function<void(HTREEITEM, uint32_t)>& visit) const;

    // Number of nodes, the hidden root excluded.
    uint32_t GetCount() const { return static_cast<uint32_t>(m_nodes.size() - 1); }
    bool IsValid(HTREEITEM item) const { return item != kNoItem && item < m_nodes.size(); }

    void SetListener(CTreeCtrlListener* listener) { m_pListener = listener; }

    // Bytes in use by the store and its child lists, for the memory figures.
    size_t MemoryUsage() const;

private:
    struct Node {
        uint32_t parent;
        uint32_t row; // position among the parent's children
        uint32_t childCount;
        uint32_t labelEnd; // the label runs from the previous node's labelEnd to here
    };
    static_assert(sizeof(Node) == 16);

    void NotifyBegin();
    void NotifyEnd();
    // The children of `item` in order, listed on the first lookup: only the nodes a view opens
    // ever get a list, so a tree of millions of nodes needs no index of its own.
    const std::vector<HTREEITEM>& ChildList(HTREEITEM item) const;
    bool IsAncestorOfLast(HTREEITEM item) const;

    CMappedArray<Node> m_nodes;
    CMappedArray<char> m_labels;
    // Few nodes are ever expanded: kept sorted, apart from the nodes.
    std::vector<HTREEITEM> m_expanded;
    mutable std::unordered_map<HTREEITEM, std::vector<HTREEITEM>> m_childLists;
    // A view asks for the children of one node many times in a row: the last list found.
    mutable HTREEITEM m_hLastListed = kNoItem;
    mutable const std::vector<HTREEITEM>* m_pLastList = nullptr;
    // Nodes stored in display order, as a builder that inserts depth-first leaves them: then a
    // walk needs no child lists at all.
    bool m_bStoredInDisplayOrder = true;
    HTREEITEM m_hSelected = kNoItem;
    int m_nUpdateDepth = 0;
    CTreeCtrlListener* m_pListener = nullptr;
};
