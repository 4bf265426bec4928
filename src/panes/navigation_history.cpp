/*
 * Keeps two stacks, newest place last; a step pops one and pushes the current node on the other,
 * and a fresh jump empties the forward one.
 */
#include "panes/navigation_history.h"

using namespace structure;

namespace panes {

void NavigationHistory::Push(std::vector<NodeId>& places, NodeId place) {
    if (place == kNoItem || (!places.empty() && places.back() == place))
        return;
    // With 1000 places held, the 1001st pushes out the oldest.
    if (places.size() == kMaxPlaces)
        places.erase(places.begin());
    places.push_back(place);
}

void NavigationHistory::Leave(NodeId from) {
    Push(m_back, from);
    m_forward.clear();
}

std::optional<NodeId> NavigationHistory::Step(std::vector<NodeId>& from, std::vector<NodeId>& to,
                                              NodeId current) {
    if (from.empty())
        return std::nullopt;
    const NodeId place = from.back();
    from.pop_back();
    // Push may skip the current node, so one stack can shrink without the other growing.
    Push(to, current);
    return place;
}

std::optional<NodeId> NavigationHistory::Back(NodeId current) {
    return Step(m_back, m_forward, current);
}

std::optional<NodeId> NavigationHistory::Forward(NodeId current) {
    return Step(m_forward, m_back, current);
}

void NavigationHistory::Clear() {
    m_back.clear();
    m_forward.clear();
}

} // namespace panes
