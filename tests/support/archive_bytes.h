// Builds the bytes of ar libraries for tests: member headers as ar writes them, members with their
// pad byte, and the integers of the linker members in both byte orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace testing_archive {

// A member header: blank-padded text fields and "`\n". The size is text, so that a test can
// write one that is not a decimal number.
inline std::string Header(const std::string& name, const std::string& size) {
    char header[61];
    std::snprintf(header, sizeof header, "%-16s%-12s%-6s%-6s%-8s%-10s`\n", name.c_str(), "0", "0",
                  "0", "644", size.c_str());
    return std::string(header, 60);
}
inline std::string Header(const std::string& name, size_t size) {
    return Header(name, std::to_string(size));
}

// A member: its header, its data and the pad byte that keeps the next header at an even offset.
inline std::string Member(const std::string& name, const std::string& data) {
    return Header(name, data.size()) + data + (data.size() % 2 != 0 ? "\n" : "");
}

// The first linker member's integers are big-endian, the second's little-endian.
inline std::string BigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}
// GNU's "/SYM64/" index: its counts and offsets are 8-byte big-endian numbers.
inline std::string BigEndian64(uint64_t value) {
    return BigEndian(static_cast<uint32_t>(value >> 32)) + BigEndian(static_cast<uint32_t>(value));
}
inline std::string LittleEndian(uint32_t value, int width = 4) {
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
}

} // namespace testing_archive
