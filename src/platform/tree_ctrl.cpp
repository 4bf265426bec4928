#include "platform/tree_ctrl.h"

#include <algorithm>

CTreeCtrl::CTreeCtrl() {
    m_nodes.push_back({kNoItem, 0, 0, 0});
}

void CTreeCtrl::NotifyBegin() {
    if (m_nUpdateDepth++ == 0 && m_pListener != nullptr)
        m_pListener->OnTreeResetBegin();
}

void CTreeCtrl::NotifyEnd() {
    if (--m_nUpdateDepth == 0 && m_pListener != nullptr)
        m_pListener->OnTreeResetEnd();
}

void CTreeCtrl::BeginUpdate() {
    NotifyBegin();
}
void CTreeCtrl::EndUpdate() {
    NotifyEnd();
}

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
    if (m_bStoredInDisplayOrder && !IsAncestorOfLast(parent))
        m_bStoredInDisplayOrder = false;
    m_labels.append(text.data(), text.size());
    const auto handle = static_cast<HTREEITEM>(m_nodes.size());
    const uint32_t row = m_nodes[parent].childCount++;
    m_nodes.push_back({parent, row, 0, static_cast<uint32_t>(m_labels.size())});
    if (auto list = m_childLists.find(parent); list != m_childLists.end())
        list->second.push_back(handle);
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
    std::unordered_map<HTREEITEM, std::vector<HTREEITEM>>().swap(m_childLists);
    m_pLastList = nullptr;
    m_bStoredInDisplayOrder = true;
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
    return ChildList(item)[row];
}

const std::vector<HTREEITEM>& CTreeCtrl::ChildList(HTREEITEM item) const {
    if (m_pLastList != nullptr && m_hLastListed == item)
        return *m_pLastList;
    auto [list, made] = m_childLists.try_emplace(item);
    if (made) {
        // Children come after their parent; the scan stops at the last one.
        const uint32_t count = m_nodes[item].childCount;
        list->second.reserve(count);
        for (size_t i = size_t{item} + 1; i < m_nodes.size() && list->second.size() < count; ++i) {
            if (m_nodes[i].parent == item)
                list->second.push_back(static_cast<HTREEITEM>(i));
        }
    }
    // Map nodes stay where they are when the map grows, so the pointer stays good until a clear.
    m_hLastListed = item;
    m_pLastList = &list->second;
    return list->second;
}

bool CTreeCtrl::IsAncestorOfLast(HTREEITEM item) const {
    // Depth-first order holds while every new node hangs below the last node or one of its
    // ancestors. Trees here are a handful of levels deep, so the walk up is short.
    HTREEITEM node = static_cast<HTREEITEM>(m_nodes.size() - 1);
    while (node != item && node != TVI_ROOT)
        node = m_nodes[node].parent;
    return node == item;
}

void CTreeCtrl::WalkDisplayOrder(const std::function<void(HTREEITEM, uint32_t)>& visit) const {
    if (m_bStoredInDisplayOrder) {
        // The path from the root to the node being visited.
        std::vector<HTREEITEM> path{TVI_ROOT};
        for (size_t i = 1; i < m_nodes.size(); ++i) {
            while (path.back() != m_nodes[i].parent)
                path.pop_back();
            visit(static_cast<HTREEITEM>(i), static_cast<uint32_t>(path.size() - 1));
            path.push_back(static_cast<HTREEITEM>(i));
        }
        return;
    }
    struct Frame {
        HTREEITEM item;
        uint32_t nextRow;
    };
    std::vector<Frame> stack{{TVI_ROOT, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nextRow == GetChildCount(top.item)) {
            stack.pop_back();
            continue;
        }
        const HTREEITEM child = GetChildItem(top.item, top.nextRow++);
        visit(child, static_cast<uint32_t>(stack.size() - 1));
        stack.push_back({child, 0});
    }
}

size_t CTreeCtrl::MemoryUsage() const {
    size_t lists = 0;
    for (const auto& [item, children] : m_childLists)
        lists += sizeof item + children.capacity() * sizeof(HTREEITEM);
    return m_nodes.size() * sizeof(Node) + m_labels.size() + m_expanded.size() * sizeof(HTREEITEM) +
           lists;
}
