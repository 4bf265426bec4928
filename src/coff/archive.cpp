#include "coff/archive.h"

#include "coff/acceptance.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace coff {

namespace {

using coff::ArchiveMemberHeader;
using coff::kArchiveMemberHeaderSize;

#define TARNWICK_HEADER_FIELD(Field)                                                               \
    static_cast<uint8_t>(offsetof(ArchiveMemberHeader, Field)),                                    \
        static_cast<uint8_t>(sizeof(ArchiveMemberHeader::Field))

constexpr std::array<HeaderFieldSpan, kMemberHeaderFieldCount> kHeaderFields{{
    {"Name", TARNWICK_HEADER_FIELD(Name)},
    {"Date", TARNWICK_HEADER_FIELD(Date)},
    {"UserID", TARNWICK_HEADER_FIELD(UserID)},
    {"GroupID", TARNWICK_HEADER_FIELD(GroupID)},
    {"Mode", TARNWICK_HEADER_FIELD(Mode)},
    {"Size", TARNWICK_HEADER_FIELD(Size)},
    {"EndMarker", TARNWICK_HEADER_FIELD(EndMarker)},
}};

#undef TARNWICK_HEADER_FIELD

// Empty texts still point somewhere: labels copy them with memcpy.
constexpr std::string_view kEmpty = "";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return kEmpty;
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view FieldText(const uint8_t* header, uint32_t field) {
    const HeaderFieldSpan& span = kHeaderFields[field];
    return Trimmed({reinterpret_cast<const char*>(header) + span.offset, span.width});
}

// A decimal number of at most ten digits; none for anything else (an empty field included).
std::optional<uint64_t> ParseDecimal(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// Members whose data a thin archive stores itself: its symbol indexes and its long names.
bool IsStoredInThinArchive(std::string_view name) {
    return name == "/" || name == "//" || name == "/SYM64/";
}

MemberRole RoleOf(std::string_view name, const ArchiveLayout& layout, bool stored, ImageView data) {
    const size_t index = layout.members.size();
    if (name == "/" && index == 0)
        return MemberRole::FirstLinker;
    // Its data begin with the high bytes of a count, zero, which the object test would take for
    // Machine 0: anywhere else it is data, never an object.
    if (name == "/SYM64/")
        return index == 0 ? MemberRole::FirstLinker64 : MemberRole::Other;
    if (name == "/" && index == 1 && layout.members[0].role == MemberRole::FirstLinker)
        return MemberRole::SecondLinker;
    if (name == "//" && !layout.longNames)
        return MemberRole::LongNames;
    if (!stored)
        return MemberRole::External;
    return IsAcceptedCoffImage(data) ? MemberRole::Object : MemberRole::Other;
}

// A long name at `offset` of the long-name member's `data`: its text ends at the first "\n" (GNU,
// which also closes it with "/") or NUL (Microsoft), or at the end of the data.
struct LongNameText {
    uint32_t length;
    uint32_t framed;
};
LongNameText ReadLongNameText(std::string_view data, uint32_t offset) {
    const std::string_view rest = data.substr(offset);
    // One pass for whichever comes first: looking for each alone would scan the rest of a long
    // member for the kind of terminator it does not use, for every name.
    const size_t end = static_cast<size_t>(
        std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\0'; }) -
        rest.begin());
    if (end == rest.size())
        return {static_cast<uint32_t>(rest.size()), static_cast<uint32_t>(rest.size())};
    size_t length = end;
    if (rest[end] == '\n' && length != 0 && rest[length - 1] == '/')
        --length;
    return {static_cast<uint32_t>(length), static_cast<uint32_t>(end + 1)};
}

std::string_view TextOf(ImageView bytes) {
    return {reinterpret_cast<const char*>(bytes.data), bytes.size};
}

// A number of type `Field` at `offset` of the member's data; 0 when it does not lie within its
// data.
template <typename Field>
uint64_t ReadField(ImageView image, const ArchiveMember& member, uint64_t offset) {
    static_assert(alignof(Field) == 1 && std::is_trivially_copyable_v<Field>);
    if (offset > member.dataSize || sizeof(Field) > member.dataSize - offset)
        return 0;
    const uint8_t* p = image.Bytes(member.DataOffset() + offset, sizeof(Field));
    if (p == nullptr)
        return 0;
    Field field;
    std::memcpy(&field, p, sizeof field);
    return field.value();
}

// Reads `width` (2, 4 or 8) bytes at `offset` of the member's data: big-endian in the first
// linker member (GNU's and Microsoft's alike), little-endian in Microsoft's second; 0 when they
// do not lie within its data, and for any other width.
uint64_t ReadNumber(ImageView image, const ArchiveMember& member, uint64_t offset, uint32_t width) {
    const bool bigEndian =
        member.role == MemberRole::FirstLinker || member.role == MemberRole::FirstLinker64;
    switch (width) {
    case 2:
        return bigEndian ? ReadField<ubig16_t>(image, member, offset)
                         : ReadField<ulittle16_t>(image, member, offset);
    case 4:
        return bigEndian ? ReadField<ubig32_t>(image, member, offset)
                         : ReadField<ulittle32_t>(image, member, offset);
    case 8:
        return bigEndian ? ReadField<ubig64_t>(image, member, offset)
                         : ReadField<ulittle64_t>(image, member, offset);
    default:
        return 0;
    }
}

// The span of `size` bytes at `offset` of the member's data, cut to the data.
ByteSpan SpanWithin(const ArchiveMember& member, uint64_t offset, uint64_t size) {
    const uint64_t start = std::min<uint64_t>(offset, member.dataSize);
    const uint64_t end = std::min<uint64_t>(offset + size, member.dataSize);
    return {static_cast<uint32_t>(member.DataOffset() + start), static_cast<uint32_t>(end - start)};
}

// How many `width`-byte entries of `count` fit in the member's data from `offset`.
uint32_t EntriesThatFit(const ArchiveMember& member, uint64_t offset, uint64_t count,
                        uint32_t width) {
    if (offset >= member.dataSize)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(count, (member.dataSize - offset) / width));
}

} // namespace

ArchiveKind ArchiveKindOf(ImageView image) {
    const uint8_t* signature = image.Bytes(0, coff::kArchiveSignatureSize);
    if (signature == nullptr)
        return ArchiveKind::None;
    const std::string_view text(reinterpret_cast<const char*>(signature),
                                coff::kArchiveSignatureSize);
    if (text == coff::kArchiveSignature)
        return ArchiveKind::Regular;
    if (text == coff::kThinArchiveSignature)
        return ArchiveKind::Thin;
    return ArchiveKind::None;
}

ArchiveLayout ReadArchiveLayout(ImageView image) {
    ArchiveLayout layout;
    layout.kind = ArchiveKindOf(image);
    if (layout.kind == ArchiveKind::None)
        return layout;
    uint64_t offset = coff::kArchiveSignatureSize;
    while (const uint8_t* header = image.Bytes(offset, kArchiveMemberHeaderSize)) {
        ArchiveMember member{static_cast<uint32_t>(offset), 0, MemberRole::Unreadable};
        const std::string_view name = FieldText(header, uint32_t(MemberHeaderField::Name));
        const auto size = ParseDecimal(FieldText(header, uint32_t(MemberHeaderField::Size)));
        if (!size) {
            layout.members.push_back(member);
            break;
        }
        const bool stored = layout.kind == ArchiveKind::Regular || IsStoredInThinArchive(name);
        const uint64_t available = image.size - member.DataOffset();
        if (stored)
            member.dataSize = static_cast<uint32_t>(std::min(*size, available));
        member.role = RoleOf(name, layout, stored, member.Data(image));
        if (member.role == MemberRole::LongNames)
            layout.longNames = static_cast<uint32_t>(layout.members.size());
        layout.members.push_back(member);
        if (!stored) {
            offset = member.DataOffset();
            continue;
        }
        if (*size > available)
            break;
        // Data of odd size are followed by one pad byte.
        offset = member.DataOffset() + *size + (*size & 1);
    }
    return layout;
}

HeaderFieldSpan MemberHeaderFieldSpan(uint32_t field) {
    return kHeaderFields[field];
}

std::string_view MemberHeaderFieldText(ImageView image, uint32_t headerOffset, uint32_t field) {
    const uint8_t* header = image.Bytes(headerOffset, kArchiveMemberHeaderSize);
    return header == nullptr ? kEmpty : FieldText(header, field);
}

std::string_view ArchiveMemberName(ImageView image, const ArchiveLayout& layout, uint32_t member) {
    const std::string_view stored = MemberHeaderFieldText(
        image, layout.members[member].headerOffset, uint32_t(MemberHeaderField::Name));
    if (stored == "/" || stored == "//" || stored.empty())
        return stored;
    if (stored[0] != '/')
        return stored.back() == '/' ? stored.substr(0, stored.size() - 1) : stored;
    const auto offset = LongNameOffset(stored);
    if (!offset || !layout.longNames)
        return stored;
    const std::string_view names = TextOf(layout.members[*layout.longNames].Data(image));
    if (*offset >= names.size())
        return stored;
    return names.substr(*offset, ReadLongNameText(names, *offset).length);
}

std::optional<uint32_t> LongNameOffset(std::string_view stored) {
    if (stored.size() < 2 || stored[0] != '/')
        return std::nullopt;
    const auto offset = ParseDecimal(stored.substr(1));
    if (!offset || *offset > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(*offset);
}

std::optional<uint32_t> MemberAtHeaderOffset(const ArchiveLayout& layout, uint32_t offset) {
    const auto& members = layout.members;
    const auto found = std::lower_bound(
        members.begin(), members.end(), offset,
        [](const ArchiveMember& member, uint32_t value) { return member.headerOffset < value; });
    if (found == members.end() || found->headerOffset != offset)
        return std::nullopt;
    return static_cast<uint32_t>(found - members.begin());
}

bool IsLinkerMember(MemberRole role) {
    return role == MemberRole::FirstLinker || role == MemberRole::FirstLinker64 ||
           role == MemberRole::SecondLinker;
}

LinkerMemberLayout ReadLinkerMember(ImageView image, const ArchiveMember& member) {
    LinkerMemberLayout linker;
    uint64_t at = 0;
    if (member.role == MemberRole::SecondLinker) {
        const uint64_t members = ReadNumber(image, member, 0, 4);
        linker.memberCount = SpanWithin(member, 0, 4);
        linker.memberOffsets = SpanWithin(member, 4, 4 * members);
        linker.listedMembers = EntriesThatFit(member, 4, members, 4);
        at = 4 + 4 * members;
        linker.entrySize = 2;
    }
    if (member.role == MemberRole::FirstLinker64) {
        linker.numberSize = 8;
        linker.entrySize = 8;
    }
    const uint32_t number = linker.numberSize;
    // No more entries than bytes fit in the data, so that a stored count of up to 64 bits times
    // the entry size cannot wrap; every span and count below comes out as for the stored count.
    const uint64_t symbols =
        std::min<uint64_t>(ReadNumber(image, member, at, number), member.dataSize);
    linker.symbolCount = SpanWithin(member, at, number);
    linker.symbolEntries = SpanWithin(member, at + number, linker.entrySize * symbols);
    linker.listedSymbols = EntriesThatFit(member, at + number, symbols, linker.entrySize);
    const uint64_t strings = at + number + linker.entrySize * symbols;
    linker.strings = SpanWithin(member, strings, member.dataSize);
    return linker;
}

uint64_t ReadLinkerNumber(ImageView image, const ArchiveMember& member, uint32_t offset,
                          uint32_t width) {
    return ReadNumber(image, member, offset - uint64_t{member.DataOffset()}, width);
}

std::vector<uint32_t> NameStarts(ImageView image, ByteSpan strings, uint32_t count) {
    std::vector<uint32_t> starts;
    const uint8_t* bytes = image.Bytes(strings.offset, strings.size);
    if (bytes == nullptr)
        return starts;
    const auto* text = reinterpret_cast<const char*>(bytes);
    uint32_t at = 0;
    while (starts.size() < count && at < strings.size) {
        starts.push_back(strings.offset + at);
        const void* nul = std::memchr(text + at, '\0', strings.size - at);
        if (nul == nullptr)
            break;
        at = static_cast<uint32_t>(static_cast<const char*>(nul) - text) + 1;
    }
    return starts;
}

std::string_view NameAt(ImageView image, ByteSpan within, uint32_t offset) {
    const uint64_t end = uint64_t{within.offset} + within.size;
    if (offset < within.offset || offset >= end)
        return kEmpty;
    const auto* text = reinterpret_cast<const char*>(image.Bytes(offset, end - offset));
    if (text == nullptr)
        return kEmpty;
    const std::string_view rest(text, end - offset);
    return rest.substr(0, rest.find('\0'));
}

std::vector<LongNameEntry> ReadLongNames(ImageView image, const ArchiveMember& member) {
    std::vector<LongNameEntry> names;
    const std::string_view data = TextOf(member.Data(image));
    for (uint32_t at = 0; at < data.size();) {
        const LongNameText name = ReadLongNameText(data, at);
        // Lone terminators are padding between or after the names.
        if (name.framed == 1 && (data[at] == '\n' || data[at] == '\0')) {
            ++at;
            continue;
        }
        names.push_back({at, name.framed, name.length});
        at += name.framed;
    }
    return names;
}

} // namespace coff
