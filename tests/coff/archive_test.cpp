// The archive reader on small byte fixtures: the walk of member headers (pad bytes, thin members,
// damaged sizes and headers), the names (GNU's and Microsoft's long names) and both linker members.
#include "coff/acceptance.h"
#include "coff/archive.h"
#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace coff;

namespace {

using testing_archive::BigEndian;
using testing_archive::BigEndian64;
using testing_archive::Header;
using testing_archive::LittleEndian;
using testing_archive::Member;

using namespace std::string_literals;

// The 20-byte file header of an x64 object with no sections and no symbols: accepted on its own.
const std::string kObject = std::string("\x64\x86", 2) + std::string(18, '\0');

// Copies nothing: the string must outlive the view, so the tests keep their archives in variables
// or use the view within one expression.
ImageView View(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())};
}

// Goes by index because a name such as "/0" is resolved through the layout's long-name member, not
// from the member alone.
std::vector<std::string> Names(ImageView image, const ArchiveLayout& layout) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < layout.members.size(); ++i)
        names.emplace_back(ArchiveMemberName(image, layout, i));
    return names;
}

std::vector<MemberRole> Roles(const ArchiveLayout& layout) {
    std::vector<MemberRole> roles;
    for (const ArchiveMember& member : layout.members)
        roles.push_back(member.role);
    return roles;
}

using R = MemberRole;

TEST(ArchiveLayout, GnuArchiveWithSymbolIndexLongNamesAndOddSizes) {
    const std::string index = BigEndian(1) + BigEndian(0) + "f\0"s;
    const std::string longNames = "a_name_longer_than_16.o/\n\n"; // padded to even, as GNU ar does
    std::string file = "!<arch>\n" + Member("/", index) + Member("//", longNames);
    // The object's header offset is the length of the file so far: 8 for the signature, 60 + 10
    // for the index and 60 + 26 for the long names, so 164.
    const uint32_t object = static_cast<uint32_t>(file.size());
    file += Member("/0", kObject) + Member("odd.o/", "abc") + Member("data.o/", "xy");
    const ImageView image = View(file);

    const ArchiveLayout layout = ReadArchiveLayout(image);
    EXPECT_EQ(layout.kind, ArchiveKind::Regular);
    // "abc" and "xy" are shorter than a 20-byte file header, so they fail the object test and are
    // listed as Other.
    EXPECT_EQ(Roles(layout),
              (std::vector{R::FirstLinker, R::LongNames, R::Object, R::Other, R::Other}));
    // "/0" gives way to the text at offset 0 of the long names, and the slash that ends a short
    // name is taken off; "/" and "//" stay as they are.
    EXPECT_EQ(Names(image, layout),
              (std::vector<std::string>{"/", "//", "a_name_longer_than_16.o", "odd.o", "data.o"}));
    ASSERT_EQ(layout.longNames, 1u);
    EXPECT_EQ(layout.members[2].headerOffset, object);
    EXPECT_EQ(layout.members[2].DataOffset(), object + 60);
    EXPECT_EQ(layout.members[2].dataSize, 20u);
    // "abc" is followed by a pad byte: the next header starts after it, and the data exclude it.
    EXPECT_EQ(layout.members[3].dataSize, 3u);
    EXPECT_EQ(layout.members[4].headerOffset, layout.members[3].DataOffset() + 4);
    // Only the exact start of a header finds a member; one byte further finds none.
    EXPECT_EQ(MemberAtHeaderOffset(layout, object), 2u);
    EXPECT_EQ(MemberAtHeaderOffset(layout, object + 1), std::nullopt);

    const std::vector<LongNameEntry> names = ReadLongNames(image, layout.members[1]);
    ASSERT_EQ(names.size(), 1u) << "the pad byte is no name";
    EXPECT_EQ(names[0].offset, 0u);
    EXPECT_EQ(names[0].length, 23u);
    EXPECT_EQ(names[0].framed, 25u) << "the name with its \"/\\n\"";
}

TEST(ArchiveLayout, MicrosoftLibraryWithBothLinkerMembersAndNulEndedNames) {
    // Symbols "a" and "b" in member 3 (the object), sorted in the second index by name. The
    // indexes' sizes do not depend on the offsets they hold: lay out once to find the object.
    const auto library = [](uint32_t objectHeader) {
        // A count, one header offset per symbol, then the names: 4 + 8 + 4 = 16 bytes.
        const std::string first =
            BigEndian(2) + BigEndian(objectHeader) + BigEndian(objectHeader) + "a\0b\0"s;
        // Here an offset is listed once per member, and a symbol holds a 2-byte number, counted
        // from 1, into that list: 4 + 4 + 4 + 2 + 2 + 4 = 20 bytes.
        const std::string second = LittleEndian(1) + LittleEndian(objectHeader) + LittleEndian(2) +
                                   LittleEndian(1, 2) + LittleEndian(1, 2) + "a\0b\0"s;
        // The first name takes 19 characters and a NUL, so the second starts at 20, which is what
        // "/20" below refers to.
        const std::string longNames = "first_long_name.obj\0second_long_name.obj\0"s;
        return "!<arch>\n" + Member("/", first) + Member("/", second) + Member("//", longNames);
    };
    // The 41 bytes of long names get a pad byte, so the size is 8 + 76 + 80 + 102 = 266 whichever
    // offset is passed in.
    const auto objectHeader = static_cast<uint32_t>(library(0).size());
    const std::string file = library(objectHeader) + Member("/20", kObject);
    const ImageView image = View(file);

    const ArchiveLayout layout = ReadArchiveLayout(image);
    ASSERT_EQ(Roles(layout),
              (std::vector{R::FirstLinker, R::SecondLinker, R::LongNames, R::Object}));
    ASSERT_EQ(layout.members[3].headerOffset, objectHeader);
    EXPECT_EQ(Names(image, layout)[3], "second_long_name.obj");
    const std::vector<LongNameEntry> names = ReadLongNames(image, layout.members[2]);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].offset, 20u);
    EXPECT_EQ(names[1].framed, 21u);

    const LinkerMemberLayout index = ReadLinkerMember(image, layout.members[0]);
    const uint32_t data0 = layout.members[0].DataOffset();
    EXPECT_EQ(index.symbolCount.offset, data0);
    EXPECT_EQ(index.listedSymbols, 2u);
    EXPECT_EQ(index.entrySize, 4u);
    EXPECT_EQ(index.symbolEntries.offset, data0 + 4);
    EXPECT_EQ(index.symbolEntries.size, 8u);
    EXPECT_EQ(index.strings.offset, data0 + 12);
    EXPECT_EQ(index.strings.size, 4u);
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[0], data0, 4), 2u) << "big-endian";
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[0], data0 + 4, 4), objectHeader);
    // The index stores no offsets for its names, so their starts have to be found in the strings
    // themselves; NameAt takes a start found this way.
    const std::vector<uint32_t> starts = NameStarts(image, index.strings, 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(NameAt(image, index.strings, starts[1]), "b");

    // The count and the single member offset put the symbol count at 4 + 4 = 8 and the entries at
    // 12; two entries of 2 bytes then put the names at 16.
    const LinkerMemberLayout sorted = ReadLinkerMember(image, layout.members[1]);
    const uint32_t data1 = layout.members[1].DataOffset();
    EXPECT_EQ(sorted.memberCount.offset, data1);
    EXPECT_EQ(sorted.listedMembers, 1u);
    EXPECT_EQ(sorted.memberOffsets.offset, data1 + 4);
    EXPECT_EQ(sorted.symbolCount.offset, data1 + 8);
    EXPECT_EQ(sorted.entrySize, 2u);
    EXPECT_EQ(sorted.listedSymbols, 2u);
    EXPECT_EQ(sorted.symbolEntries.offset, data1 + 12);
    EXPECT_EQ(sorted.symbolEntries.size, 4u);
    EXPECT_EQ(sorted.strings.offset, data1 + 16);
    // The byte order follows from the member passed in: the same function reads the first index
    // big-endian and this one little-endian.
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[1], data1 + 4, 4), objectHeader)
        << "little-endian";
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[1], data1 + 12, 2), 1u);
}

TEST(ArchiveLayout, GnuSymbolIndexOf64BitNumbersOnlyInTheFirstPlace) {
    // Symbols "a" and "b" in member 1; the index repeated after the object is no index.
    const auto index = [](uint64_t objectHeader) {
        return BigEndian64(2) + BigEndian64(objectHeader) + BigEndian64(objectHeader) + "a\0b\0"s;
    };
    // The sum needs no pad byte: the index is 3 x 8 + 4 = 28 bytes, an even size, so the object's
    // header starts at 96.
    const auto objectHeader = static_cast<uint32_t>(8 + 60 + index(0).size());
    const std::string file = "!<arch>\n" + Member("/SYM64/", index(objectHeader)) +
                             Member("x.o/", kObject) + Member("/SYM64/", index(objectHeader));
    const ImageView image = View(file);
    // Proves the premise of the test: a big-endian 2 in eight bytes begins with zeros, which read
    // as Machine 0, and the high half of the first offset reads as a zero symbol pointer. If
    // content alone decided, the repeated index would be listed as an object.
    ASSERT_TRUE(IsAcceptedCoffImage(View(index(objectHeader))))
        << "its bytes alone pass the object test (Machine 0)";

    const ArchiveLayout layout = ReadArchiveLayout(image);
    ASSERT_EQ(Roles(layout), (std::vector{R::FirstLinker64, R::Object, R::Other}));
    EXPECT_EQ(Names(image, layout), (std::vector<std::string>{"/SYM64/", "x.o", "/SYM64/"}));
    ASSERT_EQ(layout.members[1].headerOffset, objectHeader);

    const LinkerMemberLayout linker = ReadLinkerMember(image, layout.members[0]);
    const uint32_t data = layout.members[0].DataOffset();
    EXPECT_EQ(linker.numberSize, 8u);
    EXPECT_EQ(linker.symbolCount.offset, data);
    EXPECT_EQ(linker.symbolCount.size, 8u);
    EXPECT_EQ(linker.entrySize, 8u);
    EXPECT_EQ(linker.listedSymbols, 2u);
    EXPECT_EQ(linker.symbolEntries.offset, data + 8);
    EXPECT_EQ(linker.symbolEntries.size, 16u);
    EXPECT_EQ(linker.strings.offset, data + 24);
    EXPECT_EQ(linker.strings.size, 4u);
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[0], data, 8), 2u) << "big-endian";
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[0], data + 16, 8), objectHeader);
    // The data is 28 bytes, so 4 are left at offset 24. A number that does not fit whole reads as
    // 0, although the file goes on after it.
    EXPECT_EQ(ReadLinkerNumber(image, layout.members[0], data + 24, 8), 0u)
        << "past the member's data";
}

TEST(ArchiveLayout, LinkerMemberCountsPastItsDataListWhatFits) {
    // Claims 1000 symbols in 12 bytes: two offsets fit, no string table.
    const std::string file = "!<arch>\n" +
                             Member("/", BigEndian(1000) + BigEndian(0) + BigEndian(0)) +
                             Member("x.o/", "x");
    const ImageView image = View(file);
    const ArchiveLayout layout = ReadArchiveLayout(image);
    const LinkerMemberLayout index = ReadLinkerMember(image, layout.members[0]);
    // After the 4-byte count 8 bytes remain, room for 8 / 4 = 2 entries whatever the count claims.
    EXPECT_EQ(index.listedSymbols, 2u);
    EXPECT_EQ(index.symbolEntries.size, 8u);
    EXPECT_EQ(index.strings.size, 0u);
    EXPECT_EQ(index.strings.offset, layout.members[0].DataOffset() + 12);

    // The largest 64-bit count times the entry size would wrap: two offsets fit all the same.
    const std::string wide =
        "!<arch>\n" +
        Member("/SYM64/", BigEndian64(UINT64_MAX) + BigEndian64(0) + BigEndian64(0) + "abc") +
        Member("x.o/", "x");
    const ImageView wideImage = View(wide);
    const ArchiveLayout wideLayout = ReadArchiveLayout(wideImage);
    const LinkerMemberLayout wideIndex = ReadLinkerMember(wideImage, wideLayout.members[0]);
    EXPECT_EQ(wideIndex.listedSymbols, 2u);
    // 27 bytes of data leave 19 after the count: two whole entries and the 3 bytes of "abc", which
    // stay in the entry range because the claimed count reaches past them.
    EXPECT_EQ(wideIndex.symbolEntries.size, 19u) << "cut to the data";
    EXPECT_EQ(wideIndex.strings.size, 0u);
    // The stored count still reads as it stands; only the listed number is limited.
    EXPECT_EQ(ReadLinkerNumber(wideImage, wideLayout.members[0], wideIndex.symbolCount.offset, 8),
              UINT64_MAX);
}

TEST(ArchiveLayout, ThinArchiveStoresOnlyItsIndexAndLongNames) {
    // The external members are bare headers with no data behind them. The slash inside the path
    // does not end the long name; the "/\n" does.
    const std::string file = "!<thin>\n" + Member("//", "dir/long_member_name.o/\n") +
                             Header("/0", "1000") + Header("short.o/", "7");
    const ImageView image = View(file);
    const ArchiveLayout layout = ReadArchiveLayout(image);
    EXPECT_EQ(layout.kind, ArchiveKind::Thin);
    ASSERT_EQ(Roles(layout), (std::vector{R::LongNames, R::External, R::External}));
    EXPECT_EQ(Names(image, layout),
              (std::vector<std::string>{"//", "dir/long_member_name.o", "short.o"}));
    // The header says 1000, but none of those bytes are in this file, so the walk must go on right
    // after the 60-byte header.
    EXPECT_EQ(layout.members[1].dataSize, 0u);
    EXPECT_EQ(layout.members[2].headerOffset, layout.members[1].headerOffset + 60);
}

TEST(ArchiveLayout, DamagedArchivesListWhatFitsAndStop) {
    const std::string good = Member("a.o/", "ab");
    // A size that cannot be read leaves no way to find the next header, so that member is listed
    // as Unreadable and the good one after it is not reached. A header of 59 bytes is not listed
    // at all. A size past the end is cut to the 3 bytes there are; 4294967295 is the largest
    // 32-bit number, so adding it to an offset in 32 bits would wrap.
    const struct {
        const char* what;
        std::string file;
        std::vector<MemberRole> roles;
        std::vector<uint32_t> dataSizes;
    } cases[] = {
        {"empty after the signature", "!<arch>\n", {}, {}},
        {"a header cut by the end",
         "!<arch>\n" + good + Header("b.o/", "2").substr(0, 59),
         {R::Other},
         {2}},
        {"a size that is not decimal",
         "!<arch>\n" + good + Header("b.o/", "0x10") + "ab" + good,
         {R::Other, R::Unreadable},
         {2, 0}},
        {"a blank size",
         "!<arch>\n" + good + Header("b.o/", "") + good,
         {R::Other, R::Unreadable},
         {2, 0}},
        {"a size past the end",
         "!<arch>\n" + good + Header("b.o/", "4294967295") + "abc",
         {R::Other, R::Other},
         {2, 3}},
        {"no pad byte after the last odd member",
         "!<arch>\n" + Header("b.o/", "1") + "b",
         {R::Other},
         {1}},
    };
    for (const auto& c : cases) {
        const ArchiveLayout layout = ReadArchiveLayout(View(c.file));
        EXPECT_EQ(Roles(layout), c.roles) << c.what;
        std::vector<uint32_t> sizes;
        for (const ArchiveMember& member : layout.members)
            sizes.push_back(member.dataSize);
        EXPECT_EQ(sizes, c.dataSizes) << c.what;
    }
}

TEST(ArchiveLayout, NamesThatCannotBeResolvedAreShownAsStored) {
    // "name.o/\n" is 8 bytes, so offset 8 is just past its end and 99 far past it; "1x" is no
    // number. Offset 4 lies inside the name and still resolves, to the rest of it, ".o": a
    // reference need not point to the start of an entry.
    const std::string file = "!<arch>\n" + Member("//", "name.o/\n") + Member("/8", "x") +
                             Member("/99", "x") + Member("/1x", "x") + Member("/0", "x") +
                             Member("/4", "x");
    const ImageView image = View(file);
    const ArchiveLayout layout = ReadArchiveLayout(image);
    EXPECT_EQ(Names(image, layout),
              (std::vector<std::string>{"//", "/8", "/99", "/1x", "name.o", ".o"}));

    // Without a long-name member a reference names nothing.
    const std::string alone = "!<arch>\n" + Member("/0", "x");
    const ImageView aloneImage = View(alone);
    EXPECT_EQ(Names(aloneImage, ReadArchiveLayout(aloneImage)), std::vector<std::string>{"/0"});
}

TEST(ArchiveLayout, HeaderFieldsAreTheirTextTrimmed) {
    const std::string file = "!<arch>\n" + Member("name.o/", "ab");
    const ImageView image = View(file);
    // The name field keeps the slash that ArchiveMemberName takes off, and the end mark keeps its
    // line feed: trimming must remove the padding and nothing else.
    const std::vector<std::string> expected{"name.o/", "0", "0", "0", "644", "2", "`\n"};
    for (uint32_t field = 0; field < kMemberHeaderFieldCount; ++field)
        EXPECT_EQ(MemberHeaderFieldText(image, 8, field), expected[field]) << field;
    // The fields before the size take 16 + 12 + 6 + 6 + 8 = 48 bytes.
    EXPECT_EQ(MemberHeaderFieldSpan(uint32_t(MemberHeaderField::Size)).offset, 48u);
    // All eight signature bytes must match: seven are too few, and a wrong last byte is refused.
    EXPECT_EQ(ArchiveKindOf(View("!<arch>")), ArchiveKind::None);
    EXPECT_EQ(ArchiveKindOf(View("!<arch>\r")), ArchiveKind::None);
}

} // namespace
