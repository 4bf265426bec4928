// Static and import libraries: the "!<arch>" archive that holds object files as members, each
// behind a 60-byte text header. Opening one walks the member headers only; what a member holds
// (a symbol index, long names, an object) is read when it is asked for, from the bytes that the
// walk located. Every read goes through ImageView, so nothing is read past the file.
#pragma once

#include "coff/image.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace coff {

inline constexpr std::string_view kArchiveSignature = "!<arch>\n";
inline constexpr std::string_view kThinArchiveSignature = "!<thin>\n";
inline constexpr uint32_t kArchiveSignatureSize = 8;

// A member header: every field is text, left-aligned and padded with blanks.
struct ArchiveMemberHeader {
    char Name[16];
    char Date[12];
    char UserID[6];
    char GroupID[6];
    char Mode[8];
    char Size[10];
    char EndMarker[2];
};
inline constexpr uint32_t kArchiveMemberHeaderSize = 60;
static_assert(sizeof(ArchiveMemberHeader) == kArchiveMemberHeaderSize);

enum class ArchiveKind : uint8_t {
    None,    // not an archive
    Regular, // "!<arch>\n": the members' data follow their headers
    Thin,    // "!<thin>\n": only the index and the long names are stored; members name files
};

ArchiveKind ArchiveKindOf(ImageView image);

// What a member is to the archive, told by its name and its position.
enum class MemberRole : uint8_t {
    FirstLinker,   // "/" first: the symbol index, numbers big-endian
    FirstLinker64, // "/SYM64/" first: GNU's symbol index of a library past 4 GiB, numbers
                   // big-endian and 8 bytes wide
    SecondLinker,  // "/" right after the first: Microsoft's sorted index, little-endian
    LongNames,     // "//": the names that do not fit a header
    Object,        // data that are an accepted COFF object on their own
    Other,         // any other data (other machines, bitcode, resources, ...)
    External,      // a thin archive's member: its data live in another file
    Unreadable,    // its Size is not a decimal number: its data cannot be located
};

// One member, as the walk of the headers found it.
struct ArchiveMember {
    uint32_t headerOffset;
    // The bytes of its data that lie in this file: its Size, cut at the end of the file.
    uint32_t dataSize;
    MemberRole role;

    uint32_t DataOffset() const { return headerOffset + coff::kArchiveMemberHeaderSize; }
    ImageView Data(ImageView image) const { return {image.data + DataOffset(), dataSize}; }
};

struct ArchiveLayout {
    ArchiveKind kind = ArchiveKind::None;
    std::vector<ArchiveMember> members;
    // The member holding the long names, if any.
    std::optional<uint32_t> longNames;
};

// Walks the member headers of `image` in file order. A header cut by the end of the file is not
// listed; a member whose size is not decimal, or whose data run past the end, is the last one.
ArchiveLayout ReadArchiveLayout(ImageView image);

// The header fields in their order, with the text each holds.
enum class MemberHeaderField : uint8_t { Name, Date, UserID, GroupID, Mode, Size, EndMarker };
inline constexpr uint32_t kMemberHeaderFieldCount = 7;
struct HeaderFieldSpan {
    std::string_view label;
    uint8_t offset;
    uint8_t width;
};
HeaderFieldSpan MemberHeaderFieldSpan(uint32_t field);
// The text stored in a field with the blanks around it trimmed (empty when out of the image).
std::string_view MemberHeaderFieldText(ImageView image, uint32_t headerOffset, uint32_t field);

// The member's name: "/" and "//" as stored, "/123" resolved through the long-name member (GNU's
// "name/\n" and Microsoft's NUL-ended forms), GNU's closing "/" dropped. A reference that the
// long-name member cannot resolve is shown as stored.
std::string_view ArchiveMemberName(ImageView image, const ArchiveLayout& layout, uint32_t member);

// The offset into the long-name member's data that a stored name of the form "/123" gives; none
// for any other name.
std::optional<uint32_t> LongNameOffset(std::string_view stored);

// The member whose header starts at `offset`, if any.
std::optional<uint32_t> MemberAtHeaderOffset(const ArchiveLayout& layout, uint32_t offset);

// A run of bytes in the file.
struct ByteSpan {
    uint32_t offset = 0;
    uint32_t size = 0;
};

// Whether the member is a symbol index: one of the linker members.
bool IsLinkerMember(MemberRole role);

// The symbol index of a linker member. Every table is cut to what lies within the member's data;
// counts are the stored values, `listed` what of them fits.
struct LinkerMemberLayout {
    ByteSpan memberCount; // the second member only
    ByteSpan memberOffsets;
    uint32_t listedMembers = 0;
    // The width of the counts and of the member offsets: 8 in "/SYM64/", 4 elsewhere.
    uint32_t numberSize = 4;
    ByteSpan symbolCount;
    // The first member: big-endian member offsets ("/SYM64/": 8 bytes, "/": 4); the second:
    // 2-byte member indices.
    ByteSpan symbolEntries;
    uint32_t entrySize = 4;
    uint32_t listedSymbols = 0;
    ByteSpan strings;
};
LinkerMemberLayout ReadLinkerMember(ImageView image, const ArchiveMember& member);

// The stored value of a count, offset or index of a linker member (big-endian in the first one);
// 0 when its `width` bytes do not all lie within the member's data.
uint64_t ReadLinkerNumber(ImageView image, const ArchiveMember& member, uint32_t offset,
                          uint32_t width);

// Where each NUL-ended name of a string table starts, at most `count` of them.
std::vector<uint32_t> NameStarts(ImageView image, ByteSpan strings, uint32_t count);
// The NUL-ended text at `offset`, not past the end of `within`.
std::string_view NameAt(ImageView image, ByteSpan within, uint32_t offset);

// One name of the long-name member: where its entry lies (with its terminator) and its text.
struct LongNameEntry {
    uint32_t offset; // from the start of the member's data, as "/123" counts
    uint32_t framed; // the entry's bytes, terminator included
    uint32_t length; // the name's text
};
std::vector<LongNameEntry> ReadLongNames(ImageView image, const ArchiveMember& member);

} // namespace coff
