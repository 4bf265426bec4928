// The buffer a tree label is formatted into: at most 1023 bytes, longer labels are cut.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

class LabelBuffer {
public:
    static constexpr size_t kMaxLabel = 1023;

    LabelBuffer& Clear() {
        m_nLength = 0;
        return *this;
    }
    LabelBuffer& Text(std::string_view text) {
        const size_t room = kMaxLabel - m_nLength;
        const size_t n = text.size() < room ? text.size() : room;
        // Labels are made of short pieces, for which a call to the library's copy costs more
        // than the copy itself.
        char* out = m_text + m_nLength;
        for (size_t i = 0; i < n; ++i)
            out[i] = text[i];
        m_nLength += n;
        return *this;
    }
    // Lowercase hexadecimal without leading zeros, as "%x" writes it.
    LabelBuffer& Hex(uint32_t value) {
        char digits[8];
        auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
        return Text({digits, static_cast<size_t>(result.ptr - digits)});
    }
    std::string_view View() const { return {m_text, m_nLength}; }

private:
    char m_text[kMaxLabel + 1] = {};
    size_t m_nLength = 0;
};
