// The tree control's state over a node source: which source it shows, which nodes the user has
// expanded and which one is selected. It knows nothing of widgets; a view attaches as a listener
// and is told when the source changes.
#pragma once

#include "treectrl/tree_node_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TreeExpandCode { TVE_COLLAPSE = 1, TVE_EXPAND = 2 };

class CTreeCtrlListener {
public:
    virtual ~CTreeCtrlListener() = default;
    // Around every change of source (a new tree, or none).
    virtual void OnTreeResetBegin() = 0;
    virtual void OnTreeResetEnd() = 0;
    // A node's expansion state changed without a reset.
    virtual void OnTreeExpanded(HTREEITEM item, bool expanded) = 0;
};

class CTreeCtrl {
public:
    // Shows the tree of `source` (null: an empty tree), every node collapsed and none selected.
    // The source must stay alive and unchanged until it is replaced.
    void SetSource(const CTreeNodeSource* source);
    void DeleteAllItems() { SetSource(nullptr); }
    bool Expand(HTREEITEM item, TreeExpandCode code);

    HTREEITEM GetParentItem(HTREEITEM item) const;
    // The label formatted into `buffer`; empty for an item that names no node.
    std::string_view GetItemText(HTREEITEM item, LabelBuffer& buffer) const;
    std::string GetItemText(HTREEITEM item) const;
    bool IsExpanded(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const { return m_hSelected; }
    void SelectItem(HTREEITEM item) { m_hSelected = IsValid(item) ? item : kNoItem; }

    // Children, by position among their siblings. Inline, as a view asks for them for every row it
    // lays out; the source answers 0 children and no child for values that name no node, so they
    // need no check of their own.
    uint32_t GetChildCount(HTREEITEM item) const {
        return m_pSource == nullptr ? 0 : m_pSource->ChildCount(item);
    }
    HTREEITEM GetChildItem(HTREEITEM item, uint32_t row) const {
        return m_pSource == nullptr ? kNoItem : m_pSource->Child(item, row);
    }
    // Position of `item` among its parent's children.
    uint32_t GetItemRow(HTREEITEM item) const;

    bool IsEmpty() const { return GetChildCount(TVI_ROOT) == 0; }
    bool IsValid(HTREEITEM item) const {
        return m_pSource != nullptr && item != kNoItem && m_pSource->IsValid(item);
    }

    void SetListener(CTreeCtrlListener* listener) { m_pListener = listener; }

private:
    const CTreeNodeSource* m_pSource = nullptr;
    // Only what the user opened: kept sorted.
    std::vector<HTREEITEM> m_expanded;
    HTREEITEM m_hSelected = kNoItem;
    CTreeCtrlListener* m_pListener = nullptr;
};
