// The bytes a hex view shows: a buffer its caller owns and keeps alive while it is bound, its size,
// and word of which bytes a write changed. The model never frees the buffer and never writes past
// its end.
#pragma once

#include <QObject>

#include <cstdint>
#include <span>

namespace hexview {

class HexByteModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Binds `data` (borrowed); null or a size of 0 binds no bytes at all.
    void Bind(uint8_t* data, uint32_t size);

    const uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }
    bool HasBytes() const { return m_data != nullptr && m_size != 0; }
    // The byte at `offset`, which must be below Size().
    uint8_t At(uint32_t offset) const { return m_data[offset]; }

    // Copies as many of `bytes` as fit from `offset` on and reports them; returns how many were
    // written (none at or past the end).
    uint32_t Write(uint32_t offset, std::span<const uint8_t> bytes);

signals:
    // `count` bytes from `first` on hold new values.
    void ContentsChanged(uint32_t first, uint32_t count);

private:
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

} // namespace hexview
