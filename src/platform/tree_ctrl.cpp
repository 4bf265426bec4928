#include "platform/tree_ctrl.h"

CTreeCtrl::CTreeCtrl() {
    m_nodes.push_back({kNoItem, 0, 0, 0});
    m_expanded.push_back(true);
}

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
    m_expanded.reserve(m_expanded.size() + nodes);
    m_labels.reserve(m_labels.size() + labelBytes);
}

HTREEITEM CTreeCtrl::InsertItem(std::string_view text, HTREEITEM parent) {
    if (parent >= m_nodes.size())
        parent = TVI_ROOT;
    NotifyBegin();
    m_labels.append(text);
    const auto handle = static_cast<HTREEITEM>(m_nodes.size());
    Node& parentNode = m_nodes[parent];
    const uint32_t row = parentNode.childCount++;
    m_nodes.push_back({parent, row, 0, static_cast<uint32_t>(m_labels.size())});
    m_expanded.push_back(false);
    m_bChildIndexValid = false;
    NotifyEnd();
    return handle;
}

void CTreeCtrl::DeleteAllItems() {
    NotifyBegin();
    // Give the memory back: the next tree may be much smaller.
    std::vector<Node>{m_nodes.front()}.swap(m_nodes);
    m_nodes.front().childCount = 0;
    std::string().swap(m_labels);
    std::vector<bool>{true}.swap(m_expanded);
    std::vector<uint32_t>().swap(m_childStart);
    std::vector<HTREEITEM>().swap(m_children);
    m_bChildIndexValid = false;
    m_hSelected = kNoItem;
    NotifyEnd();
}

bool CTreeCtrl::Expand(HTREEITEM item, TreeExpandCode code) {
    if (!IsValid(item))
        return false;
    const bool expanded = code == TVE_EXPAND;
    if (m_expanded[item] != expanded) {
        m_expanded[item] = expanded;
        if (m_pListener != nullptr && m_nUpdateDepth == 0)
            m_pListener->OnTreeExpanded(item, expanded);
    }
    return true;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return IsValid(item) ? m_nodes[item].parent : kNoItem;
}

std::string_view CTreeCtrl::GetItemText(HTREEITEM item) const {
    if (!IsValid(item))
        return {};
    const uint32_t begin = m_nodes[item - 1].labelEnd;
    return std::string_view(m_labels).substr(begin, m_nodes[item].labelEnd - begin);
}

bool CTreeCtrl::IsExpanded(HTREEITEM item) const {
    return item < m_expanded.size() && m_expanded[item];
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
    return m_nodes.capacity() * sizeof(Node) + m_labels.capacity() + m_expanded.capacity() / 8 +
           (m_childStart.capacity() + m_children.capacity()) * sizeof(uint32_t);
}
