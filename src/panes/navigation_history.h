// Where Back and Forward lead: the nodes the user left by a jump (following a reference, a find,
// showing a byte in the structure), newest last. Node identities belong to one open file, so the
// history is cleared when the file goes.
#pragma once

#include "structure/node_source.h"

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
    void Leave(structure::NodeId from);
    // Where Back goes from `current`, which Forward then returns to; none at the oldest place.
    std::optional<structure::NodeId> Back(structure::NodeId current);
    // Where Forward goes from `current`, which Back then returns to; none at the newest place.
    std::optional<structure::NodeId> Forward(structure::NodeId current);
    bool CanGoBack() const { return !m_back.empty(); }
    bool CanGoForward() const { return !m_forward.empty(); }
    void Clear();

private:
    static void Push(std::vector<structure::NodeId>& places, structure::NodeId place);
    static std::optional<structure::NodeId> Step(std::vector<structure::NodeId>& from,
                                                 std::vector<structure::NodeId>& to,
                                                 structure::NodeId current);

    std::vector<structure::NodeId> m_back;
    std::vector<structure::NodeId> m_forward;
};

} // namespace panes
