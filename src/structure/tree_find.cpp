/*
 * Walks a node tree in preorder and tests each label against a folded text. Start turns the given
 * node into a stack of frames, and Continue alternates between testing the top frame's node and
 * moving the stack one node on or back. The stack, the start node and the state live in the object
 * between calls, so a search can stop after any slice and resume. Start must come before Continue,
 * which does nothing unless the state is kRunning.
 */
#include "structure/tree_find.h"

#include "structure/coff_structure.h"

namespace structure {

namespace {

// Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61); bytes outside A to Z, UTF-8 ones included,
// pass unchanged.
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

} // namespace

LabelMatcher::LabelMatcher(std::string_view text) : m_folded(text) {
    for (char& c : m_folded)
        c = Fold(c);
}

bool LabelMatcher::Matches(std::string_view label) const {
    const size_t length = m_folded.size();
    if (length == 0 || label.size() < length)
        return false;
    const char first = m_folded[0];
    // The last place where the whole text still fits; the size test above keeps this subtraction
    // from wrapping.
    const char* const lastStart = label.data() + (label.size() - length);
    for (const char* at = label.data(); at <= lastStart; ++at) {
        if (Fold(*at) != first)
            continue;
        size_t matched = 1;
        while (matched < length && Fold(at[matched]) == m_folded[matched])
            ++matched;
        if (matched == length)
            return true;
    }
    return false;
}

// The cast gives null for any other kind of source, and the three helpers below then use the
// checked NodeSource calls.
TreeFind::TreeFind(const NodeSource& source)
    : m_source(source), m_object(dynamic_cast<const CoffStructure*>(&source)) {}

uint32_t TreeFind::ChildCountOf(NodeId node) const {
    return m_object != nullptr ? m_object->ChildCountOfValid(node) : m_source.ChildCount(node);
}

NodeId TreeFind::ChildOf(NodeId node, uint32_t row) const {
    return m_object != nullptr ? m_object->ChildOfValid(node, row) : m_source.Child(node, row);
}

std::string_view TreeFind::LabelOf(NodeId node) {
    return m_object != nullptr ? m_object->FormatValidLabel(node, m_label)
                               : m_source.FormatLabel(node, m_label);
}

void TreeFind::Start(std::string_view text, NodeId from, FindDirection direction,
                     bool includeFrom) {
    m_matcher = LabelMatcher(text);
    m_direction = direction;
    m_match = kNoItem;
    if (!PlaceAt(from)) {
        PlaceAtEnd(direction == FindDirection::kBackward);
        includeFrom = true;
    }
    // Depth 0 here means the root has no children. Current and the steps read the top frame, so
    // the search must not run without one.
    if (m_depth == 0 || m_matcher.IsEmpty()) {
        m_state = State::kNotFound;
        return;
    }
    m_start = Current();
    m_startPosition = Position();
    m_checkCurrent = includeFrom;
    m_checkedAny = false;
    m_state = State::kRunning;
}

TreeFind::State TreeFind::Continue(uint64_t budget) {
    // Each round costs one unit of budget, even one that only steps off an untested start node.
    for (; m_state == State::kRunning && budget > 0; --budget) {
        if (m_checkCurrent) {
            if (m_matcher.Matches(LabelOf(Current()))) {
                m_match = Current();
                m_state = State::kFound;
                break;
            }
            // Back at the start after a whole round: it was the first node tried, or has just
            // been the last.
            if (Current() == m_start && m_checkedAny) {
                m_state = State::kNotFound;
                break;
            }
            m_checkedAny = true;
        }
        m_checkCurrent = true;
        if (m_direction == FindDirection::kForward)
            StepForward();
        else
            StepBackward();
    }
    return m_state;
}

double TreeFind::Progress() const {
    if (m_state == State::kNotFound)
        return 1;
    if (m_depth == 0)
        return 0;
    double done = m_direction == FindDirection::kForward ? Position() - m_startPosition
                                                         : m_startPosition - Position();
    return done < 0 ? done + 1 : done;
}

// The chain is collected from the node up to the root, then written reversed so that frame 0 is a
// child of the root. A failure leaves m_depth as it was, so the caller must place the walk anew.
bool TreeFind::PlaceAt(NodeId from) {
    if (from == kNoItem || from == kRootNode || !m_source.IsValid(from))
        return false;
    std::array<NodeId, kMaxDepth> chain;
    size_t length = 0;
    for (NodeId node = from; node != kRootNode; node = m_source.Parent(node)) {
        if (node == kNoItem || length == kMaxDepth)
            return false;
        chain[length++] = node;
    }
    NodeId parent = kRootNode;
    for (m_depth = 0; m_depth < length; ++m_depth) {
        const NodeId node = chain[length - 1 - m_depth];
        m_path[m_depth] = {parent, node, m_source.Row(node), m_source.ChildCount(parent)};
        parent = node;
    }
    return true;
}

void TreeFind::PlaceAtEnd(bool last) {
    m_depth = 0;
    const uint32_t count = ChildCountOf(kRootNode);
    if (count == 0)
        return;
    const uint32_t row = last ? count - 1 : 0;
    m_path[m_depth++] = {kRootNode, ChildOf(kRootNode, row), row, count};
    if (last)
        DescendToLast();
}

void TreeFind::DescendToLast() {
    while (m_depth < kMaxDepth) {
        const NodeId node = Current();
        const uint32_t count = ChildCountOf(node);
        if (count == 0)
            return;
        m_path[m_depth++] = {node, ChildOf(node, count - 1), count - 1, count};
    }
}

void TreeFind::StepForward() {
    if (m_depth < kMaxDepth) {
        const NodeId node = Current();
        if (const uint32_t count = ChildCountOf(node); count != 0) {
            m_path[m_depth++] = {node, ChildOf(node, 0), 0, count};
            return;
        }
    }
    // With no child to enter, drops frames until one has a next sibling; if none has, the last
    // node was passed and the walk wraps.
    for (; m_depth > 0; --m_depth) {
        Frame& top = m_path[m_depth - 1];
        if (top.row + 1 < top.count) {
            top.node = ChildOf(top.parent, ++top.row);
            return;
        }
    }
    PlaceAtEnd(false);
}

// Undoes a forward step: the node before this one is the deepest last descendant of its previous
// sibling, or its parent when it is the first child.
void TreeFind::StepBackward() {
    Frame& top = m_path[m_depth - 1];
    if (top.row > 0) {
        top.node = ChildOf(top.parent, --top.row);
        DescendToLast();
        return;
    }
    if (--m_depth == 0)
        PlaceAtEnd(true);
}

// Each level divides its parent's share of the range evenly among the siblings: row 1 of 4, then
// row 2 of 5, gives 0.25 + 0.25 * 2 / 5 = 0.35.
double TreeFind::Position() const {
    double position = 0;
    double scale = 1;
    for (size_t depth = 0; depth < m_depth; ++depth) {
        const Frame& frame = m_path[depth];
        position += scale * frame.row / frame.count;
        scale /= frame.count;
    }
    return position;
}

} // namespace structure
