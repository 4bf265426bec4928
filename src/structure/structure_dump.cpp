#include "structure/structure_dump.h"

#include "structure/coff_structure.h"
#include "structure/depth_first_walk.h"
#include "structure/display_order_walk.h"
#include "structure/library_structure.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

using namespace common;

namespace structure {

namespace {

// A library adds two levels above an object's nodes: the archive and the member.
constexpr size_t kLibraryLevels = 2;
constexpr std::string_view kIndent = "                    ";
static_assert(kIndent.size() == 2 * (DisplayOrderWalk::kMaxDepth + kLibraryLevels));

// The longest line: the indent, every label and meaning byte escaped to four, and a range.
constexpr size_t kMaxLine = kIndent.size() + 8 * LabelBuffer::kMaxLabel + 64;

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

// Writes one node's line at `out` (room for kMaxLine bytes); returns the end. An empty meaning
// adds nothing.
char* PutNodeLine(std::string_view label, const std::optional<ByteRange>& range,
                  std::string_view meaning, size_t depth, char* out) {
    // The line has room for the deepest indent, so all of it is copied by two moves and the end
    // is placed where this depth's indent stops.
    std::memcpy(out, kIndent.data(), kIndent.size());
    out += 2 * depth;
    out = PutEscaped(label, out);
    if (range) {
        out = PutHexNumber(range->first, HexCase::kLower, PutText("\t@0x", out));
        out = PutHexNumber(range->count, HexCase::kLower, PutText("+0x", out));
    }
    if (!meaning.empty())
        out = PutEscaped(meaning, PutText("\t# ", out));
    *out++ = '\n';
    return out;
}

constexpr size_t kBlockSize = 1 << 20;

// Lines appended to a string.
class StringLines {
public:
    explicit StringLines(std::string& out) : m_out(out) {}
    char* Begin() { return m_line; }
    void End(const char* end) { m_out.append(m_line, static_cast<size_t>(end - m_line)); }

private:
    std::string& m_out;
    char m_line[kMaxLine];
};

// Lines written to a stream in large blocks.
class StreamLines {
public:
    explicit StreamLines(std::FILE* stream)
        : m_stream(stream), m_block(std::make_unique<char[]>(kBlockSize + kMaxLine)),
          m_end(m_block.get()) {}
    char* Begin() { return m_end; }
    void End(char* end) {
        m_end = end;
        if (static_cast<size_t>(m_end - m_block.get()) >= kBlockSize)
            Flush();
    }
    // Writes what is left; the reason the first write that failed gave, empty when none did.
    std::error_code Finish() {
        Flush();
        if (!m_error && std::fflush(m_stream) != 0)
            m_error = LastWriteError();
        return m_error;
    }

private:
    void Flush() {
        const auto size = static_cast<size_t>(m_end - m_block.get());
        if (!m_error && std::fwrite(m_block.get(), 1, size, m_stream) != size)
            m_error = LastWriteError();
        m_end = m_block.get();
    }
    // Taken straight after the failing call. A stream that fails without saying why still failed.
    static std::error_code LastWriteError() {
        const int reason = errno != 0 ? errno : EIO;
        return std::error_code(reason, std::generic_category());
    }

    std::FILE* m_stream;
    std::unique_ptr<char[]> m_block;
    char* m_end;
    std::error_code m_error;
};

// An object's tree from `baseDepth` down, its ranges moved by `rangeOffset`.
template <typename Lines>
void DumpObject(const CoffStructure& structure, DumpColumns columns, size_t baseDepth,
                uint32_t rangeOffset, Lines& lines) {
    LabelBuffer label;
    LabelBuffer meaning;
    const DisplayOrderWalk walk(structure);
    walk.Run([&](NodeId item, size_t depth) {
        std::optional<ByteRange> range;
        if (columns.ranges && (range = walk.Range(item)))
            range->first += rangeOffset;
        const std::string_view explained =
            columns.explain ? walk.Meaning(item, meaning) : std::string_view();
        lines.End(PutNodeLine(walk.Label(item, label), range, explained, baseDepth + depth,
                              lines.Begin()));
        return true;
    });
}

// A library's tree: its own nodes asked of the source, each member object's as that object's.
template <typename Lines>
void DumpLibrary(const LibraryStructure& library, DumpColumns columns, Lines& lines) {
    // Archive, member, a part of it, a row of that part; a member's "COFF" is at most as deep as
    // its header, so the object below it stays within the indent.
    constexpr size_t kLibraryDepth = 4;
    LabelBuffer label;
    LabelBuffer meaning;
    WalkDepthFirst<kLibraryDepth>(library, [&](NodeId item, size_t depth) {
        // A member object is the object's own dump, its nodes asked of the object alone.
        if (const auto member = library.ObjectMemberOf(item)) {
            library.WithMemberObject(*member, [&](const CoffStructure& object, uint32_t offset) {
                DumpObject(object, columns, depth, offset, lines);
            });
            return false;
        }
        const auto range = columns.ranges ? library.RangeForItem(item) : std::nullopt;
        const std::string_view explained =
            columns.explain ? library.FormatMeaning(item, meaning) : std::string_view();
        lines.End(
            PutNodeLine(library.FormatLabel(item, label), range, explained, depth, lines.Begin()));
        return true;
    });
}

} // namespace

void AppendStructureDump(const CoffStructure& structure, DumpColumns columns, std::string& out) {
    StringLines lines(out);
    DumpObject(structure, columns, 0, 0, lines);
}

std::error_code WriteStructureDump(const CoffStructure& structure, DumpColumns columns,
                                   std::FILE* stream) {
    StreamLines lines(stream);
    DumpObject(structure, columns, 0, 0, lines);
    return lines.Finish();
}

void AppendStructureDump(const LibraryStructure& library, DumpColumns columns, std::string& out) {
    StringLines lines(out);
    DumpLibrary(library, columns, lines);
}

std::error_code WriteStructureDump(const LibraryStructure& library, DumpColumns columns,
                                   std::FILE* stream) {
    StreamLines lines(stream);
    DumpLibrary(library, columns, lines);
    return lines.Finish();
}

} // namespace structure
