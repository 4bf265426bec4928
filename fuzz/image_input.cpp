// One image input: acceptance, the structure's shape, every node's range and the dump, then a
// second opening of the same image.

#include "fuzz_inputs.h"
#include "loaded_input.h"

#include "coff/acceptance.h"
#include "coff/tables.h"
#include "structure/coff_structure.h"
#include "structure/structure_dump.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

using namespace coff;
using namespace structure;

namespace {

// "COFF", "Header" with at most the thirteen fields of a big object, "Optheader", "Sections",
// "Symbols", "Strings".
constexpr uint64_t kFixedNodes = 19;

struct TopLevelShape {
    std::array<std::string_view, 5> labels; // each a label's start
    uint32_t minRows;
    uint32_t headerFields; // when the whole header lies within the image
    uint32_t headerSize;
};

TopLevelShape ShapeOf(HeaderKind kind) {
    switch (kind) {
    case HeaderKind::Ordinary:
        return {{"Header", "Optheader", "Sections", "Symbols", "Strings"}, 5, 7, 20};
    case HeaderKind::BigObject:
        return {{"Header", "Optheader", "Sections", "Symbols", "Strings"}, 5, 13, 56};
    case HeaderKind::ImportMember:
        return {{"Header", "SymbolName -- \"", "DllName -- \""}, 2, 10, 20};
    case HeaderKind::OtherAnonymous:
        break;
    }
    return {{"Header", "Data"}, 2, 7, 32};
}

std::string CheckTopLevel(const CoffStructure& structure, ImageView image) {
    LabelBuffer label;
    if (structure.ChildCount(kRootNode) != 1 ||
        structure.FormatLabel(structure.Child(kRootNode, 0), label) != "COFF")
        return "the tree does not have the one root COFF";
    const NodeId coff = structure.Child(kRootNode, 0);
    const TopLevelShape shape = ShapeOf(HeaderKindOf(image));
    const uint32_t rows = structure.ChildCount(coff);
    const auto maxRows = static_cast<uint32_t>(std::count_if(
        shape.labels.begin(), shape.labels.end(), [](std::string_view l) { return !l.empty(); }));
    if (rows < shape.minRows || rows > maxRows)
        return "COFF has " + std::to_string(rows) + " children";
    for (uint32_t row = 0; row < rows; ++row) {
        const NodeId node = structure.Child(coff, row);
        if (!structure.FormatLabel(node, label).starts_with(shape.labels[row]))
            return "top-level node " + std::to_string(row) + " is not " +
                   std::string(shape.labels[row]);
        // What an anonymous object lists besides its header is cut to the image.
        const auto range = structure.RangeForItem(node);
        if (row > 0 && shape.minRows == 2 &&
            (!range || uint64_t{range->first} + range->count > image.size))
            return "top-level node " + std::to_string(row) + " frames bytes past the image";
    }
    const uint32_t fields = structure.ChildCount(structure.Child(coff, 0));
    if (image.size >= shape.headerSize ? fields != shape.headerFields : fields > shape.headerFields)
        return "Header has " + std::to_string(fields) + " fields";
    return {};
}

// Walks every node: each is valid, names its parent and its row, and has a label, and what it
// leads to is a node; a value next to it that names no node maps to nothing. Counts the nodes in
// `count`.
std::string CheckLinks(const CoffStructure& structure, uint64_t& count) {
    struct Frame {
        NodeId item;
        uint32_t nextRow;
    };
    std::vector<Frame> stack{{kRootNode, 0}};
    LabelBuffer label;
    count = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nextRow == structure.ChildCount(top.item)) {
            stack.pop_back();
            continue;
        }
        const uint32_t row = top.nextRow++;
        const NodeId parent = top.item;
        const NodeId child = structure.Child(parent, row);
        ++count;
        if (!structure.IsValid(child) || structure.Parent(child) != parent ||
            structure.Row(child) != row)
            return "node " + std::to_string(child) + " does not name its place";
        if (structure.FormatLabel(child, label).empty())
            return "node " + std::to_string(child) + " has an empty label";
        if (const auto reference = structure.ReferenceOf(child);
            reference && !structure.IsValid(reference->target))
            return "node " + std::to_string(child) + " leads to no node";
        stack.push_back({child, 0});
    }
    return {};
}

std::string CheckTree(const CoffStructure& structure, ImageView image, uint64_t& nodes) {
    const size_t imageSize = image.size;
    if (std::string problem = CheckTopLevel(structure, image); !problem.empty())
        return problem;
    if (std::string problem = CheckLinks(structure, nodes); !problem.empty())
        return problem;
    // A section header is 40 bytes and gives 10 nodes, a symbol record 18 bytes and 6 nodes, and
    // relocation entries (4 nodes each) are listed at most once per 10 bytes of the file: so a
    // tree never has more nodes than the file has bytes, however its tables overlap.
    if (nodes > kFixedNodes + imageSize)
        return std::to_string(nodes) + " nodes from " + std::to_string(imageSize) + " bytes";
    // A stale selection must map to nothing rather than to another node's bytes.
    const NodeId symbols = structure.Child(structure.Child(kRootNode, 0), CoffStructure::kSymbols);
    const NodeId pastLast =
        CoffStructure::MakeItem(CoffStructure::NodeKind::Symbol, structure.ChildCount(symbols));
    if (structure.RangeForItem(kNoItem) || structure.RangeForItem(pastLast))
        return "a value that names no node maps to a range";
    return {};
}

// The dump visits every node once and maps each to its range on the way.
std::string DumpWithRanges(const CoffStructure& structure, uint64_t nodes, std::string& problem) {
    std::string text;
    AppendStructureDump(structure, {.ranges = true}, text);
    const auto lines = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
    if (lines != nodes)
        problem = "the dump has " + std::to_string(lines) + " lines for " + std::to_string(nodes) +
                  " nodes";
    return text;
}

// A structure opened after its bytes were written over (a library member first shown after a
// paste) lists the nodes and labels of the bytes as opened, and reads its ranges, all within
// bounds, from the bytes as they are.
std::string CheckOpenedApartFromTheImage(CoffStructure& structure, ImageView opened) {
    std::string labels;
    AppendStructureDump(structure, {}, labels);
    std::vector<uint8_t> written(opened.data, opened.data + opened.size);
    for (uint8_t& byte : written)
        byte = static_cast<uint8_t>(~byte);
    structure.Open({written.data(), opened.size}, opened);
    uint64_t nodes = 0;
    if (std::string problem = CheckLinks(structure, nodes); !problem.empty())
        return problem;
    std::string apart;
    AppendStructureDump(structure, {}, apart);
    if (apart != labels)
        return "the labels follow bytes written after the image was opened";
    std::string ranges;
    AppendStructureDump(structure, {.ranges = true}, ranges);
    structure.Close();
    return {};
}

} // namespace

InputOutcome RunImageInput(const uint8_t* data, size_t size) {
    if (!LoadedInput::Fits(size))
        return {};
    const LoadedInput input(data, size);
    if (!IsAcceptedCoffImage(input.View()))
        return {};

    CoffStructure structure;
    structure.Open(input.View());
    InputOutcome outcome;
    outcome.problem = CheckTree(structure, input.View(), outcome.items);
    if (!outcome.problem.empty())
        return outcome;
    const std::string first = DumpWithRanges(structure, outcome.items, outcome.problem);
    if (!outcome.problem.empty())
        return outcome;

    // Opening the same file again opens its structure again; nothing of the first
    // opening may leak into the second.
    structure.Close();
    if (structure.ChildCount(kRootNode) != 0) {
        outcome.problem = "a closed structure still shows nodes";
        return outcome;
    }
    structure.Open(input.View());
    const std::string second = DumpWithRanges(structure, outcome.items, outcome.problem);
    if (outcome.problem.empty() && second != first)
        outcome.problem = "a second opening of the same image gives another tree";
    if (outcome.problem.empty())
        outcome.problem = CheckOpenedApartFromTheImage(structure, input.View());
    return outcome;
}
