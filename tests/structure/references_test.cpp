// Where values lead: every kind of reference an object, a big object and a library has, each
// checked for the node it leads to (reached by rows, as the tree shows it) and the words naming it,
// beside the nodes whose values lead nowhere.

#include "structure/library_structure.h"
#include "structure_fixture.h"
#include "support/archive_bytes.h"

#include <optional>
#include <string>
#include <vector>

using namespace structure;
using namespace testing_coff;

namespace {

using namespace std::string_literals;

using Rows = std::vector<uint32_t>;

struct Case {
    Rows from;
    std::optional<Rows> to; // none: no reference
    std::string words;
};

NodeId At(const NodeSource& tree, const Rows& rows) {
    NodeId item = kRootNode;
    for (const uint32_t row : rows)
        item = tree.Child(item, row);
    return item;
}

std::string PathText(const Rows& rows) {
    std::string text;
    for (const uint32_t row : rows)
        text += " " + std::to_string(row);
    return text;
}

void ExpectReferences(const NodeSource& source, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const NodeId from = At(source, c.from);
        ASSERT_NE(from, kNoItem) << "no node at" << PathText(c.from);
        const auto reference = source.ReferenceOf(from);
        if (!c.to) {
            EXPECT_EQ(reference, std::nullopt) << "from" << PathText(c.from);
            continue;
        }
        ASSERT_TRUE(reference) << "from" << PathText(c.from);
        EXPECT_EQ(reference->target, At(source, *c.to)) << "from" << PathText(c.from);
        EXPECT_EQ(reference->words, c.words) << "from" << PathText(c.from);
    }
}

AuxRecord Aux(std::initializer_list<std::pair<size_t, uint32_t>> u32s,
              std::initializer_list<std::pair<size_t, uint16_t>> u16s = {}) {
    Bytes bytes(18);
    for (const auto& [offset, value] : u32s)
        PutU32(bytes, offset, value);
    for (const auto& [offset, value] : u16s)
        PutU16(bytes, offset, value);
    AuxRecord aux{};
    std::copy(bytes.begin(), bytes.end(), aux.begin());
    return aux;
}

// Records and the rows that show them: the file name fills records 1 and 2, shown on row 1, so
// every record from 3 on is shown one row up.
CoffBuilder ObjectWithReferences() {
    CoffBuilder b;
    b.sections = {
        {".text", 0, 0, {0xC3, 0x90}, {{0, 5, 4}, {1, 99, 4}, {2, 2, 4}, {3, 12, 4}}, 0x60500020},
        {".data", 0, 0, {}, {}, 0xC0000040},
        {"/4", 0, 0, {}, {}, 0x40000040}, // named by the string table's first name
    };
    b.symbols = {
        {".file", 0, -2, 0, 0x67, FileAux("a_rather_long_source_file_name.c")}, // 0, 1-2
        {".text", 0, 1, 0, 3, {Aux({{0, 2}}, {{12, 3}})}},    // 3, 4: associated with section 3
        {"main", 0, 1, 0x20, 2, {}},                          // 5
        {"weak_sym", 0, 0, 0, 0x69, {Aux({{0, 5}, {4, 3}})}}, // 6, 7: tag main
        {"abs", 0x10, -1, 0, 2, {}},                          // 8
        {"odd", 0, 7, 0, 2, {}},                              // 9: section 7 of 3
        {".data", 0, 2, 0, 3, {Aux({}, {{12, 0}})}},          // 10, 11
        {"a_long_symbol_name", 0, 3, 0, 2, {}},               // 12
    };
    return b;
}

// Rows below "COFF": 0 Header, 2 Sections, 3 Symbols. Relocation entries are the sixth field's
// children.
TEST_F(StructureTest, ReferencesOfAnObject) {
    Load(ObjectWithReferences().Build());
    ExpectReferences(
        m_structure,
        {
            {{0, 2, 0, 6, 0}, Rows{0, 3, 4}, "symbol [0x5] main"},
            {{0, 2, 0, 6, 0, 1}, Rows{0, 3, 4}, "symbol [0x5] main"}, // its SymbolTableIndex
            {{0, 2, 0, 6, 0, 0}, std::nullopt, ""},                   // its VirtualAddress
            {{0, 2, 0, 6, 0, 2}, std::nullopt, ""},                   // its Type
            {{0, 2, 0, 6, 1}, std::nullopt, ""},                      // index past the table
            {{0, 2, 0, 6, 1, 1}, std::nullopt, ""},
            // Into the file name's second record: its row, and no name.
            {{0, 2, 0, 6, 2}, Rows{0, 3, 1}, "symbol [0x2]"},
            {{0, 2, 0, 6, 3}, Rows{0, 3, 11}, "symbol [0xc] a_long_symbol_name"},
            // SectionNumber, counted from 1.
            {{0, 3, 2, 1}, Rows{0, 2, 0}, "section [0x0] .text"},
            {{0, 3, 4, 1}, Rows{0, 2, 0}, "section [0x0] .text"},
            {{0, 3, 9, 1}, Rows{0, 2, 1}, "section [0x1] .data"},
            {{0, 3, 11, 1}, Rows{0, 2, 2}, "section [0x2] a_long_symbol_name"},
            {{0, 3, 0, 1}, std::nullopt, ""}, // debug
            {{0, 3, 5, 1}, std::nullopt, ""}, // undefined
            {{0, 3, 7, 1}, std::nullopt, ""}, // absolute
            {{0, 3, 8, 1}, std::nullopt, ""}, // past the section table
            {{0, 3, 4, 0}, std::nullopt, ""}, // a symbol's other fields
            {{0, 3, 4, 3}, std::nullopt, ""},
            {{0, 3, 4}, std::nullopt, ""}, // a symbol row
            // Auxiliary records: a section definition's Number, a weak external's TagIndex.
            {{0, 3, 3}, Rows{0, 2, 2}, "section [0x2] a_long_symbol_name"},
            {{0, 3, 3, 1}, std::nullopt, ""}, // read as a symbol, it is none
            {{0, 3, 10}, std::nullopt, ""},   // Number 0: not associated
            {{0, 3, 6}, Rows{0, 3, 4}, "symbol [0x5] main"},
            {{0, 3, 1}, std::nullopt, ""}, // a file name
            {{0, 2, 0}, std::nullopt, ""}, // a section
            {{0, 2, 0, 6}, std::nullopt, ""},
            {{0, 0, 0}, std::nullopt, ""}, // a header field
            {{0}, std::nullopt, ""},
        });
    EXPECT_EQ(m_structure.ReferenceOf(kRootNode), std::nullopt);
    EXPECT_EQ(
        m_structure.ReferenceOf(CoffStructure::MakeItem(CoffStructure::NodeKind::Symbol, 9999)),
        std::nullopt);
}

TEST_F(StructureTest, ReferencesOfABigObject) {
    Bytes bytes = ReadTestFile("anonymous/mingw-x64-bigobj.obj");
    // llvm-readobj: 15 records of 20 bytes from 0x14a; record 6 is the auxiliary record of
    // ".text"'s section symbol (record 5); relocation 1 of ".text" names record 0xe.
    constexpr size_t kTable = 0x14a;
    constexpr size_t kTextDefinition = kTable + 6 * 20;
    const auto withNumber = [&](uint16_t low, uint16_t high) {
        Bytes changed = bytes;
        PutU16(changed, kTextDefinition + 12, low);
        PutU16(changed, kTextDefinition + 16, high);
        return changed;
    };
    Load(withNumber(2, 0));
    ExpectReferences(
        m_structure,
        {
            {{0, 2, 0, 6, 1}, Rows{0, 3, 0xe}, "symbol [0xe] external_helper"},
            {{0, 3, 2, 1}, Rows{0, 2, 0}, "section [0x0] .text"}, // answer
            {{0, 3, 4, 1}, Rows{0, 2, 3}, "section [0x3] .rdata$a_section_name_longer_than_eight"},
            {{0, 3, 6}, Rows{0, 2, 1}, "section [0x1] .data"},
        });
    // The high part counts: section 0x10002 is past the table.
    Load(withNumber(2, 1));
    ExpectReferences(m_structure, {{{0, 3, 6}, std::nullopt, ""}});
}

// A library: both linker members, the long names, an object member named by a long name, and
// members whose "/n" names no long name's start or lies past them.
TEST(LibraryReferences, EveryKind) {
    using namespace testing_archive;
    CoffBuilder b;
    b.sections = {{".text", 0, 0, {0xC3, 0x90}, {{0, 0, 4}}, 0x60000020},
                  {".data", 0, 0, {1, 2, 3, 4}, {{0, 1, 1}}, 0xC0000040}};
    b.symbols = {{"main", 0, 1, 0x20, 2, {}}, {"value", 0, 2, 0, 2, {}}};
    const Bytes objectBytes = b.Build();
    const std::string object(objectBytes.begin(), objectBytes.end());
    const std::string names = "a_long_object_name.obj\0other_long_name.obj\0"s;
    const auto build = [&](uint32_t objectHeader) {
        const std::string first =
            BigEndian(2) + BigEndian(objectHeader) + BigEndian(objectHeader + 2) + "main\0value\0"s;
        const std::string second = LittleEndian(1) + LittleEndian(objectHeader) + LittleEndian(2) +
                                   LittleEndian(1, 2) + LittleEndian(2, 2) + "main\0value\0"s;
        return "!<arch>\n" + Member("/", first) + Member("/", second) + Member("//", names);
    };
    const auto objectHeader = static_cast<uint32_t>(build(0).size());
    const std::string archive = build(objectHeader) + Member("/0", object) + Member("/23", "abc") +
                                Member("/5", "abc") + Member("/999", "abc") +
                                Member("res.res/", "abc");
    const Bytes bytes(archive.begin(), archive.end());
    LibraryStructure library;
    library.Open(ViewOf(bytes));
    // Rows below "Archive": 0 Signature, then member m at m + 1. A member lists its header first.
    ExpectReferences(
        library, {
                     {{0, 1, 2, 0}, Rows{0, 4}, "member [0x3] a_long_object_name.obj"},
                     // An offset where no header starts.
                     {{0, 1, 2, 1}, std::nullopt, ""},
                     {{0, 2, 2, 0}, Rows{0, 4}, "member [0x3] a_long_object_name.obj"}, // Offsets
                     {{0, 2, 4, 0}, Rows{0, 4}, "member [0x3] a_long_object_name.obj"}, // Indices
                     {{0, 2, 4, 1}, std::nullopt, ""}, // index 2 of 1 member
                     {{0, 2, 1}, std::nullopt, ""},    // a count
                     // A header's Name "/n": the long name starting at n.
                     {{0, 4, 0, 0}, Rows{0, 3, 1}, "long name 0x0"},
                     {{0, 5, 0, 0}, Rows{0, 3, 2}, "long name 0x17"},
                     {{0, 6, 0, 0}, std::nullopt, ""}, // inside a name
                     {{0, 7, 0, 0}, std::nullopt, ""}, // past them
                     {{0, 8, 0, 0}, std::nullopt, ""}, // a name of its own
                     {{0, 1, 0, 0}, std::nullopt, ""}, // "/"
                     {{0, 3, 0, 0}, std::nullopt, ""}, // "//"
                     {{0, 4, 0, 1}, std::nullopt, ""}, // Date
                     {{0, 4}, std::nullopt, ""},
                     // Inside the object: its own references, in the library's nodes.
                     {{0, 4, 1, 2, 1, 6, 0}, Rows{0, 4, 1, 3, 1}, "symbol [0x1] value"},
                     {{0, 4, 1, 2, 0, 6, 0, 1}, Rows{0, 4, 1, 3, 0}, "symbol [0x0] main"},
                     {{0, 4, 1, 3, 1, 1}, Rows{0, 4, 1, 2, 1}, "section [0x1] .data"},
                     {{0, 4, 1, 3, 1, 0}, std::nullopt, ""},
                 });
}

} // namespace
