/*
 * Writes a tree as indented text, appended to a string or sent to a stream in blocks. Both ways
 * walk in display order and build lines with AppendNodeLine, so their text is the same.
 */
#include "app/structure_dump.h"

#include "panes/coff_structure.h"

#include <charconv>

namespace {

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '\\';
}

// Copies the runs between escaped bytes in one piece. For 'a', tab, 'b' it appends "a", then \x09,
// moves start to 2 and finishes with "b".
void AppendEscaped(std::string_view label, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    size_t start = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        const auto c = static_cast<unsigned char>(label[i]);
        if (!NeedsEscape(c))
            continue;
        out.append(label.substr(start, i - start));
        const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escaped, sizeof escaped);
        start = i + 1;
    }
    out.append(label.substr(start));
}

// Eight digits hold the largest value, ffffffff, so to_chars cannot run out of room.
void AppendHex(uint32_t value, std::string& out) {
    char digits[8];
    auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    out.append(digits, result.ptr);
}

void AppendNodeLine(const CTreeCtrl& tree, const CCoffStructure* ranges, HTREEITEM item,
                    size_t depth, std::string& out) {
    out.append(2 * depth, ' ');
    AppendEscaped(tree.GetItemText(item), out);
    if (ranges != nullptr) {
        if (auto range = ranges->RangeForItem(item)) {
            out.append("\t@0x");
            AppendHex(range->first, out);
            out.append("+0x");
            AppendHex(range->count, out);
        }
    }
    out.push_back('\n');
}

constexpr size_t kBlockSize = 1 << 20;

} // namespace

void AppendStructureDump(const CTreeCtrl& tree, const CCoffStructure* ranges, std::string& out) {
    tree.WalkDisplayOrder(
        [&](HTREEITEM item, uint32_t depth) { AppendNodeLine(tree, ranges, item, depth, out); });
}

bool WriteStructureDump(const CTreeCtrl& tree, const CCoffStructure* ranges, std::FILE* stream) {
    std::string block;
    block.reserve(kBlockSize + 2 * 4096);
    bool ok = true;
    auto flush = [&] {
        // After one failed write nothing more is written, but the block is still emptied, so it
        // does not pile up during the rest of the walk.
        ok = ok && std::fwrite(block.data(), 1, block.size(), stream) == block.size();
        block.clear();
    };
    tree.WalkDisplayOrder([&](HTREEITEM item, uint32_t depth) {
        AppendNodeLine(tree, ranges, item, depth, block);
        if (block.size() >= kBlockSize)
            flush();
    });
    flush();
    return ok && std::fflush(stream) == 0;
}
