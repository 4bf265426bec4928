// How a meaning is written: a flag set as the names of its set flags, an enumeration as the
// format's constant, a time stamp as a UTC date and time, a decoded record as "Name value" pairs.
// Shared by every kind of node, so that all meanings read alike.
#pragma once

#include "coff/constant_names.h"
#include "structure/label_buffer.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace structure {

// The names of the flags set in `value`, joined by " | " in ascending bit order, a field of
// several bits as one name; bits no flag names last, as one hex number; "none" for 0.
LabelBuffer& PutFlags(uint32_t value, std::span<const coff::FlagName> flags, LabelBuffer& meaning);

// A constant's name, or "unknown" for a value the format does not name. Inline: a dump asks it
// of millions of fields.
inline LabelBuffer& PutConstant(std::string_view name, LabelBuffer& meaning) {
    return meaning.Text(name.empty() ? std::string_view("unknown") : name);
}

// Seconds since 1970 as "2019-02-11 17:23:44 UTC"; 0 is "not set".
LabelBuffer& PutTimeStamp(uint32_t seconds, LabelBuffer& meaning);

// A date and time given as the text of a decimal number of seconds (an archive member's Date),
// as PutTimeStamp writes it; "unknown" when the text is not such a number.
LabelBuffer& PutDecimalTimeStamp(std::string_view text, LabelBuffer& meaning);

// An octal file mode (an archive member's Mode) as "0644 (rw-r--r--)"; "unknown" when the text is
// not an octal number.
LabelBuffer& PutFileMode(std::string_view text, LabelBuffer& meaning);

// One "Name value" pair of a decoded record, ", " before all but the first.
class RecordPairs {
public:
    explicit RecordPairs(LabelBuffer& meaning) : m_meaning(meaning) {}
    // Starts the pair `name` and returns the buffer for its value.
    LabelBuffer& Pair(std::string_view name);
    // A pair whose value is a number, in hex as labels show numbers.
    RecordPairs& Hex(std::string_view name, uint32_t value) {
        Pair(name).Text("0x").Hex(value);
        return *this;
    }

private:
    LabelBuffer& m_meaning;
    bool m_first = true;
};

} // namespace structure
