/*
 * Numbers names by order of registration, from a map that never shrinks.
 */
#include "platform/clipboard_format.h"

#include <map>
#include <string>

uint32_t RegisterClipboardFormat(std::string_view name) {
    static std::map<std::string, uint32_t, std::less<>> formats;
    constexpr uint32_t kFirstId = 0xC000;
    constexpr uint32_t kLastId = 0xFFFF;
    if (const auto found = formats.find(name); found != formats.end())
        return found->second;
    // The first name gets 0xC000; with 0x4000 names stored, the next id would exceed kLastId.
    const uint32_t id = kFirstId + static_cast<uint32_t>(formats.size());
    if (id > kLastId)
        return 0;
    formats.emplace(std::string(name), id);
    return id;
}
