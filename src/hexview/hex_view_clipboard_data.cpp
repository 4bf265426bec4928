#include "hexview/hex_view_clipboard_data.h"

#include "common/hex_digits.h"

#include <algorithm>

namespace hexview {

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
    return FormatHexClipboardText({data + first, size_t{last} - first + 1}, first, bytesPerRow);
}

QByteArray FormatHexClipboardText(std::span<const uint8_t> bytes, uint32_t first,
                                  uint32_t bytesPerRow) {
    if (bytes.empty())
        return {};
    const uint64_t bpr = std::max<uint32_t>(bytesPerRow, 1);
    const uint64_t count = bytes.size();
    // Only a selection longer than a row keeps its columns; a shorter one starts every line at
    // the left, even when it wraps.
    uint64_t column = count - 1 > bpr ? first % bpr : 0;

    // Three characters per byte: its two digits and a blank, or the line feed where its line
    // ends. The skipped columns of the first line add three blanks each.
    QByteArray text(static_cast<qsizetype>(3 * (column + count)), Qt::Uninitialized);
    char* out = std::fill_n(text.data(), 3 * column, ' ');
    for (size_t i = 0; i < count; ++i) {
        out = common::PutHexByte(bytes[i], common::HexCase::kUpper, out);
        column = column + 1 == bpr ? 0 : column + 1;
        *out++ = column == 0 || i + 1 == count ? '\n' : ' ';
    }
    return text;
}

QByteArray FormatCArrayText(std::span<const uint8_t> bytes) {
    constexpr size_t kBytesPerLine = 16;
    constexpr char kIndent[] = "    ";
    // Per byte "0x", two digits and ", " (or ",\n" at a line's end); per line the indent.
    QByteArray text;
    text.reserve(static_cast<qsizetype>(4 + 6 * bytes.size() + 4 * (bytes.size() / 16 + 1)));
    text.append("{\n");
    char digits[2];
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool lineStart = i % kBytesPerLine == 0;
        const bool lineEnd = (i + 1) % kBytesPerLine == 0 || i + 1 == bytes.size();
        if (lineStart)
            text.append(kIndent);
        text.append("0x");
        common::PutHexByte(bytes[i], common::HexCase::kLower, digits);
        text.append(digits, 2);
        if (i + 1 != bytes.size())
            text.append(',');
        text.append(lineEnd ? '\n' : ' ');
    }
    text.append('}');
    return text;
}

} // namespace hexview
