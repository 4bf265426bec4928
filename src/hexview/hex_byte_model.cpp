#include "hexview/hex_byte_model.h"

#include <algorithm>

namespace hexview {

void CHexByteModel::Bind(uint8_t* data, uint32_t size) {
    m_pData = data;
    // A size without bytes behind it would only give scroll range over nothing.
    m_nSize = data != nullptr ? size : 0;
}

uint32_t CHexByteModel::Write(uint32_t offset, std::span<const uint8_t> bytes) {
    if (m_pData == nullptr || offset >= m_nSize)
        return 0;
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(bytes.size(), uint64_t{m_nSize} - offset));
    if (count == 0)
        return 0;
    std::copy_n(bytes.begin(), count, m_pData + offset);
    emit ContentsChanged(offset, count);
    return count;
}

} // namespace hexview
