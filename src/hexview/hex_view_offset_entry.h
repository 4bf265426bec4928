// What the user types to go to an offset, read free of widgets: hex digits, with or without a
// leading "0x", for an offset from the start of the data; a leading "+" or "-" makes it a
// distance from the caret instead. Blanks around the text are ignored. The offset must name a
// byte of the data; anything else says why not.
#pragma once

#include <cstdint>
#include <string_view>

namespace hexview {

enum class OffsetEntryError {
    kNone,
    kNotHex,      // empty, a sign alone, a prefix alone, or a character that is no hex digit
    kBeforeStart, // a move back past the first byte
    kPastEnd,     // at or after the end of the data (any offset when there is none)
};

struct OffsetEntry {
    uint32_t offset = 0; // valid when error is kNone
    OffsetEntryError error = OffsetEntryError::kNone;
    bool operator==(const OffsetEntry&) const = default;
};

// Reads `text` for data of `size` bytes with the caret on byte `caret`.
OffsetEntry ParseOffsetEntry(std::string_view text, uint32_t caret, uint32_t size);

} // namespace hexview
