// What values mean: the text rules every meaning follows, then one object whose nodes cover every
// kind of field and auxiliary record, a short import member, and a library's own nodes.

#include "structure/library_structure.h"
#include "structure/meaning_text.h"
#include "structure_fixture.h"
#include "support/archive_bytes.h"

#include <string_view>

using namespace structure;
using namespace testing_coff;

namespace {

// Covers the text helpers directly, with no object loaded. Every row pairs what a Put function
// wrote with the exact text expected, and malformed numbers must come out as "unknown" rather than
// as a partial value.
TEST(MeaningText, FlagsEnumerationsTimesAndModes) {
    // Each entry is a mask, the value the masked bits must equal, and the name. The two entries
    // with mask 0x30 form one two-bit field: 0x21 & 0x30 is 0x20, so only FIELD_2 matches, beside
    // ONE from bit 0. In 0x381 the field is 0, so neither field name appears and 0x380 is left
    // over.
    const coff::FlagName flags[] = {
        {0x1, 0x1, "ONE"}, {0x30, 0x10, "FIELD_1"}, {0x30, 0x20, "FIELD_2"}, {0x40, 0x40, "FOUR"}};
    struct Case {
        std::string_view written;
        std::string_view expected;
    };
    // One buffer for each Put call in the table. The rows keep only string views, so a buffer
    // shared by two calls could have its text overwritten before the loop compares it.
    LabelBuffer b[12];
    const Case cases[] = {
        {PutFlags(0, flags, b[0]).View(), "none"},
        {PutFlags(0x41, flags, b[1]).View(), "ONE | FOUR"},
        // A field of several bits is one name; bits nothing names come last, as one number.
        {PutFlags(0x21, flags, b[2]).View(), "ONE | FIELD_2"},
        {PutFlags(0x381, flags, b[3]).View(), "ONE | 0x380"},
        {PutFlags(0x300, flags, b[4]).View(), "0x300"},
        {PutConstant("", b[5]).View(), "unknown"},
        {PutTimeStamp(0, b[6]).View(), "not set"},
        {PutTimeStamp(1549905824, b[7]).View(), "2019-02-11 17:23:44 UTC"},
        {PutTimeStamp(0xFFFFFFFF, b[8]).View(), "2106-02-07 06:28:15 UTC"},
        {PutDecimalTimeStamp("1549905824", b[9]).View(), "2019-02-11 17:23:44 UTC"},
        {PutFileMode("100644", b[10]).View(), "0644 (rw-r--r--)"},
        {PutFileMode("4755", b[11]).View(), "4755 (rwxr-xr-x)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
    // Empty text, a trailing letter, a sign and a number far beyond 32 bits: none may yield a
    // time, not even from the leading digits of "12a".
    for (const std::string_view bad : {"", "12a", "-5", "99999999999999"}) {
        LabelBuffer buffer;
        EXPECT_EQ(PutDecimalTimeStamp(bad, buffer).View(), "unknown") << bad;
    }
    // 8 and 9 are not octal digits, so the whole mode is refused although it starts with a valid
    // 6.
    LabelBuffer octal;
    EXPECT_EQ(PutFileMode("689", octal).View(), "unknown");
}

// Builds a raw auxiliary record from pairs of byte offset and value, grouped by field width. Bytes
// not listed stay zero. The lists are applied in order, 32-bit, 16-bit, then 8-bit, so a later one
// wins where offsets overlap.
AuxRecord Aux(std::initializer_list<std::pair<size_t, uint32_t>> u32s,
              std::initializer_list<std::pair<size_t, uint16_t>> u16s = {},
              std::initializer_list<std::pair<size_t, uint8_t>> u8s = {}) {
    // 18 bytes is the size of a symbol table record in an ordinary COFF object, and auxiliary
    // records take the same space.
    Bytes bytes(18);
    for (const auto& [offset, value] : u32s)
        PutU32(bytes, offset, value);
    for (const auto& [offset, value] : u16s)
        PutU16(bytes, offset, value);
    for (const auto& [offset, value] : u8s)
        bytes[offset] = value;
    AuxRecord aux{};
    std::copy(bytes.begin(), bytes.end(), aux.begin());
    return aux;
}

// An x64 object with one symbol, or auxiliary record, of every kind the format decodes.
CoffBuilder EveryKindOfRecord() {
    CoffBuilder b;
    b.timeDateStamp = 1549905824;
    // 0x0100 for a 32-bit machine and 0x0004 for stripped line numbers, which makes two names to
    // join.
    b.characteristics = 0x0104;
    // The first relocation names record 4 (main) with type 4, REL32 on x64. The second names
    // record 99 and type 0x99, which do not exist, to reach "unknown". "/4" points just past the
    // string table's 4-byte size, where the only name longer than eight characters,
    // a_long_symbol_name, is stored.
    b.sections = {
        {".text", 0, 0, {0xC3, 0x90}, {{0, 4, 4}, {1, 99, 0x99}}, 0x60500021},
        {"/4", 0, 0, {}, {}, 0},
    };
    // The trailing numbers are record indices and count auxiliary records too. Relocations and the
    // TagIndex and SymbolTableIndex values refer to them, so a record inserted before "main" would
    // move it from 4 and change several expected meanings.
    b.symbols = {
        {".file", 0, -2, 0, 0x67, FileAux("test.c")},                         // 0, 1
        {".text", 0, 1, 0, 3, {Aux({{0, 2}}, {{4, 2}, {12, 0}}, {{14, 2}})}}, // 2, 3
        {"main", 0, 1, 0x20, 2, {Aux({{0, 6}, {4, 0x10}})}},                  // 4, 5
        {".bf", 0, 1, 0, 0x65, {Aux({}, {{4, 3}})}},                          // 6, 7
        {"weak_sym", 0, 0, 0, 0x69, {Aux({{0, 4}, {4, 3}})}},                 // 8, 9
        {"a_long_symbol_name", 0x10, -1, 0, 2, {}},                           // 10
        {"token", 0, 0, 0, 0x6B, {Aux({{2, 4}}, {}, {{0, 1}})}},              // 11, 12
        {"odd", 0, 7, 0x4, 0x42, {}},                                         // 13
    };
    return b;
}

class MeaningTest : public StructureTest {
protected:
    // The node reached from the root by rows.
    NodeId At(std::initializer_list<uint32_t> rows) const {
        // Each row is an index among the children of the node reached so far, so {0, 2, 1} is
        // "COFF", then Sections, then the second section.
        NodeId item = kRootNode;
        for (const uint32_t row : rows)
            item = m_tree.Child(item, row);
        return item;
    }
    // Returns a copy because the text may lie in the local buffer, which ends with the call.
    std::string Meaning(std::initializer_list<uint32_t> rows) const {
        LabelBuffer meaning;
        return std::string(m_structure.FormatMeaning(At(rows), meaning));
    }
};

// Rows below "COFF": 0 Header, 1 Optheader, 2 Sections, 3 Symbols, 4 Strings.
TEST_F(MeaningTest, EveryFieldAndRecordOfAnObject) {
    Load(EveryKindOfRecord().Build());
    struct Case {
        std::initializer_list<uint32_t> rows;
        std::string_view meaning;
    };
    // A path such as {0, 2, 0, 6, 0, 1} reads: COFF, Sections, section 0, its field 6
    // (relocations), entry 0, field 1 (the symbol index). That index is 4, hence "main". For a
    // symbol's Type, the low four bits give the base type and the next bits the derived one: 0x20
    // is NULL with FUNCTION, 0x4 is INT with NULL.
    const Case cases[] = {
        {{0, 0, 0}, "IMAGE_FILE_MACHINE_AMD64"},
        {{0, 0, 1}, ""}, // NumberOfSections: the label says all
        {{0, 0, 2}, "2019-02-11 17:23:44 UTC"},
        {{0, 0, 6}, "IMAGE_FILE_LINE_NUMS_STRIPPED | IMAGE_FILE_32BIT_MACHINE"},
        {{0, 2, 0}, ""}, // a short section name is its label
        {{0, 2, 1}, "a_long_symbol_name"},
        {{0, 2, 0, 8},
         "IMAGE_SCN_CNT_CODE | IMAGE_SCN_ALIGN_16BYTES | IMAGE_SCN_MEM_EXECUTE | "
         "IMAGE_SCN_MEM_READ | 0x1"},
        {{0, 2, 1, 8}, "none"},
        {{0, 2, 0, 6, 0}, ""}, // a relocation entry: its fields say it
        {{0, 2, 0, 6, 0, 1}, "main"},
        {{0, 2, 0, 6, 0, 2}, "IMAGE_REL_AMD64_REL32"},
        {{0, 2, 0, 6, 1, 1}, "unknown"},
        {{0, 2, 0, 6, 1, 2}, "unknown"},
        // Symbols: SectionNumber, Type and StorageClass are fields 1 to 3.
        {{0, 3, 0, 1}, "IMAGE_SYM_DEBUG"},
        {{0, 3, 0, 3}, "IMAGE_SYM_CLASS_FILE"},
        {{0, 3, 1}, "FileName test.c"},
        {{0, 3, 1, 3}, ""}, // an auxiliary record's fields are not a symbol's
        {{0, 3, 2, 1}, ".text"},
        {{0, 3, 3},
         "Length 0x2, NumberOfRelocations 0x2, NumberOfLinenumbers 0x0, CheckSum 0x0, "
         "Number 0x0, Selection IMAGE_COMDAT_SELECT_ANY"},
        {{0, 3, 4}, ""}, // a symbol row: its fields say it
        {{0, 3, 4, 2}, "IMAGE_SYM_TYPE_NULL, IMAGE_SYM_DTYPE_FUNCTION"},
        {{0, 3, 4, 3}, "IMAGE_SYM_CLASS_EXTERNAL"},
        {{0, 3, 5},
         "TagIndex 0x6, TotalSize 0x10, PointerToLinenumber 0x0, PointerToNextFunction 0x0"},
        {{0, 3, 7}, "Linenumber 0x3, PointerToNextFunction 0x0"},
        {{0, 3, 8, 1}, "IMAGE_SYM_UNDEFINED"},
        {{0, 3, 8, 3}, "IMAGE_SYM_CLASS_WEAK_EXTERNAL"},
        {{0, 3, 9}, "TagIndex 0x4 (main), Characteristics IMAGE_WEAK_EXTERN_SEARCH_ALIAS"},
        {{0, 3, 10, 1}, "IMAGE_SYM_ABSOLUTE"},
        {{0, 3, 12}, "AuxType 0x1, SymbolTableIndex 0x4 (main)"},
        {{0, 3, 13, 1}, "unknown"}, // section 7 of 2
        {{0, 3, 13, 2}, "IMAGE_SYM_TYPE_INT, IMAGE_SYM_DTYPE_NULL"},
        {{0, 3, 13, 3}, "unknown"},
    };
    for (const Case& c : cases) {
        // The path is spelled out so that a failure says which row of the table it came from.
        std::string path;
        for (const uint32_t row : c.rows)
            path += " " + std::to_string(row);
        EXPECT_EQ(Meaning(c.rows), c.meaning) << "rows" << path;
    }
}

TEST_F(MeaningTest, ExplainAddsTheMeaningAsTheLastColumnEscapedLikeLabels) {
    CoffBuilder b = EveryKindOfRecord();
    // A control byte and a backslash in the file name. The backslash must be escaped too, as \x5c,
    // or a literal "\x01" in a name would look the same as an escaped byte.
    b.symbols[0].aux = FileAux("a\x01\\b.c");
    Load(b.Build());
    std::string explained;
    AppendStructureDump(m_structure, {.explain = true}, explained);
    // NumberOfSections has no meaning, so its line must end right after the value, with no tab or
    // "#".
    EXPECT_NE(explained.find("\n  Header\n    Machine -- 0x8664(x64)\t# IMAGE_FILE_MACHINE_AMD64\n"
                             "    NumberOfSections -- 0x2\n"),
              std::string::npos);
    EXPECT_NE(explained.find("\t# FileName a\\x01\\x5cb.c\n"), std::string::npos);
    // With ranges, the meaning comes after the range.
    std::string both;
    AppendStructureDump(m_structure, {.ranges = true, .explain = true}, both);
    // The section table follows the 20-byte file header (0x14) and holds two headers of 40 bytes,
    // 0x50 in all; the first takes 0x28.
    EXPECT_NE(both.find("\n  Sections\t@0x14+0x50\n    [0x0] \".text\"\t@0x14+0x28\n"),
              std::string::npos);
    EXPECT_NE(both.find("\t# a_long_symbol_name\n"), std::string::npos);
    // Each line is the plain dump's line, with at most a meaning added.
    std::istringstream plain(Dump(true)), withMeanings(both);
    std::string plainLine, explainedLine;
    size_t lines = 0;
    // The plain dump is read first, so when it ends the loop stops without taking another
    // explained line, and the check after the loop can find any extra one.
    while (std::getline(plain, plainLine) && std::getline(withMeanings, explainedLine)) {
        EXPECT_EQ(explainedLine.substr(0, plainLine.size()), plainLine);
        const std::string rest = explainedLine.substr(plainLine.size());
        EXPECT_TRUE(rest.empty() || rest.starts_with("\t# ")) << explainedLine;
        ++lines;
    }
    EXPECT_FALSE(std::getline(withMeanings, explainedLine));
    // Without a minimum, two empty dumps would agree and the comparison would prove nothing.
    EXPECT_GT(lines, 80u);
}

TEST_F(MeaningTest, ShortImportMember) {
    Bytes member(20);
    // The first two bytes stay zero and the next two are 0xFFFF. Together they mark a short import
    // header instead of an ordinary object's machine and section count.
    PutU16(member, 2, 0xFFFF);
    PutU16(member, 6, 0x14C);
    PutU32(member, 8, 0);
    // The symbol name and the DLL name follow the header, each ended by a zero byte. The zeros are
    // appended as characters because a string literal would be cut at the first one. Their total
    // length goes into the size field at offset 12.
    const std::string names = std::string("_Beep@8") + '\0' + "KERNEL32.dll" + '\0';
    PutU32(member, 12, static_cast<uint32_t>(names.size()));
    // The value is 13: the low two bits hold the import type (1), the next three the name type
    // (3), and the reserved bits above stay zero.
    PutU16(member, 18, 1 | (3 << 2)); // data, undecorated name
    member.insert(member.end(), names.begin(), names.end());
    Load(member);
    EXPECT_EQ(Meaning({0, 0, 3}), "IMAGE_FILE_MACHINE_I386");
    EXPECT_EQ(Meaning({0, 0, 4}), "not set");
    EXPECT_EQ(Meaning({0, 0, 7}), "IMPORT_OBJECT_DATA");
    EXPECT_EQ(Meaning({0, 0, 8}), "IMPORT_OBJECT_NAME_UNDECORATE");
    EXPECT_EQ(Meaning({0, 0, 9}), ""); // Reserved

    // In a library, the member says what it imports; its header, when and with which mode.
    using namespace testing_archive;
    std::string header = Header("KERNEL32.dll/", member.size());
    // Date is 12 characters at offset 16 and Mode 8 at offset 40. The replacements are padded with
    // spaces to those widths, so later header fields keep their places.
    header.replace(16, 12, "1549905824  ");
    header.replace(40, 8, "100640  ");
    const std::string archive = "!<arch>\n" + header + std::string(member.begin(), member.end()) +
                                Member("other.o/", std::string(20, '\0'));
    const Bytes bytes(archive.begin(), archive.end());
    LibraryStructure library;
    library.Open(ViewOf(bytes));
    const NodeSource& tree = library;
    // Does for the library what the fixture's At and Meaning do for a lone object.
    const auto meaningAt = [&](std::initializer_list<uint32_t> rows) {
        NodeId item = kRootNode;
        for (const uint32_t row : rows)
            item = tree.Child(item, row);
        LabelBuffer meaning;
        return std::string(library.FormatMeaning(item, meaning));
    };
    EXPECT_EQ(meaningAt({0, 1}), "_Beep@8 from KERNEL32.dll");
    EXPECT_EQ(meaningAt({0, 1, 0, 0}), ""); // Name
    EXPECT_EQ(meaningAt({0, 1, 0, 1}), "2019-02-11 17:23:44 UTC");
    // The leading 100 of 100640 is the file type and is dropped; 640 gives read and write, read,
    // and nothing.
    EXPECT_EQ(meaningAt({0, 1, 0, 4}), "0640 (rw-r-----)");
    // The member's own tree means what the object alone means.
    EXPECT_EQ(meaningAt({0, 1, 1, 0, 3}), "IMAGE_FILE_MACHINE_I386");
    EXPECT_EQ(meaningAt({0, 2}), ""); // not an import member
    EXPECT_EQ(meaningAt({0, 0}), ""); // the signature
}

} // namespace
