/*
 * Builds COFF images in memory, sometimes damages them on purpose, and checks the tree that the
 * structure code makes of them: its labels, child counts, byte ranges and node ids. A test usually
 * takes bytes from CoffBuilder, patches or cuts them, passes them to Load and then looks nodes up
 * with Find. Load copies the bytes, so a patch made to the local buffer afterwards reaches the
 * tree only through another Load. Find matches whole labels, trailing spaces included, so a change
 * in label wording breaks the lookups as well as the expected lists. The last test walks real
 * object files from the test data directory instead.
 */
#include "structure_fixture.h"

#include <algorithm>
#include <fstream>

using namespace structure;

using namespace testing_coff;

namespace {

// A small x64 object: one section with two relocations, a ".file" entry with a short name, a
// section symbol, a function and a long-named symbol.
CoffBuilder SmallObject() {
    // Relocations name symbols by record index, and auxiliary records count. The records are .file
    // 0, its auxiliary 1, .text 2, its auxiliary 3, main 4 and the long name 5, so the first
    // relocation's index 4 means main. Index 99 lies past all six and gives an entry without a
    // name.
    CoffBuilder b;
    b.timeDateStamp = 100000000;
    TestSection text{".text", 0, 0, {0xC3, 0x90, 0x90, 0x90}, {{0, 4, 4}, {2, 99, 4}}, 0x60000020};
    b.sections = {text};
    b.symbols = {
        {".file", 0, -2, 0, 0x67, FileAux("test.c")},
        {".text", 0, 1, 0, 3, {SectionAux(4)}},
        {"main", 0, 1, 0x20, 2, {}},
        {"a_long_symbol_name", 0x10, -1, 0, 2, {}},
    };
    return b;
}

// Pins the exact text of the dump, so any change to field order, spacing or range rules shows up
// here. A pointer or count that leads to data frames that data: PointerToRelocations shows
// 0x40+0x14, the table of two 10-byte records. PointerToLinenumbers is zero and frames its own
// four bytes at 0x30.
TEST_F(StructureTest, SmallObjectWholeTreeWithRanges) {
    // The offsets add up as 20 header bytes plus one 40-byte section header, 0x3c; 4 raw bytes,
    // 0x40; 2 * 10 relocation bytes, 0x54; 6 * 18 symbol bytes, 0xc0. The string table is its
    // 4-byte size field plus 18 characters and a terminator, 0x17.
    Load(SmallObject().Build());
    // Layout: header 0x0, section table 0x14, raw data 0x3c, relocations 0x40, symbols 0x54
    // (six records), string table 0xc0 (0x17 bytes), 0xd7 bytes in all.
    const std::string expected = R"(COFF	@0x0+0xd7
  Header	@0x0+0x14
    Machine -- 0x8664(x64)	@0x0+0x2
    NumberOfSections -- 0x1	@0x2+0x2
    TimeDateStamp -- 0x5f5e100	@0x4+0x4
    PointerToSymbolTable -- 0x54	@0x8+0x4
    NumberOfSymbols -- 0x6	@0xc+0x4
    SizeOfOptionalHeader -- 0x0	@0x10+0x2
    Characteristics -- 0x0	@0x12+0x2
  Optheader	@0x14+0x0
  Sections	@0x14+0x28
    [0x0] ".text"	@0x14+0x28
      VirtualSize -- 0x0	@0x1c+0x4
      VirtualAddress -- 0x0	@0x20+0x4
      SizeOfRawData -- 0x4	@0x24+0x4
      PointerToRawData -- 0x3c	@0x3c+0x4
      PointerToRelocations -- 0x40	@0x40+0x14
      PointerToLinenumbers -- 0x0	@0x30+0x4
      NumberOfRelocations -- 0x2	@0x40+0x14
        [0x0]main	@0x40+0xa
          VirtualAddress -- 0x0	@0x40+0x4
          SymbolTableIndex -- 0x4	@0x44+0x4
          Type -- 0x4	@0x48+0x2
        [0x1]	@0x4a+0xa
          VirtualAddress -- 0x2	@0x4a+0x4
          SymbolTableIndex -- 0x63	@0x4e+0x4
          Type -- 0x4	@0x52+0x2
      NumberOfLinenumbers -- 0x0	@0x36+0x2
      Characteristics -- 0x60000020	@0x38+0x4
  Symbols	@0x54+0x6c
    [0x0].file	@0x54+0x12
      Value --  0x0	@0x5c+0x4
      SectionNumber --  0xfffffffe	@0x60+0x2
      Type --  0x0(Not Function)	@0x62+0x2
      StorageClass --  0x67(FILE)	@0x64+0x1
      NumberOfAuxSymbols -- 0x1	@0x65+0x1
    0x74736574 	@0x66+0x12
      Value --  0x0	@0x6e+0x4
      SectionNumber --  0x0	@0x72+0x2
      Type --  0x0(Not Function)	@0x74+0x2
      StorageClass --  0x0(UNKNOW)	@0x76+0x1
      NumberOfAuxSymbols -- 0x0	@0x77+0x1
    [0x2].text	@0x78+0x12
      Value --  0x0	@0x80+0x4
      SectionNumber --  0x1	@0x84+0x2
      Type --  0x0(Not Function)	@0x86+0x2
      StorageClass --  0x3(STATIC)	@0x88+0x1
      NumberOfAuxSymbols -- 0x1	@0x89+0x1
    0x4 	@0x8a+0x12
      Value --  0x0	@0x92+0x4
      SectionNumber --  0x0	@0x96+0x2
      Type --  0x0(Not Function)	@0x98+0x2
      StorageClass --  0x0(UNKNOW)	@0x9a+0x1
      NumberOfAuxSymbols -- 0x0	@0x9b+0x1
    [0x4]main	@0x9c+0x12
      Value --  0x0	@0xa4+0x4
      SectionNumber --  0x1	@0xa8+0x2
      Type --  0x20(Function)	@0xaa+0x2
      StorageClass --  0x2(External)	@0xac+0x1
      NumberOfAuxSymbols -- 0x0	@0xad+0x1
    [0x5]a_long_symbol_name	@0xae+0x12
      Value --  0x10	@0xb6+0x4
      SectionNumber --  0xffffffff	@0xba+0x2
      Type --  0x0(Not Function)	@0xbc+0x2
      StorageClass --  0x2(External)	@0xbe+0x1
      NumberOfAuxSymbols -- 0x0	@0xbf+0x1
  Strings	@0xc0+0x17
)";
    // An auxiliary record is labelled by its first four bytes read as a little-endian number. That
    // is the section length 0x4 after .text, and for the short file name the characters "test",
    // which read as 0x74736574.
    EXPECT_EQ(Dump(), expected);
}

TEST_F(StructureTest, EmptyObjectHasTheSixFixedNodes) {
    CoffBuilder b;
    b.machine = 0x14C;
    Load(b.Build());
    EXPECT_EQ(ChildLabels(Find({"COFF"})),
              (std::vector<std::string>{"Header", "Optheader", "Sections", "Symbols", "Strings"}));
    // The header fields are listed even when there are no sections or symbols, while the other
    // four nodes stay as childless rows.
    EXPECT_EQ(ChildLabels(Find({"COFF", "Header"})).size(), 7u);
    for (const char* empty : {"Optheader", "Sections", "Symbols", "Strings"})
        EXPECT_TRUE(ChildLabels(Find({"COFF", empty})).empty()) << empty;
}

TEST_F(StructureTest, RelocationsPastTheImageGetNoEntries) {
    CoffBuilder b;
    b.sections = {{".text", 0, 0, {1, 2}, {}, 0}};
    Bytes bytes = b.Build();
    // The table is made to start exactly at the end of the image, so not even its first record
    // fits.
    PutU32(bytes, 20 + 24, static_cast<uint32_t>(bytes.size())); // PointerToRelocations
    PutU16(bytes, 20 + 32, 3);                                   // NumberOfRelocations
    Load(bytes);
    const NodeId relocations =
        Find({"COFF", "Sections", "[0x0] \".text\"", "NumberOfRelocations -- 0x3"});
    // The label still reports the count of 3 stored in the header; only the entries are left out.
    EXPECT_EQ(m_tree.ChildCount(relocations), 0u);
}

TEST_F(StructureTest, MipsPairRelocationsHaveNoSymbol) {
    // The same relocations are read under two machine types, because type 0x25 marks a pair entry
    // only on MIPS. There the symbol field is not an index and the label is a single space. On
    // 0x014C it is an ordinary index, 12, which is past the one symbol, so the label keeps its row
    // number and has no name.
    for (uint16_t machine : {uint16_t{0x0166}, uint16_t{0x014C}}) {
        CoffBuilder b;
        b.machine = machine;
        b.sections = {{".text", 0, 0, {0, 0, 0, 0}, {{0, 0, 5}, {4, 12, 0x25}}, 0}};
        b.symbols = {{"target", 0, 1, 0, 2, {}}};
        Bytes bytes = b.Build();
        Load(bytes);
        const std::vector<std::string> expected =
            machine == 0x0166 ? std::vector<std::string>{"[0x0]target", " "}
                              : std::vector<std::string>{"[0x0]target", "[0x1]"};
        EXPECT_EQ(ChildLabels(
                      Find({"COFF", "Sections", "[0x0] \".text\"", "NumberOfRelocations -- 0x2"})),
                  expected)
            << std::hex << machine;
    }
}

TEST_F(StructureTest, LongFileNameSpansItsAuxiliaryRecords) {
    const std::string name = "a_thirty_character_source_.c"
                             "pp"; // 30 characters: two auxiliary records
    // The length matters: more than 18 characters do not fit one auxiliary record, and up to 36
    // fit two.
    ASSERT_EQ(name.size(), 30u);
    CoffBuilder b;
    b.symbols = {{".file", 0, -2, 0, 0x67, FileAux(name)}, {"next", 0, 0, 0, 2, {}}};
    Load(b.Build());
    // The name takes records 1 and 2 but only one row, so the next symbol is row 2 with record
    // index 0x3 in its label.
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols"})),
              (std::vector<std::string>{"[0x0].file", "[0x1]" + name, "[0x3]next"}));
}

TEST_F(StructureTest, FieldValuesAndNames) {
    CoffBuilder b;
    // The section number is signed, so -1 is widened to 0xffffffff in the label although the field
    // is two bytes wide in the file.
    b.symbols = {{"odd", 0xdeadbeef, -1, 0x20, 0xFF, {}}};
    Load(b.Build());
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols", "[0x0]odd"})),
              (std::vector<std::string>{"Value --  0xdeadbeef", "SectionNumber --  0xffffffff",
                                        "Type --  0x20(Function)", "StorageClass --  0xff(UNKNOW)",
                                        "NumberOfAuxSymbols -- 0x0"}));
}

TEST_F(StructureTest, LongSectionNamesStillMarkTheirAuxiliaryRecord) {
    // Section symbols with names in the string table (.llvm_addrsig in every clang object) have
    // their one auxiliary record shown by the section length, like short-named ones.
    CoffBuilder b;
    // The name has 13 characters, more than the 8 that fit in a symbol record, which is what sends
    // it to the string table.
    b.symbols = {{".llvm_addrsig", 0, 2, 0, 3, {SectionAux(0x1c)}}, {"x", 0, 0, 0, 2, {}}};
    Load(b.Build());
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols"})),
              (std::vector<std::string>{"[0x0].llvm_addrsig", "0x1c ", "[0x2]x"}));
}

TEST_F(StructureTest, TruncatedTablesListWhatFits) {
    CoffBuilder b;
    b.sections = {{".a", 0, 0, {}, {}, 0}, {".b", 0, 0, {}, {}, 0}};
    b.symbols = {{"s0", 0, 0, 0, 2, {}}, {"s1", 0, 0, 0, 2, {}}, {"s2", 0, 0, 0, 2, {}}};
    CoffLayout layout;
    Bytes bytes = b.Build(&layout);
    // The cut leaves two whole records and 10 of the 18 bytes of the third, which must not be
    // listed.
    Bytes symbolsCut(bytes.begin(), bytes.begin() + layout.symbolTable + 2 * 18 + 10);
    Load(symbolsCut);
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols"})),
              (std::vector<std::string>{"[0x0]s0", "[0x1]s1"}));

    // A symbol count far beyond the file stops at the end of the image, without wrapping.
    PutU32(bytes, 12, 0xFFFFFFFFu);
    // Multiplying this count by 18 would overflow 32 bits, so the walk has to be bounded by the
    // image size and not by a computed end.
    Load(bytes);
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols"})).size(), 3u)
        << "the walk ends at the first record past the image";

    Bytes sectionsCut = bytes;
    // Leaves the first section header whole and the second one byte short of its 40.
    sectionsCut.resize(20 + 40 + 39);
    // Offset 8 is PointerToSymbolTable, which would otherwise point past the shortened image.
    PutU32(sectionsCut, 8, 0); // keep it accepted
    Load(sectionsCut);
    EXPECT_EQ(ChildLabels(Find({"COFF", "Sections"})), (std::vector<std::string>{"[0x0] \".a\""}));
}

TEST_F(StructureTest, UnreadableNamesAndOverlongLabels) {
    CoffBuilder b;
    const std::string longName(2000, 'n');
    b.symbols = {{"x", 0, 0, 0, 2, {}}, {longName, 0, 0, 0, 2, {}}};
    CoffLayout layout;
    Bytes bytes = b.Build(&layout);
    // Four zero bytes at the start of a name mean that the next four hold an offset into the
    // string table.
    PutU32(bytes, layout.symbolTable, 0);
    PutU32(bytes, layout.symbolTable + 4, 0x7FFFFFFF); // record 0: long name outside the image
    Load(bytes);
    const std::vector<std::string> labels = ChildLabels(Find({"COFF", "Symbols"}));
    // Stops the test here if a row is missing, since the lines below index the vector directly.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], "[0x0]");
    // Labels are cut at 1023 characters: the 5 of the prefix and the first 1018 of the name.
    EXPECT_EQ(labels[1], ("[0x1]" + longName).substr(0, 1023));
    // A symbol whose name cannot be read still lists its five fields.
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols", "[0x0]"})).size(), 5u);
}

} // namespace

namespace {

TEST_F(StructureTest, SharedRelocationTablesAreListedOnlyAsOftenAsTheFileHoldsRecords) {
    // 65,535 section headers whose relocation pointers all name one table of 65,535 records: as
    // written, some four billion entries out of 3 MB.
    constexpr uint32_t kSections = 65535;
    // Both counts are the largest that their 16-bit header fields can hold.
    constexpr uint32_t kRelocations = 65535;
    const uint32_t table = 20 + 40 * kSections;
    // The buffer starts zeroed, so the header names no symbol table and the relocation records are
    // all zero; only the fields set below matter.
    Bytes bytes(table + 10 * kRelocations);
    PutU16(bytes, 0, 0x8664);
    PutU16(bytes, 2, kSections);
    for (uint32_t i = 0; i < kSections; ++i) {
        PutU32(bytes, 20 + 40 * i + 24, table);
        PutU16(bytes, 20 + 40 * i + 32, kRelocations);
    }
    Load(bytes);

    const NodeId sections = Find({"COFF", "Sections"});
    ASSERT_EQ(m_tree.ChildCount(sections), kSections);
    uint64_t listed = 0;
    for (uint32_t i = 0; i < kSections; ++i) {
        const NodeId section = m_tree.Child(sections, i);
        ASSERT_EQ(m_tree.ChildCount(section), 9u) << "every section keeps its nine fields";
        // Row 6 of a section is NumberOfRelocations, the node that holds the entries.
        listed += m_tree.ChildCount(m_tree.Child(section, 6));
    }
    // The bound is the number of 10-byte records the whole image could hold: 3,276,770 bytes give
    // 327,677 entries, which is five full tables and two entries more.
    EXPECT_EQ(listed, bytes.size() / 10);
    // The first section, the one a well-formed file would have, is listed whole.
    EXPECT_EQ(m_tree.ChildCount(m_tree.Child(m_tree.Child(sections, 0), 6)), kRelocations);
    EXPECT_EQ(ChildLabels(Find({"COFF"})).back(), "Strings") << "the build went on past the bound";
}

} // namespace

namespace {

TEST_F(StructureTest, FileNamesThatFollowEachOtherEachGetOneRow) {
    // The second auxiliary record of the first ".file" entry reads as a ".file" symbol with two
    // auxiliary records itself, so the two records after it hold another file name.
    AuxRecord first{}, looksLikeFile{}, second{}, empty{};
    std::copy_n("first", 5, first.begin());
    std::copy_n(".file", 5, looksLikeFile.begin());
    // Byte 17 of a symbol record is its auxiliary count. Byte 16, the storage class, stays 0, so
    // the record resembles a file entry by its name and count alone.
    looksLikeFile[17] = 2;
    std::copy_n("second", 6, second.begin());
    CoffBuilder b;
    b.symbols = {{".file", 0, -2, 0, 0x67, {first, looksLikeFile, second, empty}},
                 {"next", 0, 0, 0, 2, {}}};
    CoffLayout layout;
    Bytes bytes = b.Build(&layout);
    // The builder wrote all four records after the entry. With the count lowered to 2, records 1
    // and 2 hold the first name, and records 3 and 4 are claimed only by the lookalike in record
    // 2.
    bytes[layout.symbolTable + 17] = 2; // the entry claims two of its four records
    Load(bytes);

    const std::vector<std::string> rows = {"[0x0].file", "[0x1]first", "[0x3]second", "[0x5]next"};
    EXPECT_EQ(ChildLabels(Find({"COFF", "Symbols"})), rows);
    // Each row frames its own records: a file name all the records that hold it.
    const uint32_t sym = layout.symbolTable;
    // Pairs of first byte and length. A file name held in two records frames 2 * 18 = 36 bytes.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {sym, 18}, {sym + 18, 36}, {sym + 3 * 18, 36}, {sym + 5 * 18, 18}};
    for (size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(RangeOf({"COFF", "Symbols", rows[row]}),
                  (ByteRange{expected[row].first, expected[row].second}))
            << rows[row];
    }
    // Rows and records drift apart by one for each two-record name: row 2 is record 3, and row 3
    // is record 5.
    EXPECT_EQ(m_structure.RecordOfSymbolRow(2), 3u);
    EXPECT_EQ(m_structure.RecordOfSymbolRow(3), 5u);
}

// Every node a walk reaches names itself: its parent lists it at its row, and a value that names
// no node (a stale selection, an id from another file) has no label, children or range.
TEST_F(StructureTest, NodesAreIdentitiesTheirParentsAgreeWith) {
    for (const char* file : {"clang-x64.obj", "mingw-x64-g.obj", "clang-x64-comdat.obj"}) {
        std::ifstream in(std::string(TARNWICK_TEST_DATA) + "/" + file, std::ios::binary);
        Load(Bytes(std::istreambuf_iterator<char>(in), {}));
        // Depth-first walk with an explicit stack. The root itself is not counted, which matches
        // the dump, where it has no line.
        std::vector<NodeId> pending{kRootNode};
        size_t nodes = 0;
        while (!pending.empty()) {
            const NodeId parent = pending.back();
            pending.pop_back();
            for (uint32_t row = 0; row < m_structure.ChildCount(parent); ++row) {
                const NodeId child = m_structure.Child(parent, row);
                // These checks end the test at the first mismatch, so the walk does not go on
                // through a node that disagrees with its parent.
                ASSERT_TRUE(m_structure.IsValid(child)) << file;
                ASSERT_EQ(m_structure.Parent(child), parent) << file;
                ASSERT_EQ(m_structure.Row(child), row) << file;
                pending.push_back(child);
                ++nodes;
            }
        }
        const std::string dump = Dump();
        // The dump writes one line per node, so both ways of visiting the tree must arrive at the
        // same number.
        EXPECT_EQ(static_cast<size_t>(std::count(dump.begin(), dump.end(), '\n')), nodes);

        using Kind = CoffStructure::NodeKind;
        const uint32_t rows = m_tree.ChildCount(Find({"COFF", "Symbols"}));
        // Each value is wrong in one way: a symbol row one past the last, a sixth field where a
        // symbol has five, a second COFF node, a section with an extra part set, a relocation far
        // beyond the table, and a bare number with only its top byte set.
        for (NodeId stale :
             {CoffStructure::MakeItem(Kind::Symbol, rows),
              CoffStructure::MakeItem(Kind::SymbolField, 0, 0, 5),
              CoffStructure::MakeItem(Kind::Coff, 1), CoffStructure::MakeItem(Kind::Section, 0, 1),
              CoffStructure::MakeItem(Kind::Relocation, 0, 0xFFFF), NodeId{0xFF} << 56}) {
            EXPECT_FALSE(m_structure.IsValid(stale)) << std::hex << stale;
            EXPECT_EQ(Label(stale), "");
            EXPECT_EQ(m_tree.ChildCount(stale), 0u);
            EXPECT_EQ(m_structure.RangeForItem(stale), std::nullopt);
        }
        EXPECT_EQ(Label(kNoItem), "") << "the hidden root has no label";
        EXPECT_EQ(m_structure.RangeForItem(kNoItem), std::nullopt);
    }
}

} // namespace
