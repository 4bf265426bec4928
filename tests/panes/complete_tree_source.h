// A tree of any size worked out by arithmetic, for the tests that need far more nodes than a
// listed tree can answer for quickly: node 1 is the only top-level node and node k's children are
// nodes fanOut * (k - 1) + 2 to fanOut * k + 1, as far as the last node; every level is full
// but the last. Node k's identity is k shifted left by `idShift` bits: identities that differ in
// their high bits only, as a library's are.
#pragma once

#include "structure/node_source.h"

#include <algorithm>
#include <string>

class CompleteTreeSource : public structure::NodeSource {
public:
    CompleteTreeSource(uint64_t nodes, uint32_t fanOut, uint32_t idShift = 0)
        : m_nodes(nodes), m_fanOut(fanOut), m_shift(idShift) {}

    structure::NodeId Id(uint64_t node) const { return node << m_shift; }
    uint64_t Node(structure::NodeId item) const { return item >> m_shift; }

    bool IsValid(structure::NodeId item) const override {
        return item != structure::kRootNode && Id(Node(item)) == item && Node(item) >= 1 &&
               Node(item) <= m_nodes;
    }
    uint32_t ChildCount(structure::NodeId item) const override {
        if (item == structure::kRootNode)
            return m_nodes > 0 ? 1 : 0;
        if (!IsValid(item))
            return 0;
        const uint64_t first = FirstChild(Node(item));
        return first > m_nodes
                   ? 0
                   : static_cast<uint32_t>(std::min<uint64_t>(m_fanOut, m_nodes - first + 1));
    }
    structure::NodeId Child(structure::NodeId item, uint32_t row) const override {
        if (row >= ChildCount(item))
            return structure::kNoItem;
        return Id(item == structure::kRootNode ? 1 : FirstChild(Node(item)) + row);
    }
    structure::NodeId Parent(structure::NodeId item) const override {
        if (!IsValid(item))
            return structure::kNoItem;
        const uint64_t node = Node(item);
        return node == 1 ? structure::kRootNode : Id((node - 2) / m_fanOut + 1);
    }
    uint32_t Row(structure::NodeId item) const override {
        const uint64_t node = Node(item);
        return !IsValid(item) || node == 1 ? 0 : static_cast<uint32_t>((node - 2) % m_fanOut);
    }
    std::string_view FormatLabel(structure::NodeId item,
                                 structure::LabelBuffer& label) const override {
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
