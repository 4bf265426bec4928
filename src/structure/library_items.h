// The identities of a library's nodes, packed in 64 bits like an object's.
//
// Nodes of the library itself (bit 63 clear):
//   kind (5 bits, 58-62) | member (27 bits, 31-57) | index (31 bits, 0-30)
// Every member has a 60-byte header after the 8-byte signature, so a file under 4 GiB holds fewer
// than 2^32 / 60 < 2^27 members. Indexes count symbols (8- or 4-byte offsets, 2-byte indices)
// and long names (two bytes at least), so they stay below 2^32 / 2 = 2^31.
//
// Nodes inside a member's object (bit 63 set):
//   member (w bits) | inner kind (4 bits) | inner field (5 bits) | ordinal (54 - w bits)
// where w is the bit width of the member count M, so a member index (below M < 2^w) never has all
// its bits set and an identity never equals kRootNode. The ordinal is the object node's index, or
// for a relocation entry and its fields the entry's position among all the member's listed
// entries. An object of D bytes lists fewer than D / 10 relocation entries (CoffStructure caps
// them there), fewer symbols and sections still, and a few dozen header fields; the ordinal is
// below max(D / 10, 256). The bound fits in 54 - w bits:
//   w <= 25: 54 - w >= 29 and D / 10 < 2^32 / 10 < 2^29.
//   w == 26: M >= 2^25, so D <= 2^32 - 60 * 2^25 < 2.13 * 2^30 and D / 10 < 2^28.
//   w == 27: M >= 2^26, so D <= 2^32 - 60 * 2^26 = 2^28 and D / 10 < 2^25 < 2^27.
//   w >= 28 cannot happen (M < 2^27).
// LibraryItems::Fits checks it again for each object member that is opened.
#pragma once

#include "structure/node_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace structure {

enum class LibraryNodeKind : uint8_t {
    Archive = 1,
    Signature,
    Member,       // index 0
    MemberHeader, // index 0
    HeaderField,  // index: field
    Data,         // index 0
    LinkerPart,   // index: LinkerPart
    LinkerSymbol, // index: symbol row of the first member's "Symbols", the second's "Indices"
    MemberOffset, // index: row of the second linker member's "Offsets"
    LongName,     // index: name
};

// What a linker member lists below its header.
enum class LinkerPart : uint32_t {
    SymbolCount,
    Symbols, // the first member's offsets, one per symbol
    MemberCount,
    MemberOffsets,
    Indices, // the second member's member indices, one per symbol
    Strings,
};

// An object node's identity with its member, unpacked.
struct InnerItem {
    uint32_t member;
    uint32_t kind;
    uint32_t field;
    uint64_t ordinal;
};

class LibraryItems {
public:
    static constexpr uint32_t kMaxMemberBits = 27;
    static constexpr uint32_t kInnerKindBits = 4;
    static constexpr uint32_t kInnerFieldBits = 5;

    // Library nodes.
    static constexpr NodeId Outer(LibraryNodeKind kind, uint32_t member = 0, uint32_t index = 0) {
        return uint64_t{static_cast<uint8_t>(kind)} << 58 | uint64_t{member} << 31 | index;
    }
    static constexpr bool IsInner(NodeId item) { return (item >> 63) != 0; }
    static constexpr LibraryNodeKind OuterKind(NodeId item) {
        return static_cast<LibraryNodeKind>((item >> 58) & 0x1F);
    }
    static constexpr uint32_t OuterMember(NodeId item) {
        return static_cast<uint32_t>(item >> 31) & ((1u << kMaxMemberBits) - 1);
    }
    static constexpr uint32_t OuterIndex(NodeId item) {
        return static_cast<uint32_t>(item) & 0x7FFF'FFFF;
    }

    // Widths for a library of `memberCount` members (fewer than 2^27).
    explicit constexpr LibraryItems(uint32_t memberCount = 0)
        : m_members(memberCount), m_memberBits(static_cast<uint32_t>(std::bit_width(memberCount))),
          m_ordinalBits(54 - m_memberBits) {}

    uint32_t MemberBits() const { return m_memberBits; }
    uint32_t OrdinalBits() const { return m_ordinalBits; }
    // Whether every ordinal of an object of `size` bytes fits (see the bound above).
    bool Fits(uint32_t size) const { return std::max(size / 10, 256u) < OrdinalLimit(); }

    // An object node; kNoItem for a member past the last or a part that does not fit its bits.
    NodeId Inner(const InnerItem& inner) const {
        if (inner.kind >= (1u << kInnerKindBits) || inner.field >= (1u << kInnerFieldBits) ||
            inner.ordinal >= OrdinalLimit() || inner.member >= m_members)
            return kNoItem;
        return uint64_t{1} << 63 | uint64_t{inner.member} << (m_ordinalBits + 9) |
               uint64_t{inner.kind} << (m_ordinalBits + 5) |
               uint64_t{inner.field} << m_ordinalBits | inner.ordinal;
    }
    InnerItem Unpack(NodeId item) const {
        return {static_cast<uint32_t>((item & ~(uint64_t{1} << 63)) >> (m_ordinalBits + 9)),
                static_cast<uint32_t>(item >> (m_ordinalBits + 5)) & 0xF,
                static_cast<uint32_t>(item >> m_ordinalBits) & 0x1F, item & (OrdinalLimit() - 1)};
    }

private:
    uint64_t OrdinalLimit() const { return uint64_t{1} << m_ordinalBits; }

    uint32_t m_members;
    uint32_t m_memberBits;
    uint32_t m_ordinalBits;
};

} // namespace structure
