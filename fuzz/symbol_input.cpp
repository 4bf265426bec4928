// One symbol input: names of the image's symbol records under every cut, and the records the rows
// of "Symbols" stand for, each checked against a plain model.

#include "fuzz_inputs.h"
#include "loaded_input.h"

#include "coff/tables.h"
#include "structure/coff_structure.h"

#include <optional>
#include <string_view>
#include <vector>

using namespace coff;
using namespace structure;

namespace {

// Enough records to reach every rule many times over, while keeping one input well under a
// millisecond.
constexpr uint32_t kMaxRecords = 512;
constexpr size_t kCuts[] = {0, 1, 5, 6, 8, 9, 1023};

std::string Where(uint32_t index) {
    return "record " + std::to_string(index) + ": ";
}

std::string CheckName(ImageView image, const TablePositions& positions, uint32_t index) {
    const std::optional<std::string_view> whole = SymbolName(image, positions, index);
    if (index >= positions.m_symbolCount && whole)
        return Where(index) + "a name past the end of the table";
    if (whole) {
        const auto* begin = reinterpret_cast<const char*>(image.data);
        if (whole->data() < begin || whole->size() > image.size ||
            whole->data() - begin > static_cast<ptrdiff_t>(image.size - whole->size()))
            return Where(index) + "a name outside the image";
        if (whole->find('\0') != std::string_view::npos)
            return Where(index) + "a name holding a NUL";
    }
    // Callers cut names to what they show; a cut name must be the start of the whole one.
    for (size_t cut : kCuts) {
        const std::optional<std::string_view> part = SymbolName(image, positions, index, cut);
        if (part.has_value() != whole.has_value())
            return Where(index) + "a cut of " + std::to_string(cut) +
                   " changes whether it has a name";
        if (part && *part != whole->substr(0, cut))
            return Where(index) + "a cut of " + std::to_string(cut) +
                   " is not a prefix of the name";
    }
    const uint8_t fileRecords = FileNameRecordCount(image, positions, index);
    if (fileRecords == 1 ||
        (fileRecords != 0 && SymbolName(image, positions, index - 1) != ".file"))
        return Where(index) + "file name records outside a .file entry";
    return {};
}

// The rows of "Symbols" against a walk of the table record by record, as a reader goes through it:
// each row stands for the next record, and a file name spread over several records takes them all.
std::string CheckRows(ImageView image) {
    CoffStructure structure;
    structure.Open(image);
    const TablePositions& positions = structure.Positions();
    const NodeId symbols = structure.Child(structure.Child(kRootNode, 0), CoffStructure::kSymbols);
    const uint32_t rows = structure.ChildCount(symbols);
    uint64_t record = 0;
    uint32_t row = 0;
    const bool listed = positions.m_symbolTableOffset != 0;
    while (listed && record < positions.m_symbolCount &&
           image.Contains(positions.SymbolRecordOffset(static_cast<uint32_t>(record)), 18)) {
        if (row >= rows)
            return "record " + std::to_string(record) + " has no row";
        if (row < kMaxRecords && structure.RecordOfSymbolRow(row) != record)
            return "row " + std::to_string(row) + " stands for another record";
        const uint8_t span = FileNameRecordCount(image, positions, static_cast<uint32_t>(record));
        record += span == 0 ? 1 : span;
        ++row;
    }
    if (row != rows)
        return std::to_string(rows) + " rows for " + std::to_string(row) + " listed records";
    return {};
}

} // namespace

InputOutcome RunSymbolInput(const uint8_t* data, size_t size) {
    if (!LoadedInput::Fits(size))
        return {};
    const LoadedInput input(data, size);
    const ImageView image = input.View();
    const TablePositions positions = ComputeTablePositions(image);

    const uint32_t count = positions.m_symbolCount;
    InputOutcome outcome;
    for (uint32_t i = 0; i < count && i < kMaxRecords; ++i) {
        outcome.problem = CheckName(image, positions, i);
        if (!outcome.problem.empty())
            return outcome;
        const std::optional<std::string_view> name = SymbolName(image, positions, i);
        outcome.items += name.has_value();
    }
    for (uint32_t index : {count - 1, count, count + 1, 0xFFFFFFFFu}) {
        outcome.problem = CheckName(image, positions, index);
        if (!outcome.problem.empty())
            return outcome;
    }
    outcome.problem = CheckRows(image);
    return outcome;
}
