// A run of bytes as the program passes it from the structure to the hex view: the first byte and
// how many follow. One value, made once where a range is known and read as it is everywhere
// after, so nobody has to guess whether two ends came in order. Free of Qt so that every library
// can use it.
#pragma once

#include <cstdint>

namespace common {

struct ByteRange {
    uint32_t first = 0;
    uint32_t count = 0;

    // The range from `first` to `last` inclusive; `last` = first - 1 makes an empty range at
    // `first`.
    static constexpr ByteRange FromEnds(uint32_t first, uint32_t last) {
        return ByteRange{first, last - first + 1};
    }

    // The last byte, in 32-bit arithmetic as the file's offsets are: the byte before `first` for
    // an empty range, which wraps to 0xFFFFFFFF when `first` is 0 (no byte of a buffer whose size
    // fits 32 bits ever has that offset).
    constexpr uint32_t last() const { return first + count - 1; }
    constexpr bool IsEmpty() const { return count == 0; }
    // Whether `offset` is one of the bytes; never for an empty range.
    constexpr bool Contains(uint32_t offset) const { return offset - first < count; }

    constexpr bool operator==(const ByteRange&) const = default;
};

} // namespace common
