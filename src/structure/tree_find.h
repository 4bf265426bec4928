// Find in a structure tree: a case-insensitive substring search over the labels of any node
// source, in display order (depth-first, children in order), from a given node, wrapping at the
// end, forwards or backwards. Nodes the tree never expanded are searched too: the search asks the
// source for children itself and never involves a view.
//
// A search over tens of millions of nodes takes a while, so it runs in slices: Continue visits at
// most a given number of nodes and returns, and the caller (the window's event loop) calls it
// again until it ends, or starts another search, or cancels it. Only the path to the node being
// visited is held, as (node, row, child count) frames, so no node's parent or row is asked for
// after the start, and labels are formatted into one buffer and compared without allocating.
#pragma once

#include "structure/label_buffer.h"
#include "structure/node_source.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace structure {

class CoffStructure;

// Whether a label holds a text, ASCII letters compared without case.
class LabelMatcher {
public:
    explicit LabelMatcher(std::string_view text = {});
    bool IsEmpty() const { return m_folded.empty(); }
    bool Matches(std::string_view label) const;

private:
    std::string m_folded;
};

enum class FindDirection { kForward, kBackward };

class TreeFind {
public:
    enum class State { kIdle, kRunning, kFound, kNotFound };
    // Deeper than any tree a source here gives; deeper nodes are visited but not descended into.
    static constexpr size_t kMaxDepth = 64;

    // `source` outlives the search.
    explicit TreeFind(const NodeSource& source);

    // Starts looking for `text`. The first node tried is `from` itself when `includeFrom` (a
    // search as the user types keeps a node that still matches), otherwise the one after it in
    // `direction`; after the last node comes the first, and the search ends at `from`. Without a
    // valid `from` it starts at the first node (the last one backwards), that node included. An
    // empty text finds nothing.
    void Start(std::string_view text, NodeId from, FindDirection direction, bool includeFrom);
    // Visits at most `budget` nodes; returns the state it leaves the search in.
    State Continue(uint64_t budget);
    // Stops a running search: it ends as if it had found nothing, and reports it as idle.
    void Cancel() { m_state = State::kIdle; }

    State GetState() const { return m_state; }
    bool IsRunning() const { return m_state == State::kRunning; }
    // The node found, once the state is kFound.
    NodeId Match() const { return m_match; }
    // How much of the tree the search has been through, from 0 to 1, estimated from where it is
    // among its ancestors' children.
    double Progress() const;

private:
    // A node on the path: the `row`-th of the `count` children of `parent`.
    struct Frame {
        NodeId parent;
        NodeId node;
        uint32_t row;
        uint32_t count;
    };

    bool PlaceAt(NodeId from);
    void PlaceAtEnd(bool last);
    void DescendToLast();
    // Move to the node after (before) the current one in display order; past the last node
    // (before the first) comes the first (the last).
    void StepForward();
    void StepBackward();
    NodeId Current() const { return m_path[m_depth - 1].node; }
    // The source's answers for nodes it gave the walk.
    uint32_t ChildCountOf(NodeId node) const;
    NodeId ChildOf(NodeId node, uint32_t row) const;
    std::string_view LabelOf(NodeId node);
    double Position() const;

    const NodeSource& m_source;
    // An object's structure behind the source, asked without checking each node again: the walk
    // only visits nodes it gave, and checking them costs a third of the walk.
    const CoffStructure* m_object = nullptr;
    LabelMatcher m_matcher;
    std::array<Frame, kMaxDepth> m_path{};
    size_t m_depth = 0;
    NodeId m_start = kNoItem;
    NodeId m_match = kNoItem;
    FindDirection m_direction = FindDirection::kForward;
    bool m_checkCurrent = false;
    bool m_checkedAny = false;
    double m_startPosition = 0;
    State m_state = State::kIdle;
    LabelBuffer m_label;
};

} // namespace structure
