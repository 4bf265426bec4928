// A small fixed tree for the tree control's tests: nodes listed with their parents, named by their
// position in the list plus one.
#pragma once

#include "treectrl/tree_node_source.h"

#include <string>
#include <vector>

// Answers questions about the tree from a flat list of parent links, without stored child lists or
// rows. ChildCount, Child and Row go through Children, which scans the whole list for a valid item
// or the root, so it suits only small trees. An item is its list position plus one, which is why
// lookups use item - 1.
class TestTreeSource : public treectrl::CTreeNodeSource {
public:
    struct Node {
        treectrl::NodeId parent;
        std::string label;
    };
    explicit TestTreeSource(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}

    bool IsValid(treectrl::NodeId item) const override {
        return item != treectrl::kNoItem && item <= m_nodes.size();
    }
    uint32_t ChildCount(treectrl::NodeId item) const override {
        return static_cast<uint32_t>(Children(item).size());
    }
    treectrl::NodeId Child(treectrl::NodeId item, uint32_t row) const override {
        const std::vector<treectrl::NodeId> children = Children(item);
        return row < children.size() ? children[row] : treectrl::kNoItem;
    }
    treectrl::NodeId Parent(treectrl::NodeId item) const override {
        return IsValid(item) ? m_nodes[item - 1].parent : treectrl::kNoItem;
    }
    uint32_t Row(treectrl::NodeId item) const override {
        const std::vector<treectrl::NodeId> siblings = Children(Parent(item));
        for (uint32_t row = 0; row < siblings.size(); ++row)
            if (siblings[row] == item)
                return row;
        return 0;
    }
    std::string_view FormatLabel(treectrl::NodeId item,
                                 treectrl::LabelBuffer& label) const override {
        label.Clear();
        if (IsValid(item))
            label.Text(m_nodes[item - 1].label);
        return label.View();
    }

private:
    // Rows follow list order, and siblings need not be adjacent: with the parents root, 1, root, 1
    // the children of node 1 are 2 and 4, and node 4 is in row 1.
    std::vector<treectrl::NodeId> Children(treectrl::NodeId item) const {
        std::vector<treectrl::NodeId> children;
        if (item != treectrl::kRootNode && !IsValid(item))
            return children;
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (m_nodes[i].parent == item)
                children.push_back(i + 1);
        return children;
    }

    std::vector<Node> m_nodes;
};
