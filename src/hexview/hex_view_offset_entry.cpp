/*
 * Turns typed text into a byte offset or the reason it is refused. The text loses its outer
 * blanks, then one sign, then a prefix, and the rest must be hex digits throughout. Range checks
 * come last, on the final target.
 */
#include "hexview/hex_view_offset_entry.h"

#include <optional>

namespace hexview {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<uint32_t> HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

// The value of `digits`, held at 2^40 at most: any offset that large is past every end, so a long
// run of digits cannot wrap back into the data.
std::optional<uint64_t> HexValue(std::string_view digits) {
    constexpr uint64_t kCeiling = uint64_t{1} << 40;
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = HexDigitValue(c);
        if (!digit)
            return std::nullopt;
        // The ceiling is tested before multiplying, so eleven F digits give 2^44 - 1 and a twelfth
        // brings the value back to 2^40.
        value = value >= kCeiling ? kCeiling : value * 16 + *digit;
    }
    return value;
}

} // namespace

OffsetEntry ParseOffsetEntry(std::string_view text, uint32_t caret, uint32_t size) {
    text = TrimBlanks(text);
    int sign = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '+' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Runs after the sign is gone, so "+0x10" parses while "0x+10" does not; a bare "0x" leaves
    // nothing for HexValue, which refuses it.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    const auto value = HexValue(text);
    if (!value)
        return {0, OffsetEntryError::kNotHex};
    int64_t target = static_cast<int64_t>(*value);
    // Signed 64-bit arithmetic lets a move back go negative: caret 16 with "-20" gives 16 - 32 =
    // -16, reported as kBeforeStart.
    if (sign != 0)
        target = int64_t{caret} + sign * target;
    if (target < 0)
        return {0, OffsetEntryError::kBeforeStart};
    if (target >= int64_t{size})
        return {0, OffsetEntryError::kPastEnd};
    return {static_cast<uint32_t>(target), OffsetEntryError::kNone};
}

} // namespace hexview
