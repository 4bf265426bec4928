// The tree's state over a node source: which source it shows, which nodes the user has
// expanded and which one is selected. It knows nothing of widgets; a view attaches as a listener
// and is told when the source changes.
#pragma once

#include "treectrl/tree_node_source.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace treectrl {

// What Expand does to a node.
enum class TreeExpand { Collapse = 1, Expand = 2 };

// What ExpandBelow did: the rows it counted below the node once done, and whether it stopped at
// its bound, leaving nodes below unopened.
struct ExpandBelowOutcome {
    uint64_t rowsBelow = 0;
    bool stopped = false;
};

class CTreeStateListener {
public:
    virtual ~CTreeStateListener() = default;
    // Around every change of source (a new tree, or none).
    virtual void OnTreeResetBegin() = 0;
    virtual void OnTreeResetEnd() = 0;
    // A node's expansion state changed without a reset.
    virtual void OnTreeExpanded(NodeId item, bool expanded) = 0;
};

class CTreeState {
public:
    // Shows the tree of `source` (null: an empty tree), every node collapsed and none selected.
    // The source must stay alive and unchanged until it is replaced.
    void SetSource(const CTreeNodeSource* source);
    void DeleteAllItems() { SetSource(nullptr); }
    bool Expand(NodeId item, TreeExpand code);
    // Opens the nodes below `item` (kRootNode: the whole tree) level by level, as long as the rows
    // its descendants take stay within `rowLimit`; a node whose children would pass it is left as
    // it is, and nothing below it is opened. The listener hears of each node opened. Each node
    // looked at is a row counted, so the walk ends after at most `rowLimit` + 1 of them.
    ExpandBelowOutcome ExpandBelow(NodeId item, uint64_t rowLimit);

    NodeId GetParentItem(NodeId item) const;
    // The label formatted into `buffer`; empty for an item that names no node.
    std::string_view GetItemText(NodeId item, LabelBuffer& buffer) const;
    std::string GetItemText(NodeId item) const;
    // What the node's value means; empty where its label says all.
    std::string_view GetItemMeaning(NodeId item, LabelBuffer& buffer) const;
    bool IsExpanded(NodeId item) const;
    NodeId GetSelectedItem() const { return m_hSelected; }
    void SelectItem(NodeId item) { m_hSelected = IsValid(item) ? item : kNoItem; }

    // Children, by position among their siblings. Inline, as a view asks for them for every row it
    // lays out; the source answers 0 children and no child for values that name no node, so they
    // need no check of their own.
    uint32_t GetChildCount(NodeId item) const {
        return m_pSource == nullptr ? 0 : m_pSource->ChildCount(item);
    }
    NodeId GetChildItem(NodeId item, uint32_t row) const {
        return m_pSource == nullptr ? kNoItem : m_pSource->Child(item, row);
    }
    // Position of `item` among its parent's children.
    uint32_t GetItemRow(NodeId item) const;

    bool IsEmpty() const { return GetChildCount(kRootNode) == 0; }
    bool IsValid(NodeId item) const {
        return m_pSource != nullptr && item != kNoItem && m_pSource->IsValid(item);
    }

    void SetListener(CTreeStateListener* listener) { m_pListener = listener; }

private:
    const CTreeNodeSource* m_pSource = nullptr;
    // Only what the user opened: kept sorted.
    std::vector<NodeId> m_expanded;
    NodeId m_hSelected = kNoItem;
    CTreeStateListener* m_pListener = nullptr;
};

} // namespace treectrl
