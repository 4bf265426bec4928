// The one depth-first walk over a structure tree, shared by every walk that visits nodes in
// display order. Only the path to the current node is held, so a tree of millions of nodes costs
// a few frames, and a tree whose nodes are computed on demand is never built.
#pragma once

#include "structure/node_source.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace structure {

// Calls visit(item, depth) for every node below the hidden root of `tree`, depth-first with
// children in order; depth 0 for the top level. `tree` answers ChildCount(item) and
// Child(item, row). `visit` returns whether to go on into the node's children: a node whose
// children another walk covers, or that has none worth asking for, answers false. Nodes deeper
// than kMaxDepth levels are visited but not descended into.
template <size_t kMaxDepth, typename Tree, typename Visit>
void WalkDepthFirst(const Tree& tree, Visit visit) {
    struct Frame {
        NodeId item;
        uint32_t nextRow;
        uint32_t childCount;
    };
    std::array<Frame, kMaxDepth> stack;
    size_t depth = 0;
    stack[0] = {kRootNode, 0, tree.ChildCount(kRootNode)};
    for (;;) {
        Frame& top = stack[depth];
        if (top.nextRow == top.childCount) {
            if (depth == 0)
                return;
            --depth;
            continue;
        }
        const NodeId child = tree.Child(top.item, top.nextRow++);
        if (!visit(child, depth))
            continue;
        const uint32_t children = tree.ChildCount(child);
        if (children != 0 && depth + 1 < stack.size())
            stack[++depth] = {child, 0, children};
    }
}

} // namespace structure
