// Takes settings from the front of a fuzz input. Fields are little-endian; past the end of the
// input every field reads 0, so a cut input still means something and the fuzzer can grow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // The low part is read first; the operands of | would be read in no set order.
    uint16_t U16() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t U32() {
        const uint16_t low = U16();
        return low | uint32_t{U16()} << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    bool AtEnd() const { return m_pos >= m_size; }

    // Whatever the fields before did not take.
    std::span<const uint8_t> Rest() {
        const size_t from = m_pos < m_size ? m_pos : m_size;
        m_pos = m_size;
        return {m_data + from, m_size - from};
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
