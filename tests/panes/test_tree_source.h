// A small fixed tree for the tree pane's tests: nodes listed with their parents, named by their
// position in the list plus one.
#pragma once

#include "structure/node_source.h"

#include <string>
#include <vector>

// Answers every tree question from one flat list that is fixed at construction. Child counts,
// children and rows all come from a fresh scan of that list for entries naming the given parent,
// so no links are stored that could disagree. Each call costs time in proportion to the list,
// which suits small trees only.
class TestTreeSource : public structure::NodeSource {
public:
    struct Node {
        // The parent's list position plus one, or kRootNode for a top-level node.
        structure::NodeId parent;
        std::string label;
    };
    explicit TestTreeSource(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}

    bool IsValid(structure::NodeId item) const override {
        return item != structure::kNoItem && item <= m_nodes.size();
    }
    uint32_t ChildCount(structure::NodeId item) const override {
        return static_cast<uint32_t>(Children(item).size());
    }
    structure::NodeId Child(structure::NodeId item, uint32_t row) const override {
        const std::vector<structure::NodeId> children = Children(item);
        return row < children.size() ? children[row] : structure::kNoItem;
    }
    structure::NodeId Parent(structure::NodeId item) const override {
        return IsValid(item) ? m_nodes[item - 1].parent : structure::kNoItem;
    }
    uint32_t Row(structure::NodeId item) const override {
        const std::vector<structure::NodeId> siblings = Children(Parent(item));
        for (uint32_t row = 0; row < siblings.size(); ++row)
            if (siblings[row] == item)
                return row;
        // Also the answer for an item that is not found, so 0 alone does not prove a first child.
        return 0;
    }
    std::string_view FormatLabel(structure::NodeId item,
                                 structure::LabelBuffer& label) const override {
        label.Clear();
        if (IsValid(item))
            label.Text(m_nodes[item - 1].label);
        return label.View();
    }

private:
    // Siblings keep list order: with parents {kRootNode, 1, 1}, Children(1) gives {2, 3}, so
    // Row(3) is 1.
    std::vector<structure::NodeId> Children(structure::NodeId item) const {
        std::vector<structure::NodeId> children;
        if (item != structure::kRootNode && !IsValid(item))
            return children;
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (m_nodes[i].parent == item)
                children.push_back(i + 1);
        return children;
    }

    std::vector<Node> m_nodes;
};
