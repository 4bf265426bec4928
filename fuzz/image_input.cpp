// One image input: acceptance, the tree, every node's range and the dump, then a rebuild.

#include "fuzz_inputs.h"
#include "loaded_input.h"

#include "app/structure_dump.h"
#include "coff/acceptance.h"
#include "panes/coff_structure.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// "COFF", "Header" with its seven fields, "Optheader", "Sections", "Symbols", "Strings".
constexpr uint64_t kFixedNodes = 13;

std::string CheckTopLevel(const CTreeCtrl& tree) {
    if (tree.GetChildCount(TVI_ROOT) != 1 ||
        tree.GetItemText(tree.GetChildItem(TVI_ROOT, 0)) != "COFF")
        return "the tree does not have the one root COFF";
    const HTREEITEM coff = tree.GetChildItem(TVI_ROOT, 0);
    constexpr std::array<std::string_view, 5> kTopLevel = {"Header", "Optheader", "Sections",
                                                           "Symbols", "Strings"};
    if (tree.GetChildCount(coff) != kTopLevel.size())
        return "COFF has " + std::to_string(tree.GetChildCount(coff)) + " children";
    for (uint32_t row = 0; row < kTopLevel.size(); ++row) {
        if (tree.GetItemText(tree.GetChildItem(coff, row)) != kTopLevel[row])
            return "top-level node " + std::to_string(row) + " is not " +
                   std::string(kTopLevel[row]);
    }
    if (tree.GetChildCount(tree.GetChildItem(coff, 0)) != 7)
        return "Header does not have seven fields";
    return {};
}

// Every node is where its parent's child list says it is, and parents come before children.
std::string CheckLinks(const CTreeCtrl& tree) {
    for (HTREEITEM item = 1; item <= tree.GetCount(); ++item) {
        const HTREEITEM parent = tree.GetParentItem(item);
        if (parent >= item)
            return "node " + std::to_string(item) + " has a later parent";
        const uint32_t row = tree.GetItemRow(item);
        if (row >= tree.GetChildCount(parent) || tree.GetChildItem(parent, row) != item)
            return "node " + std::to_string(item) + " is missing from its parent's children";
    }
    return {};
}

std::string CheckTree(const CTreeCtrl& tree, const CCoffStructure& structure, size_t imageSize) {
    // A section header is 40 bytes and gives 10 nodes, a symbol record 18 bytes and 6 nodes, and
    // relocation entries (4 nodes each) are listed at most once per 10 bytes of the file: so a
    // tree never has more nodes than the file has bytes, however its tables overlap.
    if (tree.GetCount() > kFixedNodes + imageSize)
        return std::to_string(tree.GetCount()) + " nodes from " + std::to_string(imageSize) +
               " bytes";
    if (std::string problem = CheckTopLevel(tree); !problem.empty())
        return problem;
    if (std::string problem = CheckLinks(tree); !problem.empty())
        return problem;
    const HTREEITEM symbols = tree.GetChildItem(tree.GetChildItem(TVI_ROOT, 0), 3);
    if (structure.SymbolIndex().size() != tree.GetChildCount(symbols))
        return "the label index has " + std::to_string(structure.SymbolIndex().size()) +
               " entries for " + std::to_string(tree.GetChildCount(symbols)) + " symbol nodes";
    // A stale selection handle must map to nothing rather than to another node's bytes.
    if (structure.RangeForItem(kNoItem) || structure.RangeForItem(tree.GetCount() + 1))
        return "a handle that names no node maps to a range";
    return {};
}

// The dump visits every node once and maps each to its range on the way.
std::string DumpWithRanges(const CTreeCtrl& tree, const CCoffStructure& structure,
                           std::string& problem) {
    std::string text;
    AppendStructureDump(tree, &structure, text);
    const auto lines = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines != tree.GetCount())
        problem = "the dump has " + std::to_string(lines) + " lines for " +
                  std::to_string(tree.GetCount()) + " nodes";
    return text;
}

} // namespace

InputOutcome RunImageInput(const uint8_t* data, size_t size) {
    if (!LoadedInput::Fits(size))
        return {};
    LoadedInput image(data, size);
    if (!IsAcceptedCoffImage())
        return {};

    CTreeCtrl tree;
    CCoffStructure structure(tree);
    structure.BuildTree();
    InputOutcome outcome{CheckTree(tree, structure, size), tree.GetCount()};
    if (!outcome.problem.empty())
        return outcome;
    const std::string first = DumpWithRanges(tree, structure, outcome.problem);
    if (!outcome.problem.empty())
        return outcome;

    // The window rebuilds the same image on a repeated load notice; nothing of the first build
    // may leak into the second.
    structure.Clear();
    if (tree.GetCount() != 0) {
        outcome.problem = "clearing left " + std::to_string(tree.GetCount()) + " nodes";
        return outcome;
    }
    structure.BuildTree();
    const std::string second = DumpWithRanges(tree, structure, outcome.problem);
    if (outcome.problem.empty() && second != first)
        outcome.problem = "a rebuild from the same image gives another tree";
    return outcome;
}
