// Which node holds a byte: of the nodes whose range holds it, the one with the smallest range,
// and of equal ranges the deeper one. Worked out from the table positions (the header, the
// section table, each section's raw data and relocation table, the symbol table with its record
// size, the string table), never by walking the tree: only the few nodes whose range can hold the
// byte are asked for their range.
#pragma once

#include "structure/coff_structure.h"
#include "structure/node_source.h"

#include <cstdint>
#include <optional>

namespace structure {

// Keeps, of the candidates it is shown, the node with the smallest range that holds `offset`.
// Candidates come shallow first: a later one of the same size (a child framing all its parent
// does) takes the place.
class SmallestHolder {
public:
    explicit SmallestHolder(uint32_t offset) : m_offset(offset) {}

    void Consider(NodeId item, std::optional<ByteRange> range) {
        if (!range || m_offset < range->first ||
            m_offset - uint64_t{range->first} >= range->count || range->count > m_bestSize)
            return;
        m_best = item;
        m_bestSize = range->count;
    }
    NodeId Best() const { return m_best; }

private:
    uint32_t m_offset;
    NodeId m_best = kNoItem;
    uint64_t m_bestSize = UINT64_MAX;
};

} // namespace structure
