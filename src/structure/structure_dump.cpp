#include "structure/structure_dump.h"

#include "structure/coff_structure.h"
#include "structure/display_order_walk.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::string_view kIndent = "                ";
static_assert(kIndent.size() == 2 * CDisplayOrderWalk::kMaxDepth);

// The longest line: the indent, every label byte escaped to four, and a range.
constexpr size_t kMaxLine = kIndent.size() + 4 * LabelBuffer::kMaxLabel + 64;

constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table[0x7F] = true;
    table['\\'] = true;
    return table;
}();

// Whether any of the 8 bytes in `word` needs escaping: below 0x20, 0x7F or the backslash. Most
// labels need none, so they are tested a word at a time and copied whole.
constexpr bool WordNeedsEscape(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    const auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighBits) != 0; };
    const bool hasControl = ((word - kOnes * 0x20) & ~word & kHighBits) != 0;
    return hasControl || hasZeroByte(word ^ (kOnes * 0x7F)) || hasZeroByte(word ^ (kOnes * '\\'));
}

uint64_t LoadWord(const char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Copies `text` to `out` a word at a time while testing it; false, with `out` partly written, as
// soon as a byte needs escaping. Most labels need none, so the test and the copy are one pass.
bool CopyIfPlain(std::string_view text, char* out) {
    const size_t size = text.size();
    if (size < 8) {
        for (size_t i = 0; i < size; ++i) {
            if (kNeedsEscape[static_cast<unsigned char>(text[i])])
                return false;
            out[i] = text[i];
        }
        return true;
    }
    for (size_t i = 0; i + 8 < size; i += 8) {
        const uint64_t word = LoadWord(text.data() + i);
        if (WordNeedsEscape(word))
            return false;
        std::memcpy(out + i, &word, sizeof word);
    }
    // The last word ends at the last byte and may overlap the one before it.
    const uint64_t last = LoadWord(text.data() + size - 8);
    std::memcpy(out + size - 8, &last, sizeof last);
    return !WordNeedsEscape(last);
}

// Writes the bytes of `label`, escaped, at `out`; returns the end.
char* PutEscaped(std::string_view label, char* out) {
    if (CopyIfPlain(label, out))
        return out + label.size();
    for (char ch : label) {
        const auto c = static_cast<unsigned char>(ch);
        if (!kNeedsEscape[c]) {
            *out++ = ch;
            continue;
        }
        *out++ = '\\';
        *out++ = 'x';
        out = PutHexByte(c, HexCase::kLower, out);
    }
    return out;
}

char* PutText(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes one node's line at `out` (room for kMaxLine bytes); returns the end.
char* PutNodeLine(const CDisplayOrderWalk& walk, bool ranges, HTREEITEM item, size_t depth,
                  LabelBuffer& label, char* out) {
    // The line has room for the deepest indent, so all of it is copied by two moves and the end
    // is placed where this depth's indent stops.
    std::memcpy(out, kIndent.data(), kIndent.size());
    out += 2 * depth;
    out = PutEscaped(walk.Label(item, label), out);
    if (ranges) {
        if (auto range = walk.Range(item)) {
            out = PutHexNumber(range->first, HexCase::kLower, PutText("\t@0x", out));
            out = PutHexNumber(range->count, HexCase::kLower, PutText("+0x", out));
        }
    }
    *out++ = '\n';
    return out;
}

constexpr size_t kBlockSize = 1 << 20;

} // namespace

void AppendStructureDump(const CCoffStructure& structure, bool ranges, std::string& out) {
    LabelBuffer label;
    char line[kMaxLine];
    const CDisplayOrderWalk walk(structure);
    walk.Run([&](HTREEITEM item, size_t depth) {
        out.append(line, PutNodeLine(walk, ranges, item, depth, label, line));
    });
}

bool WriteStructureDump(const CCoffStructure& structure, bool ranges, std::FILE* stream) {
    const auto block = std::make_unique<char[]>(kBlockSize + kMaxLine);
    char* end = block.get();
    LabelBuffer label;
    bool ok = true;
    auto flush = [&] {
        const auto size = static_cast<size_t>(end - block.get());
        ok = ok && std::fwrite(block.get(), 1, size, stream) == size;
        end = block.get();
    };
    const CDisplayOrderWalk walk(structure);
    walk.Run([&](HTREEITEM item, size_t depth) {
        end = PutNodeLine(walk, ranges, item, depth, label, end);
        if (static_cast<size_t>(end - block.get()) >= kBlockSize)
            flush();
    });
    flush();
    return ok && std::fflush(stream) == 0;
}
