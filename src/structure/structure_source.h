// What the tree, the selection mapping and the dump ask of a file's structure, whatever the file
// is: a node source whose nodes may frame bytes of the image.
#pragma once

#include "structure/coff_structure.h"
#include "treectrl/tree_node_source.h"

#include <optional>

namespace structure {

class CStructureSource : public treectrl::CTreeNodeSource {
public:
    // The range that selecting `item` frames, if any.
    virtual std::optional<ShowRange> RangeForItem(treectrl::NodeId item) const = 0;
};

// An object file's structure as such a source.
class CObjectSource final : public CStructureSource {
public:
    explicit CObjectSource(const CCoffStructure& object) : m_object(object) {}

    bool IsValid(treectrl::NodeId item) const override { return m_object.IsValid(item); }
    uint32_t ChildCount(treectrl::NodeId item) const override { return m_object.ChildCount(item); }
    treectrl::NodeId Child(treectrl::NodeId item, uint32_t row) const override {
        return m_object.Child(item, row);
    }
    treectrl::NodeId Parent(treectrl::NodeId item) const override { return m_object.Parent(item); }
    uint32_t Row(treectrl::NodeId item) const override { return m_object.Row(item); }
    std::string_view FormatLabel(treectrl::NodeId item,
                                 treectrl::LabelBuffer& label) const override {
        return m_object.FormatLabel(item, label);
    }
    std::string_view FormatMeaning(treectrl::NodeId item,
                                   treectrl::LabelBuffer& meaning) const override {
        return m_object.FormatMeaning(item, meaning);
    }
    std::optional<treectrl::Reference> ReferenceOf(treectrl::NodeId item) const override {
        return m_object.ReferenceOf(item);
    }
    std::optional<ShowRange> RangeForItem(treectrl::NodeId item) const override {
        return m_object.RangeForItem(item);
    }
    treectrl::NodeId NodeAt(uint32_t offset) const override { return m_object.NodeAt(offset); }
    const CCoffStructure& Object() const { return m_object; }

private:
    const CCoffStructure& m_object;
};

} // namespace structure
