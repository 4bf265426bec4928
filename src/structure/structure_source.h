// What the tree, the selection mapping and the dump ask of a file's structure, whatever the file
// is: a node source whose nodes may frame bytes of the image.
#pragma once

#include "structure/coff_structure.h"
#include "treectrl/tree_node_source.h"

#include <optional>

class CStructureSource : public CTreeNodeSource {
public:
    // The range that selecting `item` frames, if any.
    virtual std::optional<ShowRange> RangeForItem(NodeId item) const = 0;
};

// An object file's structure as such a source.
class CObjectSource final : public CStructureSource {
public:
    explicit CObjectSource(const CCoffStructure& object) : m_object(object) {}

    bool IsValid(NodeId item) const override { return m_object.IsValid(item); }
    uint32_t ChildCount(NodeId item) const override { return m_object.ChildCount(item); }
    NodeId Child(NodeId item, uint32_t row) const override { return m_object.Child(item, row); }
    NodeId Parent(NodeId item) const override { return m_object.Parent(item); }
    uint32_t Row(NodeId item) const override { return m_object.Row(item); }
    std::string_view FormatLabel(NodeId item, LabelBuffer& label) const override {
        return m_object.FormatLabel(item, label);
    }
    std::optional<ShowRange> RangeForItem(NodeId item) const override {
        return m_object.RangeForItem(item);
    }

private:
    const CCoffStructure& m_object;
};
