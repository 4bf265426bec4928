/*
 * Keeps which items of a node source are expanded, as a sorted vector of handles, and answers
 * questions about single items by checking them before asking the source. Replacing the source
 * drops the expansion and the selection between two listener calls, since handles of the old tree
 * mean nothing in the new one. While no source is set no item is valid, so the lookups give
 * kNoItem, 0 or empty text.
 */
#include "treectrl/tree_ctrl.h"

#include <algorithm>

void CTreeCtrl::SetSource(const CTreeNodeSource* source) {
    if (m_pListener != nullptr)
        m_pListener->OnTreeResetBegin();
    m_pSource = source;
    // Swapping with an empty temporary releases the storage as well; clear() would keep the
    // capacity.
    std::vector<HTREEITEM>().swap(m_expanded);
    m_hSelected = kNoItem;
    if (m_pListener != nullptr)
        m_pListener->OnTreeResetEnd();
}

bool CTreeCtrl::Expand(HTREEITEM item, TreeExpandCode code) {
    if (!IsValid(item))
        return false;
    const bool expanded = code == TVE_EXPAND;
    auto it = std::lower_bound(m_expanded.begin(), m_expanded.end(), item);
    const bool was = it != m_expanded.end() && *it == item;
    // Asking for the state an item already has succeeds, and the listener is not told.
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

bool CTreeCtrl::IsExpanded(HTREEITEM item) const {
    return item == TVI_ROOT || std::binary_search(m_expanded.begin(), m_expanded.end(), item);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    if (!IsValid(item))
        return kNoItem;
    // A top-level node has no parent item; the hidden root is not one.
    const HTREEITEM parent = m_pSource->Parent(item);
    return parent == TVI_ROOT ? kNoItem : parent;
}

std::string_view CTreeCtrl::GetItemText(HTREEITEM item, LabelBuffer& buffer) const {
    if (!IsValid(item))
        return buffer.Clear().View();
    return m_pSource->FormatLabel(item, buffer);
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    LabelBuffer buffer;
    return std::string(GetItemText(item, buffer));
}

uint32_t CTreeCtrl::GetItemRow(HTREEITEM item) const {
    return IsValid(item) ? m_pSource->Row(item) : 0;
}
