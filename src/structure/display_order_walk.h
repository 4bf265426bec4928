// Visits every node of a structure in display order, for the dump. Inside the structure library
// only: it visits nothing but nodes the structure gave it, so it asks the structure's unchecked
// answers, where checking each node again would cost as much as the walk itself.
#pragma once

#include "structure/coff_structure.h"
#include "structure/depth_first_walk.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace structure {

class DisplayOrderWalk {
public:
    // Deeper than the structure ever gets.
    static constexpr size_t kMaxDepth = 8;

    explicit DisplayOrderWalk(const CoffStructure& structure) : m_structure(structure) {}

    // Calls visit(item, depth) for every node, depth-first with children in order; depth 0 for
    // the top level. `visit` returns whether to go into the node's children.
    template <typename Visit> void Run(Visit visit) const {
        WalkDepthFirst<kMaxDepth>(ValidNodes{m_structure}, visit);
    }

    // The label, the range and the meaning of a node this walk visited.
    std::string_view Label(NodeId item, LabelBuffer& label) const {
        return m_structure.FormatValidLabel(item, label);
    }
    std::optional<ByteRange> Range(NodeId item) const { return m_structure.RangeForValid(item); }
    std::string_view Meaning(NodeId item, LabelBuffer& meaning) const {
        return m_structure.FormatValidMeaning(item, meaning);
    }

private:
    // The structure's children as the walk asks for them, without checking nodes it gave.
    struct ValidNodes {
        const CoffStructure& structure;
        uint32_t ChildCount(NodeId item) const { return structure.ChildCountOfValid(item); }
        NodeId Child(NodeId item, uint32_t row) const { return structure.ChildOfValid(item, row); }
    };

    const CoffStructure& m_structure;
};

} // namespace structure
