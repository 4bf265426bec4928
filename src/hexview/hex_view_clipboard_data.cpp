#include "hexview/hex_view_clipboard_data.h"

#include "common/hex_digits.h"

#include <algorithm>

namespace {

constexpr size_t kCountBytes = 4;

} // namespace

QByteArray BuildBinaryDataBlock(std::span<const uint8_t> bytes) {
    const auto count = static_cast<uint32_t>(bytes.size());
    QByteArray block(static_cast<qsizetype>(kCountBytes + bytes.size()), Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(block.data());
    for (size_t i = 0; i < kCountBytes; ++i)
        out[i] = static_cast<uint8_t>(count >> (8 * i));
    std::copy(bytes.begin(), bytes.end(), out + kCountBytes);
    return block;
}

std::span<const uint8_t> BinaryDataPayload(std::span<const uint8_t> block) {
    if (block.size() < kCountBytes)
        return {};
    uint32_t count = 0;
    for (size_t i = 0; i < kCountBytes; ++i)
        count |= uint32_t{block[i]} << (8 * i);
    const std::span<const uint8_t> present = block.subspan(kCountBytes);
    return present.first(std::min<size_t>(count, present.size()));
}

QByteArray FormatHexClipboardText(const uint8_t* data, uint32_t first, uint32_t last,
                                  uint32_t bytesPerRow) {
    const uint64_t bpr = std::max<uint32_t>(bytesPerRow, 1);
    // Only a selection longer than a row keeps its columns; a shorter one starts every line at
    // the left, even when it wraps.
    uint64_t column = uint64_t{last} - first > bpr ? first % bpr : 0;
    const uint64_t count = uint64_t{last} - first + 1;

    // Three characters per byte, with one blank fewer and one line feed per line; the skipped
    // columns of the first line add three blanks each.
    const uint64_t lines = (column + count + bpr - 1) / bpr;
    QByteArray text;
    text.reserve(static_cast<qsizetype>(3 * count + 3 * column));

    const uint8_t* byte = data + first;
    uint64_t remaining = count;
    for (uint64_t line = 0; line < lines && remaining > 0; ++line) {
        text.append(static_cast<qsizetype>(3 * column), ' ');
        for (bool firstPair = true; column < bpr && remaining > 0; ++column, --remaining, ++byte) {
            if (!firstPair)
                text.append(' ');
            firstPair = false;
            char pair[2];
            PutHexByte(*byte, HexCase::kUpper, pair);
            text.append(pair, 2);
        }
        text.append('\n');
        column = 0;
    }
    return text;
}
