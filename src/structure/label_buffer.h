// The buffer a tree label is formatted into: at most 1023 bytes, longer labels are cut.
#pragma once

#include "common/hex_digits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace structure {

class LabelBuffer {
public:
    static constexpr size_t kMaxLabel = 1023;

    LabelBuffer& Clear() {
        m_nLength = 0;
        return *this;
    }
    LabelBuffer& Text(std::string_view text) {
        const size_t room = kMaxLabel - m_nLength;
        if (text.size() <= room) {
            // Most pieces are literals: a copy of known length inlines to a few moves.
            std::memcpy(m_text + m_nLength, text.data(), text.size());
            m_nLength += text.size();
        } else {
            std::memcpy(m_text + m_nLength, text.data(), room);
            m_nLength = kMaxLabel;
        }
        return *this;
    }
    LabelBuffer& Hex(uint32_t value) {
        if (kMaxLabel - m_nLength >= 8) {
            m_nLength = static_cast<size_t>(
                common::PutHexNumber(value, common::HexCase::kLower, m_text + m_nLength) - m_text);
            return *this;
        }
        char digits[8];
        return Text(
            {digits, static_cast<size_t>(
                         common::PutHexNumber(value, common::HexCase::kLower, digits) - digits)});
    }
    std::string_view View() const { return {m_text, m_nLength}; }

private:
    char m_text[kMaxLabel + 1] = {};
    size_t m_nLength = 0;
};

} // namespace structure
