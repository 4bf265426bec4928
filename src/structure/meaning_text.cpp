#include "structure/meaning_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <chrono>

namespace structure {

LabelBuffer& PutFlags(uint32_t value, std::span<const coff::FlagName> flags, LabelBuffer& meaning) {
    if (value == 0)
        return meaning.Text("none");
    uint32_t named = 0;
    bool first = true;
    for (const coff::FlagName& flag : flags) {
        // A field of several bits counts as named whatever its value, once one of its values is.
        if ((value & flag.mask) != flag.value || flag.value == 0)
            continue;
        meaning.Text(first ? "" : " | ").Text(flag.name);
        named |= flag.mask;
        first = false;
    }
    if (const uint32_t rest = value & ~named)
        meaning.Text(first ? "0x" : " | 0x").Hex(rest);
    return meaning;
}

namespace {

LabelBuffer& PutDigits(unsigned value, int width, LabelBuffer& meaning) {
    std::array<char, 12> digits{};
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    for (auto length = end - digits.data(); length < width; ++length)
        meaning.Text("0");
    return meaning.Text({digits.data(), static_cast<size_t>(end - digits.data())});
}

// Seconds since 1970 in UTC, any 64-bit count a member header's 12 digits can hold.
LabelBuffer& PutUtc(int64_t seconds, LabelBuffer& meaning) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    PutDigits(static_cast<unsigned>(static_cast<int>(date.year())), 4, meaning).Text("-");
    PutDigits(static_cast<unsigned>(date.month()), 2, meaning).Text("-");
    PutDigits(static_cast<unsigned>(date.day()), 2, meaning).Text(" ");
    PutDigits(static_cast<unsigned>(clock.hours().count()), 2, meaning).Text(":");
    PutDigits(static_cast<unsigned>(clock.minutes().count()), 2, meaning).Text(":");
    return PutDigits(static_cast<unsigned>(clock.seconds().count()), 2, meaning).Text(" UTC");
}

// The number a field of ASCII digits holds, the padding spaces after it ignored.
template <typename Number> bool ParseField(std::string_view text, int base, Number& value) {
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos)
        return false;
    const char* last = text.data() + end + 1;
    const auto [stop, error] = std::from_chars(text.data(), last, value, base);
    return error == std::errc() && stop == last;
}

// Twelve digits reach past the years a date is written for; later stamps are not dates.
constexpr uint64_t kLastSecondOfYear9999 = 253'402'300'799;

} // namespace

LabelBuffer& PutTimeStamp(uint32_t seconds, LabelBuffer& meaning) {
    if (seconds == 0)
        return meaning.Text("not set");
    return PutUtc(seconds, meaning);
}

LabelBuffer& PutDecimalTimeStamp(std::string_view text, LabelBuffer& meaning) {
    // A sign is refused with anything else that is not a digit.
    uint64_t seconds = 0;
    if (!ParseField(text, 10, seconds) || seconds > kLastSecondOfYear9999)
        return meaning.Text("unknown");
    if (seconds == 0)
        return meaning.Text("not set");
    return PutUtc(static_cast<int64_t>(seconds), meaning);
}

LabelBuffer& PutFileMode(std::string_view text, LabelBuffer& meaning) {
    uint32_t mode = 0;
    if (!ParseField(text, 8, mode))
        return meaning.Text("unknown");
    const uint32_t permissions = mode & 07777;
    char octal[5] = {'0', static_cast<char>('0' + ((permissions >> 6) & 7)),
                     static_cast<char>('0' + ((permissions >> 3) & 7)),
                     static_cast<char>('0' + (permissions & 7)), '\0'};
    if (permissions > 0777)
        octal[0] = static_cast<char>('0' + (permissions >> 9));
    meaning.Text({octal, 4}).Text(" (");
    constexpr std::string_view kLetters = "rwxrwxrwx";
    for (int bit = 8; bit >= 0; --bit)
        meaning.Text((permissions >> bit) & 1 ? kLetters.substr(8 - bit, 1) : "-");
    return meaning.Text(")");
}

LabelBuffer& RecordPairs::Pair(std::string_view name) {
    m_meaning.Text(m_first ? "" : ", ").Text(name).Text(" ");
    m_first = false;
    return m_meaning;
}

} // namespace structure
