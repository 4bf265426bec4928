// Where Back and Forward lead: the nodes the user left by a jump (following a reference, a find,
// showing a byte in the structure), newest last. Node identities belong to one open file, so the
// history is cleared when the file goes.
#pragma once

#include "treectrl/tree_node_source.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace panes {

class NavigationHistory {
public:
    // So many places are kept each way; older ones are forgotten.
    static constexpr size_t kMaxPlaces = 1000;

    // A jump leaves `from` (kNoItem when nothing was selected, which is not kept). The places
    // Forward would have gone to are dropped, as a browser drops them.
    void Leave(treectrl::NodeId from);
    // Where Back goes from `current`, which Forward then returns to; none at the oldest place.
    std::optional<treectrl::NodeId> Back(treectrl::NodeId current);
    // Where Forward goes from `current`, which Back then returns to; none at the newest place.
    std::optional<treectrl::NodeId> Forward(treectrl::NodeId current);
    bool CanGoBack() const { return !m_back.empty(); }
    bool CanGoForward() const { return !m_forward.empty(); }
    void Clear();

private:
    static void Push(std::vector<treectrl::NodeId>& places, treectrl::NodeId place);
    static std::optional<treectrl::NodeId> Step(std::vector<treectrl::NodeId>& from,
                                                std::vector<treectrl::NodeId>& to,
                                                treectrl::NodeId current);

    std::vector<treectrl::NodeId> m_back;
    std::vector<treectrl::NodeId> m_forward;
};

} // namespace panes
