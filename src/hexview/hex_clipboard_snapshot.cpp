#include "hexview/hex_clipboard_snapshot.h"

#include "hexview/hex_view_clipboard_data.h"

#include <functional>
#include <new>
#include <stdexcept>

namespace hexview {

namespace {

const QString kTextFormat = QStringLiteral("text/plain");

QString BinaryDataFormat() {
    return QLatin1String(kBinaryDataFormat);
}

} // namespace

HexClipboardSnapshot::HexClipboardSnapshot(std::span<const uint8_t> bytes, uint32_t first,
                                           uint32_t bytesPerRow)
    : m_bytes(bytes), m_first(first), m_bytesPerRow(bytesPerRow) {}

bool HexClipboardSnapshot::Borrows(std::span<const uint8_t> range) const {
    if (!m_borrowed || m_bytes.empty() || range.empty())
        return false;
    // Pointers into different buffers are compared through std::less, which orders them all.
    const std::less<const uint8_t*> before;
    return before(range.data(), m_bytes.data() + m_bytes.size()) &&
           before(m_bytes.data(), range.data() + range.size());
}

void HexClipboardSnapshot::Detach() {
    if (!m_borrowed)
        return;
    m_borrowed = false;
    try {
        m_owned.assign(m_bytes.begin(), m_bytes.end());
        m_bytes = m_owned;
    } catch (const std::bad_alloc&) {
        m_bytes = {};
        m_lost = true;
    }
}

void HexClipboardSnapshot::Abandon() {
    if (!m_borrowed)
        return;
    m_borrowed = false;
    m_bytes = {};
    m_lost = true;
}

QStringList HexClipboardSnapshot::formats() const {
    // "BinaryData" first, so that it is the first format offered.
    if (m_lost)
        return {};
    return {BinaryDataFormat(), kTextFormat};
}

bool HexClipboardSnapshot::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

QVariant HexClipboardSnapshot::retrieveData(const QString& mimeType, QMetaType) const {
    // A form that cannot be had is not offered; the reader gets nothing rather than a part.
    try {
        if (m_lost)
            return {};
        if (mimeType == BinaryDataFormat())
            return BuildBinaryDataBlock(m_bytes);
        if (mimeType == kTextFormat)
            return FormatHexClipboardText(m_bytes, m_first, m_bytesPerRow);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return {};
}

} // namespace hexview
