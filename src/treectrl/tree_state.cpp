/*
 * Keeps the expansion state of a node source's tree as a sorted vector of ids, searched by
 * bisection and changed one node at a time or for a whole subtree at once. Replacing the source
 * empties that vector and the selection between two listener calls, because ids of the old tree
 * mean nothing in the new one. Lookups about one item check it first and then ask the source.
 */
#include "treectrl/tree_state.h"

#include <algorithm>

namespace treectrl {

void CTreeState::SetSource(const CTreeNodeSource* source) {
    if (m_pListener != nullptr)
        m_pListener->OnTreeResetBegin();
    m_pSource = source;
    std::vector<NodeId>().swap(m_expanded);
    m_hSelected = kNoItem;
    if (m_pListener != nullptr)
        m_pListener->OnTreeResetEnd();
}

bool CTreeState::Expand(NodeId item, TreeExpand code) {
    if (!IsValid(item))
        return false;
    const bool expanded = code == TreeExpand::Expand;
    // One search serves both purposes: it tells whether the item is present and where to insert it
    // so that the vector stays sorted.
    auto it = std::lower_bound(m_expanded.begin(), m_expanded.end(), item);
    const bool was = it != m_expanded.end() && *it == item;
    if (was == expanded)
        return true;
    if (expanded)
        m_expanded.insert(it, item);
    else
        m_expanded.erase(it);
    if (m_pListener != nullptr)
        m_pListener->OnTreeExpanded(item, expanded);
    return true;
}

ExpandBelowOutcome CTreeState::ExpandBelow(NodeId item, uint64_t rowLimit) {
    ExpandBelowOutcome outcome;
    if (item != kRootNode && !IsValid(item))
        return outcome;
    // Breadth first, so that a bound leaves the levels nearest the node open.
    std::vector<NodeId> level{item};
    std::vector<NodeId> opened;
    size_t next = 0;
    while (next < level.size()) {
        // The queue is read by index and the id copied out, because the push_back calls below may
        // move the vector's storage.
        const NodeId node = level[next++];
        const uint32_t children = GetChildCount(node);
        if (children == 0)
            continue;
        // A node that does not fit is skipped, but the walk goes on, so a smaller one after it may
        // still open. With a limit of 5 and 3 rows counted, a node with 4 children would make 7
        // and sets stopped; a following one with 2 makes exactly 5 and opens.
        if (outcome.rowsBelow + children > rowLimit) {
            outcome.stopped = true;
            continue;
        }
        outcome.rowsBelow += children;
        // Rows below a node that is already open count too, but storing it again would put a
        // duplicate in m_expanded, and a later collapse would remove just one copy.
        if (!IsExpanded(node))
            opened.push_back(node);
        for (uint32_t row = 0; row < children; ++row)
            level.push_back(GetChildItem(node, row));
    }
    // One merge rather than an insertion per node: the sorted list would move its tail each time.
    const auto middle = m_expanded.insert(m_expanded.end(), opened.begin(), opened.end());
    // The new ids arrive in breadth-first order, so this tail needs sorting before the merge,
    // which expects both halves sorted.
    std::sort(middle, m_expanded.end());
    std::inplace_merge(m_expanded.begin(), middle, m_expanded.end());
    // Told after the merge, so a listener that asks IsExpanded gets the new state.
    if (m_pListener != nullptr)
        for (const NodeId node : opened)
            m_pListener->OnTreeExpanded(node, true);
    return outcome;
}

bool CTreeState::IsExpanded(NodeId item) const {
    return item == kRootNode || std::binary_search(m_expanded.begin(), m_expanded.end(), item);
}

NodeId CTreeState::GetParentItem(NodeId item) const {
    if (!IsValid(item))
        return kNoItem;
    // A top-level node has no parent item; the hidden root is not one.
    const NodeId parent = m_pSource->Parent(item);
    return parent == kRootNode ? kNoItem : parent;
}

std::string_view CTreeState::GetItemText(NodeId item, LabelBuffer& buffer) const {
    if (!IsValid(item))
        return buffer.Clear().View();
    return m_pSource->FormatLabel(item, buffer);
}

std::string CTreeState::GetItemText(NodeId item) const {
    LabelBuffer buffer;
    return std::string(GetItemText(item, buffer));
}

std::string_view CTreeState::GetItemMeaning(NodeId item, LabelBuffer& buffer) const {
    if (!IsValid(item))
        return buffer.Clear().View();
    return m_pSource->FormatMeaning(item, buffer);
}

uint32_t CTreeState::GetItemRow(NodeId item) const {
    return IsValid(item) ? m_pSource->Row(item) : 0;
}

} // namespace treectrl
