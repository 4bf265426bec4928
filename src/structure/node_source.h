// What a structure tree shows, whatever the file: nodes named by identities that the source
// computes on demand. A node is a 64-bit value chosen by the source (never kNoItem nor kRootNode);
// its parent, position, children, label and the bytes it stands for are asked for when they are
// needed, so nothing is stored per node and a tree of millions of nodes costs nothing until it is
// looked at. The window's model, the dump, find and the tests all read a tree through this.
#pragma once

#include "common/byte_range.h"
#include "structure/label_buffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace structure {

// A node's identity.
using NodeId = uint64_t;
// No node: what a search that finds nothing gives.
inline constexpr NodeId kNoItem = 0;
// The hidden root, parent of the top-level nodes: a value no source packs for a node of its own.
inline constexpr NodeId kRootNode = 0xFFFF'FFFF'FFFF'0000;

// Where a node's value leads: another node of the same tree, and the words that name it for a
// menu ("symbol [0x24] exp").
struct Reference {
    NodeId target;
    std::string words;
    bool operator==(const Reference&) const = default;
};

// What a node frames: first byte and count, not clipped to the image. The same value reaches the
// hex view's painter.
using common::ByteRange;

class NodeSource {
public:
    virtual ~NodeSource() = default;

    // Whether `item` names a node of the current tree (the hidden root is not one).
    virtual bool IsValid(NodeId item) const = 0;
    // The children of `item` (kRootNode for the top level); 0 for anything that is not a node.
    virtual uint32_t ChildCount(NodeId item) const = 0;
    // The child at `row`, or kNoItem when there is none.
    virtual NodeId Child(NodeId item, uint32_t row) const = 0;
    // The parent of a valid node: kRootNode for a top-level node; kNoItem for anything invalid.
    virtual NodeId Parent(NodeId item) const = 0;
    // The position of a valid node among its parent's children.
    virtual uint32_t Row(NodeId item) const = 0;
    // Formats the label of a valid node into `label` and returns it; empty for anything else.
    virtual std::string_view FormatLabel(NodeId item, LabelBuffer& label) const = 0;
    // Formats what the value a valid node shows means (its tooltip) into `meaning` and returns
    // it; empty where the label says all, and for anything else.
    virtual std::string_view FormatMeaning(NodeId item, LabelBuffer& meaning) const {
        (void)item;
        return meaning.Clear().View();
    }
    // The node a valid node's value points at, if it points at one the tree has.
    virtual std::optional<Reference> ReferenceOf(NodeId item) const {
        (void)item;
        return std::nullopt;
    }
    // The bytes that selecting `item` frames, for sources whose nodes stand for bytes; none here,
    // and for a node that frames nothing.
    virtual std::optional<ByteRange> RangeForItem(NodeId item) const {
        (void)item;
        return std::nullopt;
    }
    // The node that holds byte `offset` of what the tree shows, for sources whose nodes stand for
    // bytes: the deepest, whose range is the smallest. kNoItem here, and for an offset no node
    // holds.
    virtual NodeId NodeAt(uint32_t offset) const {
        (void)offset;
        return kNoItem;
    }
};

} // namespace structure
