// What a copy puts on the clipboard and what a paste takes from it, free of widgets and of the
// clipboard itself.
//
// "BinaryData" is the raw form: a 4-byte little-endian count n, then n bytes in buffer order.
// Other programs may put blocks of that name on the clipboard too, so a block read back is
// trusted for nothing: the bytes taken from it never reach past its end.
//
// The text form is the selection's hex digits as the view lays them out: one line per row, digit
// pairs in upper case separated by single blanks, each line ended by a line feed. When the
// selection spans more than a row its first line keeps the columns the bytes stand in, with three
// blanks for each column skipped.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

namespace hexview {

inline constexpr char kBinaryDataFormat[] = "BinaryData";

// The block for `bytes`. Throws std::bad_alloc when it cannot be had.
QByteArray BuildBinaryDataBlock(std::span<const uint8_t> bytes);

// The bytes a block carries: its count, cut to the bytes present after the count field. Empty
// for a block too short to hold the count.
std::span<const uint8_t> BinaryDataPayload(std::span<const uint8_t> block);

// The hex text of `bytes`, the first of which stands at offset `first` of the data, for rows of
// `bytesPerRow` bytes. Throws std::bad_alloc when it cannot be had.
QByteArray FormatHexClipboardText(std::span<const uint8_t> bytes, uint32_t first,
                                  uint32_t bytesPerRow);
// The same for the inclusive range [first, last] of `data` (which must hold it).
QByteArray FormatHexClipboardText(const uint8_t* data, uint32_t first, uint32_t last,
                                  uint32_t bytesPerRow);

// `bytes` as the initializer of a C array, ready to paste after "= ": the opening brace on a
// line of its own, then lines of at most 16 lower-case `0x` pairs indented by four blanks, a
// comma after every byte but the last, and the closing brace on a last line without a line feed.
// "{\n}" for no bytes. Throws std::bad_alloc when it cannot be had.
QByteArray FormatCArrayText(std::span<const uint8_t> bytes);

} // namespace hexview
