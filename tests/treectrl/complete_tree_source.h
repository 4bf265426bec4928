// A tree of any size worked out by arithmetic, for the tests that need far more nodes than a
// listed tree can answer for quickly: node 1 is the only top-level node and node k's children are
// nodes fanOut * (k - 1) + 2 to fanOut * k + 1, as far as the last node; every level is full
// but the last. Node k's identity is k shifted left by `idShift` bits: identities that differ in
// their high bits only, as a library's are.
#pragma once

#include "treectrl/tree_node_source.h"

#include <algorithm>
#include <string>

class CompleteTreeSource : public treectrl::CTreeNodeSource {
public:
    CompleteTreeSource(uint64_t nodes, uint32_t fanOut, uint32_t idShift = 0)
        : m_nodes(nodes), m_fanOut(fanOut), m_shift(idShift) {}

    treectrl::NodeId Id(uint64_t node) const { return node << m_shift; }
    uint64_t Node(treectrl::NodeId item) const { return item >> m_shift; }

    bool IsValid(treectrl::NodeId item) const override {
        return item != treectrl::kRootNode && Id(Node(item)) == item && Node(item) >= 1 &&
               Node(item) <= m_nodes;
    }
    uint32_t ChildCount(treectrl::NodeId item) const override {
        if (item == treectrl::kRootNode)
            return m_nodes > 0 ? 1 : 0;
        if (!IsValid(item))
            return 0;
        const uint64_t first = FirstChild(Node(item));
        return first > m_nodes
                   ? 0
                   : static_cast<uint32_t>(std::min<uint64_t>(m_fanOut, m_nodes - first + 1));
    }
    treectrl::NodeId Child(treectrl::NodeId item, uint32_t row) const override {
        if (row >= ChildCount(item))
            return treectrl::kNoItem;
        return Id(item == treectrl::kRootNode ? 1 : FirstChild(Node(item)) + row);
    }
    treectrl::NodeId Parent(treectrl::NodeId item) const override {
        if (!IsValid(item))
            return treectrl::kNoItem;
        const uint64_t node = Node(item);
        return node == 1 ? treectrl::kRootNode : Id((node - 2) / m_fanOut + 1);
    }
    uint32_t Row(treectrl::NodeId item) const override {
        const uint64_t node = Node(item);
        return !IsValid(item) || node == 1 ? 0 : static_cast<uint32_t>((node - 2) % m_fanOut);
    }
    std::string_view FormatLabel(treectrl::NodeId item,
                                 treectrl::LabelBuffer& label) const override {
        label.Clear();
        if (IsValid(item))
            label.Text(std::to_string(Node(item)));
        return label.View();
    }

private:
    uint64_t FirstChild(uint64_t node) const { return m_fanOut * (node - 1) + 2; }

    uint64_t m_nodes;
    uint32_t m_fanOut;
    uint32_t m_shift;
};
