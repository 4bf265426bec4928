// One symbol input: names of the image's symbol records under every cut, their label hashes and
// the label index built from them, each checked against a plain model.

#include "fuzz_inputs.h"
#include "loaded_input.h"

#include "coff/label_index.h"
#include "coff/tables.h"

#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Enough records to fill every byte position of the index's radix sort many times over, while
// keeping one input well under a millisecond.
constexpr uint32_t kMaxRecords = 512;
constexpr size_t kCuts[] = {0, 1, 5, 6, 8, 9, 1023};

// The CRC-32 register one bit at a time, without the table the program uses.
uint32_t BitwiseRegister(std::string_view text) {
    uint32_t r = 0xFFFFFFFFu;
    for (unsigned char b : text) {
        r ^= b;
        for (int bit = 0; bit < 8; ++bit)
            r = (r >> 1) ^ (0xEDB88320u & (0u - (r & 1u)));
    }
    return r;
}

std::string Where(uint32_t index) {
    return "record " + std::to_string(index) + ": ";
}

std::string CheckName(const TablePositions& positions, uint32_t index) {
    const std::optional<std::string_view> whole = SymbolName(positions, index);
    if (index >= positions.m_nSymbolCount && whole)
        return Where(index) + "a name past the end of the table";
    if (whole) {
        const auto* begin = reinterpret_cast<const char*>(g_pImage);
        if (whole->data() < begin || whole->size() > g_nImageSize ||
            whole->data() - begin > static_cast<ptrdiff_t>(g_nImageSize - whole->size()))
            return Where(index) + "a name outside the image";
        if (whole->find('\0') != std::string_view::npos)
            return Where(index) + "a name holding a NUL";
    }
    // Callers cut names to what they show; a cut name must be the start of the whole one.
    for (size_t cut : kCuts) {
        const std::optional<std::string_view> part = SymbolName(positions, index, cut);
        if (part.has_value() != whole.has_value())
            return Where(index) + "a cut of " + std::to_string(cut) +
                   " changes whether it has a name";
        if (part && *part != whole->substr(0, cut))
            return Where(index) + "a cut of " + std::to_string(cut) +
                   " is not a prefix of the name";
    }
    const uint8_t fileRecords = FileNameRecordCount(positions, index);
    if (fileRecords == 1 || (fileRecords != 0 && SymbolName(positions, index - 1) != ".file"))
        return Where(index) + "file name records outside a .file entry";
    return {};
}

// Builds the index from the names, and from their first letters so that many labels repeat, and
// asks it about every entry and about a hash it never saw.
std::string CheckIndex(const std::vector<std::string_view>& labels) {
    struct Made {
        uint32_t hash;
        uint32_t record;
    };
    std::vector<Made> made;
    for (uint32_t i = 0; i < labels.size(); ++i) {
        made.push_back({LabelHash(labels[i]), i});
        made.push_back({LabelHash(labels[i].substr(0, 1)), i});
    }
    SymbolLabelIndex index;
    for (const Made& m : made)
        index.Insert(m.hash, m.record);
    index.Seal();

    std::map<uint32_t, std::vector<uint32_t>> model;
    for (uint32_t ordinal = 0; ordinal < made.size(); ++ordinal) {
        const Made& m = made[ordinal];
        std::vector<uint32_t>& same = model[m.hash];
        if (index.OccurrenceBefore(m.hash, ordinal) != same.size())
            return "entry " + std::to_string(ordinal) + " is counted at the wrong repeat";
        if (index.LookupSymbolIndex(m.hash, static_cast<uint32_t>(same.size())) != m.record)
            return "entry " + std::to_string(ordinal) + " finds another record";
        same.push_back(m.record);
    }
    for (const auto& [hash, records] : model) {
        if (index.LookupSymbolIndex(hash, static_cast<uint32_t>(records.size())) != 0)
            return "a repeat beyond the last entry finds a record";
    }
    uint32_t unseen = 0;
    while (model.contains(unseen))
        ++unseen;
    if (index.LookupSymbolIndex(unseen) != 0)
        return "a hash never entered finds a record";
    return {};
}

} // namespace

InputOutcome RunSymbolInput(const uint8_t* data, size_t size) {
    if (!LoadedInput::Fits(size))
        return {};
    LoadedInput image(data, size);
    const TablePositions positions = ComputeTablePositions();

    const uint32_t count = positions.m_nSymbolCount;
    std::vector<std::string_view> labels;
    InputOutcome outcome;
    for (uint32_t i = 0; i < count && i < kMaxRecords; ++i) {
        outcome.problem = CheckName(positions, i);
        if (!outcome.problem.empty())
            return outcome;
        const std::optional<std::string_view> name = SymbolName(positions, i);
        outcome.items += name.has_value();
        const std::string_view label = name.value_or("");
        if (LabelHash(label) != BitwiseRegister(label)) {
            outcome.problem = Where(i) + "the label hash differs from the bitwise CRC register";
            return outcome;
        }
        labels.push_back(label);
    }
    for (uint32_t index : {count - 1, count, count + 1, 0xFFFFFFFFu}) {
        outcome.problem = CheckName(positions, index);
        if (!outcome.problem.empty())
            return outcome;
    }
    outcome.problem = CheckIndex(labels);
    return outcome;
}
