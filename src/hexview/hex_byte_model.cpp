#include "hexview/hex_byte_model.h"

#include <algorithm>

namespace hexview {

void HexByteModel::Bind(uint8_t* data, uint32_t size) {
    m_data = data;
    // A size without bytes behind it would only give scroll range over nothing.
    m_size = data != nullptr ? size : 0;
}

uint32_t HexByteModel::Write(uint32_t offset, std::span<const uint8_t> bytes) {
    if (m_data == nullptr || offset >= m_size)
        return 0;
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(bytes.size(), uint64_t{m_size} - offset));
    if (count == 0)
        return 0;
    std::copy_n(bytes.begin(), count, m_data + offset);
    emit ContentsChanged(offset, count);
    return count;
}

} // namespace hexview
