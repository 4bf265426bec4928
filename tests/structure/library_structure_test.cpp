// A library's tree on a small Microsoft-style library built here: both linker members, NUL-ended
// long names, an object member and a resource-like data member. The library's own nodes are
// compared whole as text; the object member's subtree must be the object's own dump, indented and
// with every range moved to where the member's data lie.
#include "structure/library_structure.h"
#include "structure/structure_dump.h"
#include "support/archive_bytes.h"
#include "support/coff_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace coff;
using namespace structure;

using namespace testing_coff;

namespace {

using testing_archive::BigEndian;
using testing_archive::BigEndian64;
using testing_archive::Header;
using testing_archive::LittleEndian;
using testing_archive::Member;

using namespace std::string_literals;

// Two sections with two relocations each, so that entries of the second section are told apart
// from those of the first by their position among all of them.
Bytes SmallObject() {
    CoffBuilder b;
    b.sections = {{".text", 0, 0, {0xC3, 0x90}, {{0, 0, 4}, {1, 1, 4}}, 0x60000020},
                  {".data", 0, 0, {1, 2, 3, 4}, {{0, 1, 1}, {2, 0, 1}}, 0xC0000040}};
    b.symbols = {{"main", 0, 1, 0x20, 2, {}}, {"value", 0, 2, 0, 2, {}}};
    return b.Build();
}

struct Library {
    std::string bytes;
    uint32_t objectHeader;
    uint32_t resourceHeader;
};

// Symbols "main" and "value" live in the object (member 3); member 4 is 3 bytes of data.
Library SmallLibrary() {
    const Bytes object = SmallObject();
    const std::string objectBytes(object.begin(), object.end());
    const auto build = [&](uint32_t objectHeader) {
        const std::string first =
            BigEndian(2) + BigEndian(objectHeader) + BigEndian(objectHeader) + "main\0value\0"s;
        const std::string second = LittleEndian(1) + LittleEndian(objectHeader) + LittleEndian(2) +
                                   LittleEndian(1, 2) + LittleEndian(2, 2) + "main\0value\0"s;
        return "!<arch>\n" + Member("/", first) + Member("/", second) +
               Member("//", "a_long_object_name.obj\0"s);
    };
    const auto objectHeader = static_cast<uint32_t>(build(0).size());
    std::string bytes = build(objectHeader) + Member("/0", objectBytes);
    const auto resourceHeader = static_cast<uint32_t>(bytes.size());
    bytes += Member("res.res/", "abc");
    return {bytes, objectHeader, resourceHeader};
}

ImageView View(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())};
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// An object's dump as it appears inside a library: two levels deeper, ranges moved by `offset`.
std::string Nested(const std::string& dump, uint32_t offset) {
    std::string nested;
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        std::string line = "    " + dump.substr(start, end - start);
        const size_t at = line.find("\t@0x");
        if (at != std::string::npos) {
            const size_t plus = line.find('+', at);
            const auto first =
                static_cast<uint32_t>(std::stoul(line.substr(at + 4, plus), nullptr, 16));
            line = line.substr(0, at) + "\t@0x" + Hex(first + offset) + line.substr(plus);
        }
        nested += line + "\n";
        start = end + 1;
    }
    return nested;
}

std::string HeaderLines(const std::string& name, size_t size, uint32_t at) {
    const std::string sizeText = std::to_string(size);
    const std::vector<std::pair<std::string, uint32_t>> fields{
        {"Name -- \"" + name + "\"", 16}, {"Date -- \"0\"", 12},
        {"UserID -- \"0\"", 6},           {"GroupID -- \"0\"", 6},
        {"Mode -- \"644\"", 8},           {"Size -- \"" + sizeText + "\"", 10},
        {"EndMarker -- \"`\\x0a\"", 2}};
    std::string lines = "    Header\t@0x" + Hex(at) + "+0x3c\n";
    for (const auto& [label, width] : fields) {
        lines += "      " + label + "\t@0x" + Hex(at) + "+0x" + Hex(width) + "\n";
        at += width;
    }
    return lines;
}

class LibraryStructureTest : public ::testing::Test {
protected:
    void Load(std::string bytes) {
        m_bytes = std::move(bytes);
        m_library.Open(View(m_bytes));
    }
    std::string Dump(bool ranges = true) const {
        std::string out;
        AppendStructureDump(m_library, {.ranges = ranges}, out);
        return out;
    }

    std::string m_bytes;
    LibraryStructure m_library;
};

TEST_F(LibraryStructureTest, WholeTreeWithRanges) {
    const Library library = SmallLibrary();
    Load(library.bytes);
    const Bytes object = SmallObject();
    CoffStructure alone;
    alone.Open(ViewOf(object));
    std::string objectDump;
    AppendStructureDump(alone, {.ranges = true}, objectDump);

    // Layout: signature 0x0; the first linker member's header at 0x8, its data (0x17 bytes and a
    // pad) at 0x44; the second's header at 0x5c, data (0x1b bytes and a pad) at 0x98; the long
    // names' header at 0xb4, data (0x17 bytes and a pad) at 0xf0; the object's header at 0x108.
    ASSERT_EQ(library.objectHeader, 0x108u);
    const uint32_t objectData = library.objectHeader + 60;
    const std::string expected =
        "Archive\t@0x0+0x" + Hex(static_cast<uint32_t>(library.bytes.size())) + "\n" +
        "  Signature\t@0x0+0x8\n"
        "  [0x0] \"/\"\t@0x8+0x53\n" +
        HeaderLines("/", 0x17, 0x8) +
        "    NumberOfSymbols -- 0x2\t@0x44+0x4\n"
        "    Symbols\t@0x48+0x8\n"
        "      [0x0]main -- 0x108 -> [0x3]\t@0x48+0x4\n"
        "      [0x1]value -- 0x108 -> [0x3]\t@0x4c+0x4\n"
        "    Strings\t@0x50+0xb\n"
        "  [0x1] \"/\"\t@0x5c+0x57\n" +
        HeaderLines("/", 0x1b, 0x5c) +
        "    NumberOfMembers -- 0x1\t@0x98+0x4\n"
        "    Offsets\t@0x9c+0x4\n"
        "      [0x0] 0x108 -> [0x3]\t@0x9c+0x4\n"
        "    NumberOfSymbols -- 0x2\t@0xa0+0x4\n"
        "    Indices\t@0xa4+0x4\n"
        "      [0x0]main -- 0x1 -> [0x3]\t@0xa4+0x2\n"
        "      [0x1]value -- 0x2 -> none\t@0xa6+0x2\n"
        "    Strings\t@0xa8+0xb\n"
        "  [0x2] \"//\"\t@0xb4+0x53\n" +
        HeaderLines("//", 0x17, 0xb4) +
        "    0x0 -- \"a_long_object_name.obj\"\t@0xf0+0x17\n"
        "  [0x3] \"a_long_object_name.obj\"\t@0x108+0x" +
        Hex(60 + object.size()) + "\n" + HeaderLines("/0", object.size(), 0x108) +
        Nested(objectDump, objectData) + "  [0x4] \"res.res\"\t@0x" + Hex(library.resourceHeader) +
        "+0x3f\n" + HeaderLines("res.res/", 3, library.resourceHeader) + "    Data\t@0x" +
        Hex(library.resourceHeader + 60) + "+0x3\n";
    EXPECT_EQ(Dump(), expected);
}

// Every node the source gives names itself: its parent lists it at its row, and its identity is
// valid. Relocation entries of the second section come after those of the first.
void ExpectConsistentBelow(const LibraryStructure& library, NodeId item, size_t& nodes) {
    const uint32_t count = library.ChildCount(item);
    for (uint32_t row = 0; row < count; ++row) {
        const NodeId child = library.Child(item, row);
        ++nodes;
        ASSERT_TRUE(library.IsValid(child)) << std::hex << child;
        ASSERT_EQ(library.Parent(child), item) << std::hex << child;
        ASSERT_EQ(library.Row(child), row) << std::hex << child;
        ExpectConsistentBelow(library, child, nodes);
    }
    EXPECT_EQ(library.Child(item, count), kNoItem);
}

// GNU's 64-bit index is listed as the first linker member is, its numbers 8 bytes wide; one past
// 4 GiB leads to no member. Its bytes pass the object test, yet a second one is only data.
TEST_F(LibraryStructureTest, Sym64IndexFirstAndDataElsewhere) {
    const Bytes object = SmallObject();
    const std::string objectBytes(object.begin(), object.end());
    const auto index = [](uint64_t objectHeader) {
        return BigEndian64(2) + BigEndian64(objectHeader) +
               BigEndian64(0x1'0000'0000 + objectHeader) + "main\0value\0"s;
    };
    // The index's data (0x23 bytes and a pad) at 0x44, the object's header at 0x68.
    const uint32_t objectHeader = 0x68;
    const std::string later = index(objectHeader);
    Load("!<arch>\n" + Member("/SYM64/", index(objectHeader)) + Member("x.obj/", objectBytes) +
         Member("/SYM64/", later));
    const auto laterHeader =
        static_cast<uint32_t>(objectHeader + 60 + object.size() + object.size() % 2);
    CoffStructure alone;
    alone.Open(ViewOf(object));
    std::string objectDump;
    AppendStructureDump(alone, {.ranges = true}, objectDump);

    const std::string expected =
        "Archive\t@0x0+0x" + Hex(static_cast<uint32_t>(m_bytes.size())) + "\n" +
        "  Signature\t@0x0+0x8\n"
        "  [0x0] \"/SYM64/\"\t@0x8+0x5f\n" +
        HeaderLines("/SYM64/", 0x23, 0x8) +
        "    NumberOfSymbols -- 0x2\t@0x44+0x8\n"
        "    Symbols\t@0x4c+0x10\n"
        "      [0x0]main -- 0x68 -> [0x1]\t@0x4c+0x8\n"
        "      [0x1]value -- 0x100000068 -> none\t@0x54+0x8\n"
        "    Strings\t@0x5c+0xb\n"
        "  [0x1] \"x.obj\"\t@0x68+0x" +
        Hex(60 + object.size()) + "\n" + HeaderLines("x.obj/", object.size(), objectHeader) +
        Nested(objectDump, objectHeader + 60) + "  [0x2] \"/SYM64/\"\t@0x" + Hex(laterHeader) +
        "+0x5f\n" + HeaderLines("/SYM64/", 0x23, laterHeader) + "    Data\t@0x" +
        Hex(laterHeader + 60) + "+0x23\n";
    EXPECT_EQ(Dump(), expected);
    size_t nodes = 0;
    ExpectConsistentBelow(m_library, kRootNode, nodes);
}

TEST_F(LibraryStructureTest, EveryNodeIsFoundFromItsParentAndBack) {
    Load(SmallLibrary().bytes);
    size_t nodes = 0;
    ExpectConsistentBelow(m_library, kRootNode, nodes);
    EXPECT_GT(nodes, 100u);

    LabelBuffer label;
    for (const NodeId stale :
         {kNoItem, kRootNode, LibraryItems::Outer(LibraryNodeKind::Member, 5),
          LibraryItems::Outer(LibraryNodeKind::Data, 3),
          LibraryItems::Outer(LibraryNodeKind::LinkerSymbol, 0, 2),
          LibraryItems::Outer(LibraryNodeKind::Archive, 1),
          m_library.Items().Inner({4, static_cast<uint32_t>(CoffStructure::NodeKind::Coff), 0, 0}),
          m_library.Items().Inner(
              {3, static_cast<uint32_t>(CoffStructure::NodeKind::Relocation), 0, 4}),
          NodeId{0x1F} << 58}) {
        EXPECT_FALSE(m_library.IsValid(stale)) << std::hex << stale;
        EXPECT_EQ(m_library.FormatLabel(stale, label), "") << std::hex << stale;
        EXPECT_EQ(m_library.RangeForItem(stale), std::nullopt) << std::hex << stale;
        if (stale != kRootNode) {
            EXPECT_EQ(m_library.ChildCount(stale), 0u) << std::hex << stale;
        }
    }
}

// Each kind of node names nodes only with the parts of the identity it uses, and only in the
// members whose role lists it: the first linker member (0) has no member count nor offsets, the
// second (1) lists one member offset, the long-name member (2) one name, the object (3) neither
// parts nor rows, and only the data member (4) has "Data".
TEST_F(LibraryStructureTest, KindsNameNodesOnlyWhereTheMemberListsThem) {
    Load(SmallLibrary().bytes);
    using K = LibraryNodeKind;
    const auto part = [](LinkerPart p) { return static_cast<uint32_t>(p); };
    struct Case {
        NodeId item;
        bool valid;
    };
    const Case cases[] = {
        {LibraryItems::Outer(K::Signature), true},
        {LibraryItems::Outer(K::Signature, 1), false},
        {LibraryItems::Outer(K::Archive, 0, 1), false},
        {LibraryItems::Outer(K::Member, 4), true},
        {LibraryItems::Outer(K::Member, 0, 1), false},
        {LibraryItems::Outer(K::MemberHeader, 3, 1), false},
        {LibraryItems::Outer(K::HeaderField, 0, 6), true},
        {LibraryItems::Outer(K::HeaderField, 0, 7), false},
        {LibraryItems::Outer(K::Data, 4), true},
        {LibraryItems::Outer(K::Data, 4, 1), false},
        {LibraryItems::Outer(K::LinkerPart, 0, part(LinkerPart::Symbols)), true},
        {LibraryItems::Outer(K::LinkerPart, 0, part(LinkerPart::MemberCount)), false},
        {LibraryItems::Outer(K::LinkerPart, 0, part(LinkerPart::Indices)), false},
        {LibraryItems::Outer(K::LinkerPart, 1, part(LinkerPart::MemberCount)), true},
        {LibraryItems::Outer(K::LinkerPart, 1, part(LinkerPart::Symbols)), false},
        {LibraryItems::Outer(K::LinkerPart, 1, part(LinkerPart::Strings) + 1), false},
        {LibraryItems::Outer(K::LinkerPart, 3, part(LinkerPart::Symbols)), false},
        {LibraryItems::Outer(K::LinkerSymbol, 1, 1), true},
        {LibraryItems::Outer(K::LinkerSymbol, 3, 0), false},
        {LibraryItems::Outer(K::MemberOffset, 1, 0), true},
        {LibraryItems::Outer(K::MemberOffset, 1, 1), false},
        {LibraryItems::Outer(K::MemberOffset, 0, 0), false},
        {LibraryItems::Outer(K::LongName, 2, 0), true},
        {LibraryItems::Outer(K::LongName, 2, 1), false},
        {LibraryItems::Outer(K::LongName, 3, 0), false},
        {NodeId{1} << 31, false},                                           // kind 0
        {(NodeId{static_cast<uint8_t>(K::LongName) + 1} << 58) | 1, false}, // past the last
    };
    LabelBuffer label;
    for (const Case& c : cases) {
        EXPECT_EQ(m_library.IsValid(c.item), c.valid) << std::hex << c.item;
        EXPECT_EQ(m_library.RangeForItem(c.item).has_value(), c.valid) << std::hex << c.item;
        if (!c.valid) {
            EXPECT_EQ(m_library.FormatLabel(c.item, label), "") << std::hex << c.item;
            EXPECT_EQ(m_library.Parent(c.item), kNoItem) << std::hex << c.item;
            continue;
        }
        const NodeId parent = m_library.Parent(c.item);
        EXPECT_EQ(m_library.Child(parent, m_library.Row(c.item)), c.item) << std::hex << c.item;
    }
}

TEST_F(LibraryStructureTest, RelocationEntriesOfEverySectionAreReachedByPosition) {
    const Library library = SmallLibrary();
    Load(library.bytes);
    const NodeId coff = m_library.Child(m_library.Child(m_library.Child(kRootNode, 0), 4), 1);
    const NodeId sections = m_library.Child(coff, 2);
    LabelBuffer label;
    for (uint32_t section = 0; section < 2; ++section) {
        const NodeId relocations = m_library.Child(m_library.Child(sections, section), 6);
        ASSERT_EQ(m_library.ChildCount(relocations), 2u);
        for (uint32_t entry = 0; entry < 2; ++entry) {
            const NodeId item = m_library.Child(relocations, entry);
            const InnerItem inner = m_library.Items().Unpack(item);
            EXPECT_EQ(inner.ordinal, 2 * section + entry);
            EXPECT_EQ(m_library.Parent(item), relocations);
            const auto range = m_library.RangeForItem(item);
            ASSERT_TRUE(range);
            EXPECT_EQ(range->count, 10u);
            EXPECT_EQ(m_library.FormatLabel(item, label).substr(0, 5), "[0x" + Hex(entry) + "]");
        }
    }
}

TEST(LibraryItems, IdentitiesRoundTripAtTheExtremes) {
    // The most members a file under 4 GiB can hold, and counts at the width steps.
    for (const uint32_t members : {1u, 2u, (1u << 25) - 1, 1u << 25, 1u << 26, 71582788u}) {
        const LibraryItems items(members);
        SCOPED_TRACE(members);
        ASSERT_LE(items.MemberBits(), LibraryItems::kMaxMemberBits);
        // The largest member data the rest of the file leaves room for still fits its ordinals.
        const uint64_t room = 0xFFFF'FFFFull - 8 - 60ull * members;
        EXPECT_TRUE(items.Fits(static_cast<uint32_t>(room)));
        for (const InnerItem inner :
             {InnerItem{0, 1, 0, 0}, InnerItem{members - 1, 15, 31, (room / 10)},
              InnerItem{members - 1, 9, 0, (uint64_t{1} << items.OrdinalBits()) - 1}}) {
            const NodeId item = items.Inner(inner);
            ASSERT_NE(item, kNoItem);
            EXPECT_NE(item, kRootNode);
            EXPECT_TRUE(LibraryItems::IsInner(item));
            const InnerItem back = items.Unpack(item);
            EXPECT_EQ(back.member, inner.member);
            EXPECT_EQ(back.kind, inner.kind);
            EXPECT_EQ(back.field, inner.field);
            EXPECT_EQ(back.ordinal, inner.ordinal);
        }
        EXPECT_EQ(items.Inner({members, 1, 0, 0}), kNoItem) << "a member past the last";
        EXPECT_EQ(items.Inner({0, 16, 0, 0}), kNoItem);
        EXPECT_EQ(items.Inner({0, 1, 32, 0}), kNoItem);
        EXPECT_EQ(items.Inner({0, 1, 0, uint64_t{1} << items.OrdinalBits()}), kNoItem);
    }
    const uint32_t lastMember = (1u << LibraryItems::kMaxMemberBits) - 1;
    const NodeId outer = LibraryItems::Outer(LibraryNodeKind::LongName, lastMember, 0x7FFF'FFFF);
    EXPECT_FALSE(LibraryItems::IsInner(outer));
    EXPECT_EQ(LibraryItems::OuterKind(outer), LibraryNodeKind::LongName);
    EXPECT_EQ(LibraryItems::OuterMember(outer), lastMember);
    EXPECT_EQ(LibraryItems::OuterIndex(outer), 0x7FFF'FFFFu);
}

TEST_F(LibraryStructureTest, AfterAPasteLabelsKeepWhatTheLibraryHeldWhenOpened) {
    Load(SmallLibrary().bytes);
    const std::string before = Dump(false);
    // The object member is opened before the paste; the others only after it.
    const NodeId object = m_library.Child(m_library.Child(kRootNode, 0), 4);
    ASSERT_GT(m_library.ChildCount(m_library.Child(object, 1)), 0u);
    ASSERT_TRUE(m_library.KeepOpenedBytes());
    std::fill(m_bytes.begin() + 8, m_bytes.end(), '\x7f');
    EXPECT_EQ(Dump(false), before);
    m_library.Close();
    std::string fresh;
    AppendStructureDump(m_library, {}, fresh);
    EXPECT_EQ(fresh, "");
}

// Whether every node of the library itself, below `item`, frames bytes within `size`.
void ExpectLibraryRangesWithin(const LibraryStructure& library, NodeId item, uint64_t size) {
    for (uint32_t row = 0; row < library.ChildCount(item); ++row) {
        const NodeId child = library.Child(item, row);
        if (LibraryItems::IsInner(child))
            continue; // an object's own ranges may point anywhere, as in a file of its own
        if (const auto range = library.RangeForItem(child)) {
            EXPECT_LE(uint64_t{range->first} + range->count, size) << std::hex << child;
        }
        ExpectLibraryRangesWithin(library, child, size);
    }
}

TEST_F(LibraryStructureTest, CutLibrariesListWhatFits) {
    const std::string whole = SmallLibrary().bytes;
    uint32_t lastMembers = 0;
    for (size_t size = 8; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        Load(whole.substr(0, size));
        const uint32_t members = m_library.ChildCount(m_library.Child(kRootNode, 0)) - 1;
        EXPECT_GE(members, lastMembers);
        lastMembers = members;
        ExpectLibraryRangesWithin(m_library, kRootNode, size);
        EXPECT_FALSE(Dump().empty());
    }
    EXPECT_EQ(lastMembers, 5u);
}

} // namespace
