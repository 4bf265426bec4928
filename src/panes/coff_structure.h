// The structure tree of the loaded COFF object and the byte range each node stands for. Free of
// widget code: it fills a CTreeCtrl node store, so the window, the command-line dump and the
// tests all run the same builder and the same mapping.
#pragma once

#include "coff/label_index.h"
#include "coff/tables.h"
#include "platform/tree_ctrl.h"

#include <cstdint>
#include <optional>

class LabelBuffer;

// A byte range as the right pane receives it: first byte and count, not clipped to the image.
struct ShowRange {
    uint32_t first;
    uint32_t count;
    bool operator==(const ShowRange&) const = default;
};

class CCoffStructure {
public:
    explicit CCoffStructure(CTreeCtrl& tree) : m_tree(tree) {}

    // Fills the tree from the current image, which must have been accepted. Does not delete
    // existing nodes: callers empty the tree first.
    void BuildTree();
    // Empties the tree and the label index.
    void Clear();

    // The range that selecting `item` frames, if any.
    std::optional<ShowRange> RangeForItem(HTREEITEM item) const;

    // The hexadecimal number after the first "[0x" of the item's label; 0 without one.
    uint32_t IndexFromLabel(HTREEITEM item) const;

    const TablePositions& Positions() const { return m_positions; }
    const SymbolLabelIndex& SymbolIndex() const { return m_symbolIndex; }

private:
    void AddHeaderNodes(HTREEITEM parent, LabelBuffer& label);
    void AddSectionNodes(HTREEITEM parent, LabelBuffer& label);
    void AddRelocationNodes(uint32_t pointer, uint32_t count, LabelBuffer& label);
    void AddSymbolNodes(HTREEITEM parent, LabelBuffer& label);
    void AddSymbolFieldNodes(HTREEITEM parent, const uint8_t* record, LabelBuffer& label);
    HTREEITEM Insert(const LabelBuffer& label, HTREEITEM parent);

    std::optional<ShowRange> RangeForTopLevel(std::string_view label) const;
    std::optional<ShowRange> RangeForChildOf(HTREEITEM item, HTREEITEM parent) const;
    std::optional<ShowRange> RangeForSectionField(std::string_view label, HTREEITEM parent) const;
    std::optional<ShowRange> RangeForSymbolNode(HTREEITEM item) const;

    CTreeCtrl& m_tree;
    TablePositions m_positions;
    SymbolLabelIndex m_symbolIndex;
    uint16_t m_nMachine = 0;
    uint32_t m_nRelocationBudget = 0; // relocation entries the build may still list

    HTREEITEM m_hCoffItem = kNoItem;
    HTREEITEM m_hHeaderItem = kNoItem;
    HTREEITEM m_hOptHeaderItem = kNoItem;
    HTREEITEM m_hSectionsItem = kNoItem;
    HTREEITEM m_hSymbolsItem = kNoItem;
    HTREEITEM m_hStringsItem = kNoItem;
    HTREEITEM m_hRelocationsItem = kNoItem;
};
