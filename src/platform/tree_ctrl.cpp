#include "platform/tree_ctrl.h"

#include <algorithm>

CTreeCtrl::CTreeCtrl() { m_nodes.push_back({kNoItem, 0, 0, 0}); }

void CTreeCtrl::NotifyBegin() {
    if (m_nUpdateDepth++ == 0 && m_pListener != nullptr)
        m_pListener->OnTreeResetBegin();
}

void CTreeCtrl::NotifyEnd() {
    if (--m_nUpdateDepth == 0 && m_pListener != nullptr)
        m_pListener->OnTreeResetEnd();
}

void CTreeCtrl::BeginUpdate() { NotifyBegin(); }
void CTreeCtrl::EndUpdate() { NotifyEnd(); }

void CTreeCtrl::Reserve(size_t nodes, size_t labelBytes) {
    m_nodes.reserve(m_nodes.size() + nodes);
    m_labels.reserve(m_labels.size() + labelBytes);
}

HTREEITEM CTreeCtrl::InsertItem(std::string_view text, HTREEITEM parent) {
    if (parent >= m_nodes.size())
        parent = TVI_ROOT;
    // Node positions in the label arena are 32-bit; a tree whose labels would pass 4 GiB (only a
    // crafted file comes near) keeps its shape, with the labels past that point left empty.
    if (text.size() > UINT32_MAX - m_labels.size())
        text = {};
    NotifyBegin();
    m_labels.append(text.data(), text.size());
    const auto handle = static_cast<HTREEITEM>(m_nodes.size());
    const uint32_t row = m_nodes[parent].childCount++;
    m_nodes.push_back({parent, row, 0, static_cast<uint32_t>(m_labels.size())});
    m_bChildIndexValid = false;
    NotifyEnd();
    return handle;
}

void CTreeCtrl::DeleteAllItems() {
    NotifyBegin();
    // The next tree may be much smaller: give all the memory back.
    m_nodes.Release();
    m_nodes.push_back({kNoItem, 0, 0, 0});
    m_labels.Release();
    std::vector<HTREEITEM>().swap(m_expanded);
    m_childStart.Release();
    m_children.Release();
    m_bChildIndexValid = false;
    m_hSelected = kNoItem;
    NotifyEnd();
}

bool CTreeCtrl::Expand(HTREEITEM item, TreeExpandCode code) {
    if (!IsValid(item))
        return false;
    const bool expanded = code == TVE_EXPAND;
    auto it = std::lower_bound(m_expanded.begin(), m_expanded.end(), item);
    const bool was = it != m_expanded.end() && *it == item;
    if (was == expanded)
        return true;
    if (expanded)
        m_expanded.insert(it, item);
    else
        m_expanded.erase(it);
    if (m_pListener != nullptr && m_nUpdateDepth == 0)
        m_pListener->OnTreeExpanded(item, expanded);
    return true;
}

bool CTreeCtrl::IsExpanded(HTREEITEM item) const {
    return item == TVI_ROOT || std::binary_search(m_expanded.begin(), m_expanded.end(), item);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return IsValid(item) ? m_nodes[item].parent : kNoItem;
}

std::string_view CTreeCtrl::GetItemText(HTREEITEM item) const {
    if (!IsValid(item))
        return {};
    const uint32_t begin = m_nodes[item - 1].labelEnd;
    return {m_labels.data() + begin, m_nodes[item].labelEnd - begin};
}

uint32_t CTreeCtrl::GetChildCount(HTREEITEM item) const {
    return item < m_nodes.size() ? m_nodes[item].childCount : 0;
}

uint32_t CTreeCtrl::GetItemRow(HTREEITEM item) const {
    return IsValid(item) ? m_nodes[item].row : 0;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item, uint32_t row) const {
    if (item >= m_nodes.size() || row >= m_nodes[item].childCount)
        return kNoItem;
    if (!m_bChildIndexValid)
        BuildChildIndex();
    return m_children[m_childStart[item] + row];
}

void CTreeCtrl::BuildChildIndex() const {
    const size_t count = m_nodes.size();
    m_childStart.resize(count);
    uint32_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        m_childStart[i] = next;
        next += m_nodes[i].childCount;
    }
    m_children.resize(next);
    for (size_t i = 1; i < count; ++i)
        m_children[m_childStart[m_nodes[i].parent] + m_nodes[i].row] = static_cast<HTREEITEM>(i);
    m_bChildIndexValid = true;
}

size_t CTreeCtrl::MemoryUsage() const {
    return (m_nodes.size() * sizeof(Node) + m_labels.size() + m_expanded.size() * sizeof(HTREEITEM) +
            (m_childStart.size() + m_children.size()) * sizeof(uint32_t));
}
