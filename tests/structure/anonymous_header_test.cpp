// Objects that start with an anonymous header (Sig1 0, Sig2 0xFFFF): big objects, short import
// members and anything else, each shown as what it is by the same structure.

#include "structure_fixture.h"

#include <regex>

using namespace coff;
using namespace structure;

using namespace testing_coff;

namespace {

// The lines of the Sections and Symbols subtrees, every hexadecimal number replaced by "#".
std::vector<std::string> TablesWithoutNumbers(const std::string& dump) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    bool inTables = false;
    for (std::string line; std::getline(in, line);) {
        // Exactly two leading spaces mark a direct child of the COFF node. Each such line sets the
        // flag afresh, so Strings ends the Symbols subtree, while deeper lines keep the flag of
        // the subtree they are in.
        if (line.starts_with("  ") && !line.starts_with("    "))
            inTables = line.starts_with("  Sections") || line.starts_with("  Symbols");
        // Values, row numbers and ranges are all replaced, names are kept: "Value --  0x2c", a tab
        // and "@0x166+0x4" become "Value --  #", a tab and "@#+#". Only lowercase digits match,
        // which is how the dump writes them.
        if (inTables)
            lines.push_back(std::regex_replace(line, std::regex("0x[0-9a-f]+"), "#"));
    }
    return lines;
}

// A short import member as llvm-dlltool writes it: x64, hint 3, code imported by name.
const Bytes kImportMember = [] {
    // Fields are little-endian, so the bytes 0x64, 0x86 are read as 0x8664. The header takes 20
    // bytes and the names 25, which gives the 0x2d bytes that the root node frames.
    Bytes b = {0x00, 0x00, 0xFF, 0xFF, // Sig1, Sig2
               0x00, 0x00,             // Version 0: an import member
               0x64, 0x86,             // Machine x64
               0x00, 0x00, 0x00, 0x00, // TimeDateStamp
               0x19, 0x00, 0x00, 0x00, // SizeOfData: the two names with their NULs
               0x03, 0x00,             // OrdinalHint
               0x04, 0x00};            // type bits: code (0), name (1 << 2), reserved 0
    // The length is given because the text contains NULs; without it the view would end after the
    // 15 characters of the first name. 15 + 1 + 8 + 1 = 25, the 0x19 in SizeOfData.
    for (char c : std::string_view("hinted_function\0tiny.dll\0", 25))
        b.push_back(static_cast<uint8_t>(c));
    return b;
}();

// Type, NameType and Reserved are bit fields of one 16-bit word, so their three rows frame the
// same two bytes at 0x12. The word 0x4 has 0 in its two lowest bits and 1 in the three bits above
// them.
TEST_F(StructureTest, ImportMemberWholeTreeWithRanges) {
    // Ties the bytes built above to the file on disk, so that the damaged variants derived from
    // them further down start from a real member.
    EXPECT_EQ(ReadTestFile("anonymous/dlltool-x64-name-hint.obj"), kImportMember);
    Load(kImportMember);
    // Each name frames its text and its NUL: 15 + 1 bytes from 0x14, then 8 + 1 from 0x24.
    EXPECT_EQ(Dump(), R"(COFF	@0x0+0x2d
  Header	@0x0+0x14
    Sig1 -- 0x0	@0x0+0x2
    Sig2 -- 0xffff	@0x2+0x2
    Version -- 0x0	@0x4+0x2
    Machine -- 0x8664(x64)	@0x6+0x2
    TimeDateStamp -- 0x0	@0x8+0x4
    SizeOfData -- 0x19	@0xc+0x4
    OrdinalHint -- 0x3	@0x10+0x2
    Type -- 0x0(code)	@0x12+0x2
    NameType -- 0x1(name)	@0x12+0x2
    Reserved -- 0x0	@0x12+0x2
  SymbolName -- "hinted_function"	@0x14+0x10
  DllName -- "tiny.dll"	@0x24+0x9
)");
}

// A row that points at data frames that data, and frames its own field when the pointer or count
// is 0: PointerToRawData covers 0xd8+0x20 for .text but only its four bytes at 0x9c for .bss.
// Three relocations of 10 bytes give 0x1e. The symbol table ends at 0x14a + 15 * 20 = 0x276, where
// the strings begin, and their 0x90 bytes end the file at 0x306.
TEST_F(StructureTest, BigObjectFromGnuAsWholeTreeWithRanges) {
    // The section row keeps the raw name "/4", an offset into the string table, while symbols and
    // relocations show the long name found there. SectionNumber is 32 bits wide in this format, so
    // the -2 of the .file symbol reads 0xfffffffe.
    Load(ReadTestFile("anonymous/mingw-x64-bigobj.obj"));
    // The values are llvm-readobj's for this file: 4 sections from 0x38, 15 records of 20 bytes
    // from 0x14a, a string table of 0x90 bytes. No optional header: Optheader frames nothing at
    // 0x38. Each section symbol's auxiliary record shows the section's length.
    EXPECT_EQ(Dump(), R"(COFF	@0x0+0x306
  Header	@0x0+0x38
    Sig1 -- 0x0	@0x0+0x2
    Sig2 -- 0xffff	@0x2+0x2
    Version -- 0x2	@0x4+0x2
    Machine -- 0x8664(x64)	@0x6+0x2
    TimeDateStamp -- 0x0	@0x8+0x4
    ClassID -- {D1BAA1C7-BAEE-4BA9-AF20-FAF66AA4DCB8}	@0xc+0x10
    SizeOfData -- 0x0	@0x1c+0x4
    Flags -- 0x0	@0x20+0x4
    MetaDataSize -- 0x0	@0x24+0x4
    MetaDataOffset -- 0x0	@0x28+0x4
    NumberOfSections -- 0x4	@0x2c+0x4
    PointerToSymbolTable -- 0x14a	@0x30+0x4
    NumberOfSymbols -- 0xf	@0x34+0x4
  Optheader	@0x38+0x0
  Sections	@0x38+0xa0
    [0x0] ".text"	@0x38+0x28
      VirtualSize -- 0x0	@0x40+0x4
      VirtualAddress -- 0x0	@0x44+0x4
      SizeOfRawData -- 0x20	@0x48+0x4
      PointerToRawData -- 0xd8	@0xd8+0x20
      PointerToRelocations -- 0x118	@0x118+0x1e
      PointerToLinenumbers -- 0x0	@0x54+0x4
      NumberOfRelocations -- 0x3	@0x118+0x1e
        [0x0].data	@0x118+0xa
          VirtualAddress -- 0x2	@0x118+0x4
          SymbolTableIndex -- 0x7	@0x11c+0x4
          Type -- 0x4	@0x120+0x2
        [0x1]external_helper	@0x122+0xa
          VirtualAddress -- 0x7	@0x122+0x4
          SymbolTableIndex -- 0xe	@0x126+0x4
          Type -- 0x4	@0x12a+0x2
        [0x2].rdata$a_section_name_longer_than_eight	@0x12c+0xa
          VirtualAddress -- 0xe	@0x12c+0x4
          SymbolTableIndex -- 0xb	@0x130+0x4
          Type -- 0x4	@0x134+0x2
      NumberOfLinenumbers -- 0x0	@0x5a+0x2
      Characteristics -- 0x60500020	@0x5c+0x4
    [0x1] ".data"	@0x60+0x28
      VirtualSize -- 0x0	@0x68+0x4
      VirtualAddress -- 0x0	@0x6c+0x4
      SizeOfRawData -- 0x10	@0x70+0x4
      PointerToRawData -- 0xf8	@0xf8+0x10
      PointerToRelocations -- 0x136	@0x136+0xa
      PointerToLinenumbers -- 0x0	@0x7c+0x4
      NumberOfRelocations -- 0x1	@0x136+0xa
        [0x0].text	@0x136+0xa
          VirtualAddress -- 0x4	@0x136+0x4
          SymbolTableIndex -- 0x5	@0x13a+0x4
          Type -- 0x1	@0x13e+0x2
      NumberOfLinenumbers -- 0x0	@0x82+0x2
      Characteristics -- 0xc0500040	@0x84+0x4
    [0x2] ".bss"	@0x88+0x28
      VirtualSize -- 0x0	@0x90+0x4
      VirtualAddress -- 0x0	@0x94+0x4
      SizeOfRawData -- 0x0	@0x98+0x4
      PointerToRawData -- 0x0	@0x9c+0x4
      PointerToRelocations -- 0x0	@0xa0+0x4
      PointerToLinenumbers -- 0x0	@0xa4+0x4
      NumberOfRelocations -- 0x0	@0xa8+0x2
      NumberOfLinenumbers -- 0x0	@0xaa+0x2
      Characteristics -- 0xc0500080	@0xac+0x4
    [0x3] "/4"	@0xb0+0x28
      VirtualSize -- 0x0	@0xb8+0x4
      VirtualAddress -- 0x0	@0xbc+0x4
      SizeOfRawData -- 0x10	@0xc0+0x4
      PointerToRawData -- 0x108	@0x108+0x10
      PointerToRelocations -- 0x140	@0x140+0xa
      PointerToLinenumbers -- 0x0	@0xcc+0x4
      NumberOfRelocations -- 0x1	@0x140+0xa
        [0x0].data	@0x140+0xa
          VirtualAddress -- 0x6	@0x140+0x4
          SymbolTableIndex -- 0x7	@0x144+0x4
          Type -- 0x1	@0x148+0x2
      NumberOfLinenumbers -- 0x0	@0xd2+0x2
      Characteristics -- 0x40500040	@0xd4+0x4
  Symbols	@0x14a+0x12c
    [0x0].file	@0x14a+0x14
      Value --  0x0	@0x152+0x4
      SectionNumber --  0xfffffffe	@0x156+0x4
      Type --  0x0(Not Function)	@0x15a+0x2
      StorageClass --  0x67(FILE)	@0x15c+0x1
      NumberOfAuxSymbols -- 0x1	@0x15d+0x1
    0x0 	@0x15e+0x14
      Value --  0x2c	@0x166+0x4
      SectionNumber --  0x0	@0x16a+0x4
      Type --  0x0(Not Function)	@0x16e+0x2
      StorageClass --  0x0(UNKNOW)	@0x170+0x1
      NumberOfAuxSymbols -- 0x0	@0x171+0x1
    [0x2]answer	@0x172+0x14
      Value --  0x0	@0x17a+0x4
      SectionNumber --  0x1	@0x17e+0x4
      Type --  0x20(Function)	@0x182+0x2
      StorageClass --  0x2(External)	@0x184+0x1
      NumberOfAuxSymbols -- 0x1	@0x185+0x1
    [0x3]	@0x186+0x14
      Value --  0x0	@0x18e+0x4
      SectionNumber --  0x0	@0x192+0x4
      Type --  0x0(Not Function)	@0x196+0x2
      StorageClass --  0x2(External)	@0x198+0x1
      NumberOfAuxSymbols -- 0x1	@0x199+0x1
    [0x4]message	@0x19a+0x14
      Value --  0x0	@0x1a2+0x4
      SectionNumber --  0x4	@0x1a6+0x4
      Type --  0x0(Not Function)	@0x1aa+0x2
      StorageClass --  0x3(STATIC)	@0x1ac+0x1
      NumberOfAuxSymbols -- 0x0	@0x1ad+0x1
    [0x5].text	@0x1ae+0x14
      Value --  0x0	@0x1b6+0x4
      SectionNumber --  0x1	@0x1ba+0x4
      Type --  0x0(Not Function)	@0x1be+0x2
      StorageClass --  0x3(STATIC)	@0x1c0+0x1
      NumberOfAuxSymbols -- 0x1	@0x1c1+0x1
    0x13 	@0x1c2+0x14
      Value --  0x0	@0x1ca+0x4
      SectionNumber --  0x0	@0x1ce+0x4
      Type --  0x0(Not Function)	@0x1d2+0x2
      StorageClass --  0x3(STATIC)	@0x1d4+0x1
      NumberOfAuxSymbols -- 0x1	@0x1d5+0x1
    [0x7].data	@0x1d6+0x14
      Value --  0x0	@0x1de+0x4
      SectionNumber --  0x2	@0x1e2+0x4
      Type --  0x0(Not Function)	@0x1e6+0x2
      StorageClass --  0x3(STATIC)	@0x1e8+0x1
      NumberOfAuxSymbols -- 0x1	@0x1e9+0x1
    0xc 	@0x1ea+0x14
      Value --  0x0	@0x1f2+0x4
      SectionNumber --  0x0	@0x1f6+0x4
      Type --  0x0(Not Function)	@0x1fa+0x2
      StorageClass --  0x3(STATIC)	@0x1fc+0x1
      NumberOfAuxSymbols -- 0x1	@0x1fd+0x1
    [0x9].bss	@0x1fe+0x14
      Value --  0x0	@0x206+0x4
      SectionNumber --  0x3	@0x20a+0x4
      Type --  0x0(Not Function)	@0x20e+0x2
      StorageClass --  0x3(STATIC)	@0x210+0x1
      NumberOfAuxSymbols -- 0x1	@0x211+0x1
    0x0 	@0x212+0x14
      Value --  0x0	@0x21a+0x4
      SectionNumber --  0x0	@0x21e+0x4
      Type --  0x0(Not Function)	@0x222+0x2
      StorageClass --  0x3(STATIC)	@0x224+0x1
      NumberOfAuxSymbols -- 0x1	@0x225+0x1
    [0xb].rdata$a_section_name_longer_than_eight	@0x226+0x14
      Value --  0x0	@0x22e+0x4
      SectionNumber --  0x4	@0x232+0x4
      Type --  0x0(Not Function)	@0x236+0x2
      StorageClass --  0x3(STATIC)	@0x238+0x1
      NumberOfAuxSymbols -- 0x1	@0x239+0x1
    0xe 	@0x23a+0x14
      Value --  0x0	@0x242+0x4
      SectionNumber --  0x0	@0x246+0x4
      Type --  0x0(Not Function)	@0x24a+0x2
      StorageClass --  0x3(STATIC)	@0x24c+0x1
      NumberOfAuxSymbols -- 0x1	@0x24d+0x1
    [0xd]counter	@0x24e+0x14
      Value --  0x0	@0x256+0x4
      SectionNumber --  0x2	@0x25a+0x4
      Type --  0x0(Not Function)	@0x25e+0x2
      StorageClass --  0x2(External)	@0x260+0x1
      NumberOfAuxSymbols -- 0x0	@0x261+0x1
    [0xe]external_helper	@0x262+0x14
      Value --  0x0	@0x26a+0x4
      SectionNumber --  0x0	@0x26e+0x4
      Type --  0x0(Not Function)	@0x272+0x2
      StorageClass --  0x2(External)	@0x274+0x1
      NumberOfAuxSymbols -- 0x0	@0x275+0x1
  Strings	@0x276+0x90
)");
}

TEST_F(StructureTest, BigObjectListsTheSameTablesAsTheOrdinaryObjectOfTheSameSource) {
    Load(ReadTestFile("anonymous/mingw-x64-bigobj.obj"));
    // The dump is copied out before the next Load replaces the structure it describes.
    std::vector<std::string> big = TablesWithoutNumbers(Dump());
    Load(ReadTestFile("anonymous/mingw-x64-bigobj-ordinary.obj"));
    std::vector<std::string> ordinary = TablesWithoutNumbers(Dump());
    // Has to stop the test on a mismatch, since the loop below indexes both lists with the same
    // position.
    ASSERT_EQ(big.size(), ordinary.size());
    // GNU as fills bytes 18-19 of a big object's auxiliary records after section and function
    // symbols with that symbol's StorageClass and NumberOfAuxSymbols, and writes the function's
    // TotalSize 1 where the ordinary object has 0: so those records, read as symbols, differ.
    // Everything else is the same, numbers aside.
    std::vector<std::string> differing;
    for (size_t i = 0; i < big.size(); ++i) {
        // The ordinary object's line comes first in each pair, and the pairs stay in dump order.
        if (big[i] != ordinary[i])
            differing.push_back(ordinary[i] + " | " + big[i]);
    }
    // The first two entries belong to the record after the function "answer", the other four to
    // the records after the section symbols. Read as a symbol, the function's record has four zero
    // bytes and then TotalSize, which is taken as a string table offset. Offset 0 is the table's
    // own size, 0x90 followed by zeros, hence the name "\x90"; offset 1 hits a zero and gives an
    // empty name. The differing NumberOfAuxSymbols does not appear, as both numbers became "#".
    const std::vector<std::string> quirks = {
        "    [#]\x90\t@#+# |     [#]\t@#+#",
        "      StorageClass --  #(UNKNOW)\t@#+# |       StorageClass --  #(External)\t@#+#",
        "      StorageClass --  #(UNKNOW)\t@#+# |       StorageClass --  #(STATIC)\t@#+#",
        "      StorageClass --  #(UNKNOW)\t@#+# |       StorageClass --  #(STATIC)\t@#+#",
        "      StorageClass --  #(UNKNOW)\t@#+# |       StorageClass --  #(STATIC)\t@#+#",
        "      StorageClass --  #(UNKNOW)\t@#+# |       StorageClass --  #(STATIC)\t@#+#",
    };
    EXPECT_EQ(differing, quirks);
}

TEST_F(StructureTest, DamagedAnonymousHeadersListWhatCanBeRead) {
    const Bytes bigObject = ReadTestFile("anonymous/mingw-x64-bigobj.obj");
    // Works on its own copy, so the cases can share one base image.
    const auto cut = [](Bytes bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // Writes little-endian: 70000 is 0x11170 and becomes 70 11 01 00. The offset is not checked,
    // so all four bytes must lie inside the image after any cut.
    const auto withU32 = [](Bytes bytes, size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // The expected labels are the direct children of the COFF node in row order; headerFields
    // counts the rows beneath the first of them, the header.
    struct Case {
        const char* what;
        Bytes image;
        std::vector<std::string> topLevel; // with ranges
        uint32_t headerFields;
    };
    // A header field is listed only if it fits whole: 40 bytes end right after MetaDataSize, the
    // ninth, and 20 bytes leave no room for the 16-byte ClassID at 0xc, so five remain. The
    // Header, Sections and Symbols ranges keep the size the format or the counts claim, even past
    // the end: 70000 headers of 40 bytes are 0x2ab980. Names and Data are clipped instead: "tiny"
    // frames the 4 bytes left, and Data the 8 bytes after 0x20. In the last case the write at
    // offset 4 sets Version to 1 and Machine to 0.
    const Case cases[] = {
        {"big object cut inside its header: the fields up to MetaDataSize, no tables",
         cut(bigObject, 40),
         {"Header\t@0x0+0x38", "Optheader\t@0x38+0x0", "Sections\t@0x38+0x0", "Symbols\t@0x0+0x0",
          "Strings"},
         9},
        {"big object cut after two section headers and a count past the end",
         withU32(cut(bigObject, 0x38 + 2 * 40), 44, 70000),
         {"Header\t@0x0+0x38", "Optheader\t@0x38+0x0", "Sections\t@0x38+0x2ab980",
          "Symbols\t@0x14a+0x12c", "Strings"},
         13},
        {"anonymous header too short to hold its class id",
         cut(bigObject, 20),
         {"Header\t@0x0+0x20", "Data\t@0x14+0x0"},
         5},
        {"import member whose SizeOfData runs past the file",
         withU32(cut(kImportMember, 40), 12, 64),
         {"Header\t@0x0+0x14", "SymbolName -- \"hinted_function\"\t@0x14+0x10",
          "DllName -- \"tiny\"\t@0x24+0x4"},
         10},
        {"import member whose symbol name has no NUL within SizeOfData",
         withU32(kImportMember, 12, 4),
         {"Header\t@0x0+0x14", "SymbolName -- \"hint\"\t@0x14+0x4"},
         10},
        {"other anonymous object whose SizeOfData runs past the file",
         withU32(withU32(cut(bigObject, 40), 4, 1), 28, 0x100),
         {"Header\t@0x0+0x20", "Data\t@0x20+0x8"},
         7},
    };
    for (const Case& c : cases) {
        // Each case replaces the fixture's structure, so node identities are fetched again after
        // it.
        Load(c.image);
        const NodeId coff = m_tree.Child(kRootNode, 0);
        std::vector<std::string> topLevel;
        for (uint32_t row = 0; row < m_tree.ChildCount(coff); ++row) {
            const NodeId node = m_tree.Child(coff, row);
            std::string line = Label(node);
            // A node without a range adds its label alone, as the Strings rows of the cut objects
            // expect. An empty range is still printed, with a length of 0x0.
            if (auto range = m_structure.RangeForItem(node))
                line += "\t@0x" + HexText(range->first) + "+0x" + HexText(range->count);
            topLevel.push_back(line);
        }
        // A mismatch is recorded with the case's description and the loop goes on, so one run
        // reports all failing cases.
        EXPECT_EQ(topLevel, c.topLevel) << c.what;
        // Relies on the header being row 0, which the comparison above has checked.
        EXPECT_EQ(m_tree.ChildCount(m_tree.Child(coff, 0)), c.headerFields) << c.what;
        // Every node is walked and labelled, reading only the image.
        EXPECT_FALSE(Dump().empty()) << c.what;
    }
}

} // namespace
