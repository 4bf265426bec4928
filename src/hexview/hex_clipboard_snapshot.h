// What a copy puts on the clipboard: the copied bytes, offered as "BinaryData" and as hex text,
// each form made only when a reader asks for it. A copy of a whole big file so costs nothing until
// another program pastes, and then only the form it pastes.
//
// The bytes are read in place, from the buffer the view has bound, until Detach gives the snapshot
// a copy of its own. The view detaches before it writes into the copied bytes and before it lets
// go of the buffer, so the clipboard always holds the bytes as they were at the copy. A view that
// goes while still bound cannot know whether its buffer outlives it: its snapshot is abandoned.
// A detach that cannot get the memory, or an abandoned snapshot, offers nothing rather than stale
// bytes.
#pragma once

#include <QMimeData>

#include <cstdint>
#include <span>
#include <vector>

namespace hexview {

class HexClipboardSnapshot : public QMimeData {
    Q_OBJECT
public:
    // `bytes` are the copied ones, borrowed; `first` is where they start in the bound data and
    // `bytesPerRow` the view's row width, which together fix the columns of the hex text.
    HexClipboardSnapshot(std::span<const uint8_t> bytes, uint32_t first, uint32_t bytesPerRow);

    // True while the bytes are still read in place and lie in `range` (in part or whole).
    bool Borrows(std::span<const uint8_t> range) const;
    // Takes a copy of the bytes, after which the buffer they were read from may change or go.
    void Detach();
    // Lets go of bytes still read in place without reading them again, for when the buffer may
    // already be gone; the snapshot then offers nothing.
    void Abandon();

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::span<const uint8_t> m_bytes;
    std::vector<uint8_t> m_owned;
    bool m_borrowed = true;
    bool m_lost = false;
    uint32_t m_first;
    uint32_t m_bytesPerRow;
};

} // namespace hexview
