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

CHexClipboardSnapshot::CHexClipboardSnapshot(std::span<const uint8_t> bytes, uint32_t first,
                                             uint32_t bytesPerRow)
    : m_bytes(bytes), m_nFirst(first), m_nBytesPerRow(bytesPerRow) {}

bool CHexClipboardSnapshot::Borrows(std::span<const uint8_t> range) const {
    if (!m_bBorrowed || m_bytes.empty() || range.empty())
        return false;
    // Pointers into different buffers are compared through std::less, which orders them all.
    const std::less<const uint8_t*> before;
    return before(range.data(), m_bytes.data() + m_bytes.size()) &&
           before(m_bytes.data(), range.data() + range.size());
}

void CHexClipboardSnapshot::Detach() {
    if (!m_bBorrowed)
        return;
    m_bBorrowed = false;
    try {
        m_owned.assign(m_bytes.begin(), m_bytes.end());
        m_bytes = m_owned;
    } catch (const std::bad_alloc&) {
        m_bytes = {};
        m_bLost = true;
    }
}

void CHexClipboardSnapshot::Abandon() {
    if (!m_bBorrowed)
        return;
    m_bBorrowed = false;
    m_bytes = {};
    m_bLost = true;
}

QStringList CHexClipboardSnapshot::formats() const {
    // "BinaryData" first, so that it is the first format offered.
    if (m_bLost)
        return {};
    return {BinaryDataFormat(), kTextFormat};
}

bool CHexClipboardSnapshot::hasFormat(const QString& mimeType) const {
    return formats().contains(mimeType);
}

QVariant CHexClipboardSnapshot::retrieveData(const QString& mimeType, QMetaType) const {
    // A form that cannot be had is not offered; the reader gets nothing rather than a part.
    try {
        if (m_bLost)
            return {};
        if (mimeType == BinaryDataFormat())
            return BuildBinaryDataBlock(m_bytes);
        if (mimeType == kTextFormat)
            return FormatHexClipboardText(m_bytes, m_nFirst, m_nBytesPerRow);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return {};
}

} // namespace hexview
