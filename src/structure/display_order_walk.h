// Visits every node of a structure in display order, for the dump. Inside the structure library
// only: it visits nothing but nodes the structure gave it, so it asks the structure's unchecked
// answers, where checking each node again would cost as much as the walk itself.
#pragma once

#include "structure/coff_structure.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

class CDisplayOrderWalk {
public:
    // Deeper than the structure ever gets.
    static constexpr size_t kMaxDepth = 8;

    explicit CDisplayOrderWalk(const CCoffStructure& structure) : m_structure(structure) {}

    // Calls visit(item, depth) for every node, depth-first with children in order; depth 0 for
    // the top level. The tree is a handful of levels deep, so only the path to the current node
    // is held.
    template <typename Visit> void Run(Visit visit) const {
        struct Frame {
            NodeId item;
            uint32_t nextRow;
            uint32_t childCount;
        };
        std::array<Frame, kMaxDepth> stack;
        size_t depth = 0;
        stack[0] = {kRootNode, 0, m_structure.ChildCountOfValid(kRootNode)};
        for (;;) {
            Frame& top = stack[depth];
            if (top.nextRow == top.childCount) {
                if (depth == 0)
                    return;
                --depth;
                continue;
            }
            const NodeId child = m_structure.ChildOfValid(top.item, top.nextRow++);
            visit(child, depth);
            const uint32_t children = m_structure.ChildCountOfValid(child);
            if (children != 0 && depth + 1 < stack.size())
                stack[++depth] = {child, 0, children};
        }
    }

    // The label and the range of a node this walk visited.
    std::string_view Label(NodeId item, LabelBuffer& label) const {
        return m_structure.FormatValidLabel(item, label);
    }
    std::optional<ShowRange> Range(NodeId item) const { return m_structure.RangeForValid(item); }

private:
    const CCoffStructure& m_structure;
};
