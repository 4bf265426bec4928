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
        m_length = 0;
        return *this;
    }
    LabelBuffer& Text(std::string_view text) {
        const size_t room = kMaxLabel - m_length;
        if (text.size() <= room) {
            // Most pieces are literals: a copy of known length inlines to a few moves.
            std::memcpy(m_text + m_length, text.data(), text.size());
            m_length += text.size();
        } else {
            std::memcpy(m_text + m_length, text.data(), room);
            m_length = kMaxLabel;
        }
        return *this;
    }
    LabelBuffer& Hex(uint32_t value) {
        if (kMaxLabel - m_length >= 8) {
            m_length = static_cast<size_t>(
                common::PutHexNumber(value, common::HexCase::kLower, m_text + m_length) - m_text);
            return *this;
        }
        char digits[8];
        return Text(
            {digits, static_cast<size_t>(
                         common::PutHexNumber(value, common::HexCase::kLower, digits) - digits)});
    }
    std::string_view View() const { return {m_text, m_length}; }

private:
    char m_text[kMaxLabel + 1] = {};
    size_t m_length = 0;
};

} // namespace structure
