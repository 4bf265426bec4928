#include "structure_fixture.h"

#include "structure/library_structure.h"
#include "structure/node_source.h"
#include "support/archive_bytes.h"

#include <algorithm>

using namespace structure;

using namespace testing_coff;

namespace {

constexpr std::string_view kNoRange = "nothing";

std::string Describe(const std::optional<ByteRange>& range) {
    if (!range)
        return std::string(kNoRange);
    std::ostringstream out;
    out << std::hex << "0x" << range->first << "+0x" << range->count;
    return out.str();
}

// Three sections (the first with two relocations, the second with raw data but no relocations,
// the third with neither), a ".file" entry with a 30-character name, two section symbols whose
// auxiliary records carry the same length, and more.
CoffBuilder SelectionObject() {
    CoffBuilder b;
    b.sections = {
        {".text", 0, 0, Bytes(0x1c, 0x90), {{0, 7, 4}, {8, 8, 4}}, 0},
        {".data", 0, 0, Bytes(8, 1), {}, 0},
        {".bss", 0x40, 0, {}, {}, 0},
    };
    b.symbols = {
        {".file", 0, -2, 0, 0x67, FileAux("a_thirty_character_source_.cpp")}, // 0, aux 1-2
        {".text", 0, 1, 0, 3, {SectionAux(0x1c)}},                            // 3, aux 4
        {".text$x", 0, 2, 0, 3, {SectionAux(0x1c)}},                          // 5, aux 6
        {"main", 0, 1, 0x20, 2, {}},                                          // 7
        {"helper_with_long_name", 4, 1, 0x20, 2, {}},                         // 8
    };
    return b;
}

class SelectionTest : public StructureTest {
protected:
    void SetUp() override {
        m_bytes = SelectionObject().Build(&m_layout);
        Load(m_bytes);
    }
    std::string Range(const std::vector<std::string>& path) { return Describe(RangeOf(path)); }
    std::string Hex(uint32_t first, uint32_t count) { return Describe(ByteRange{first, count}); }

    Bytes m_bytes;
    CoffLayout m_layout;
};

TEST_F(SelectionTest, EveryKindOfNode) {
    const uint32_t sym = m_layout.symbolTable;
    const uint32_t rel = m_layout.relocations[0];
    const std::string text = "[0x0] \".text\"";
    const std::string data = "[0x1] \".data\"";
    const std::string bss = "[0x2] \".bss\"";
    const struct {
        std::vector<std::string> path;
        std::string range;
    } cases[] = {
        {{"COFF"}, Hex(0, static_cast<uint32_t>(m_bytes.size()))},
        {{"COFF", "Header"}, Hex(0, 20)},
        {{"COFF", "Header", "NumberOfSections -- 0x3"}, Hex(2, 2)},
        {{"COFF", "Optheader"}, Hex(20, 0)},
        {{"COFF", "Sections"}, Hex(20, 120)},
        {{"COFF", "Sections", bss}, Hex(20 + 80, 40)},
        {{"COFF", "Sections", text, "PointerToRawData -- 0x" + HexText(m_layout.rawData[0])},
         Hex(m_layout.rawData[0], 0x1c)},
        {{"COFF", "Sections", text, "NumberOfRelocations -- 0x2"}, Hex(rel, 20)},
        {{"COFF", "Sections", text, "NumberOfRelocations -- 0x2", "[0x1]helper_with_long_name"},
         Hex(rel + 10, 10)},
        {{"COFF", "Sections", text, "NumberOfRelocations -- 0x2", "[0x1]helper_with_long_name",
          "Type -- 0x4"},
         Hex(rel + 10 + 8, 2)},
        // With nothing to point at, a pointer or a count frames its own bytes.
        {{"COFF", "Sections", data, "NumberOfRelocations -- 0x0"}, Hex(20 + 40 + 32, 2)},
        {{"COFF", "Sections", data, "PointerToRelocations -- 0x0"}, Hex(20 + 40 + 24, 4)},
        {{"COFF", "Sections", bss, "PointerToRawData -- 0x0"}, Hex(20 + 80 + 20, 4)},
        {{"COFF", "Sections", bss, "VirtualSize -- 0x40"}, Hex(20 + 80 + 8, 4)},
        {{"COFF", "Symbols"}, Hex(sym, 18 * 9)},
        {{"COFF", "Symbols", "[0x0].file"}, Hex(sym, 18)},
        {{"COFF", "Symbols", "[0x1]a_thirty_character_source_.cpp"}, Hex(sym + 18, 36)},
        {{"COFF", "Symbols", "[0x8]helper_with_long_name"}, Hex(sym + 8 * 18, 18)},
        {{"COFF", "Symbols", "[0x8]helper_with_long_name", "Value --  0x4"},
         Hex(sym + 8 * 18 + 8, 4)},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const std::string& label : c.path)
            path += "/" + label;
        EXPECT_EQ(Range(c.path), c.range) << path;
    }
}

// The node reached from the root by a path of steps, each the whole label of a child or its
// beginning up to a space (a field's name); kNoItem when one is missing.
NodeId FindByLabels(const NodeSource& source, const std::vector<std::string>& path) {
    NodeId item = kRootNode;
    LabelBuffer label;
    for (const std::string& step : path) {
        NodeId found = kNoItem;
        for (uint32_t row = 0; row < source.ChildCount(item) && found == kNoItem; ++row) {
            const NodeId child = source.Child(item, row);
            const std::string_view text = source.FormatLabel(child, label);
            if (text == step || text.starts_with(step + " "))
                found = child;
        }
        if (found == kNoItem)
            return kNoItem;
        item = found;
    }
    return item;
}

// Every kind of record, each field node framing its own bytes: the record's start plus the
// field's offset, its width. Offsets are the format's; where the records lie comes from the
// builder, or for the files of tests/data from llvm-readobj.
TEST(FieldRanges, EveryFieldFramesItsOwnBytesInItsRecord) {
    CoffLayout layout;
    const Bytes ordinaryBytes = SelectionObject().Build(&layout);
    const Bytes bigBytes = ReadTestFile("anonymous/mingw-x64-bigobj.obj");
    const Bytes importBytes = ReadTestFile("anonymous/dlltool-x64-name-hint.obj");
    // Version 1 with no class id: an anonymous object of no kind this program reads further.
    Bytes otherBytes(32 + 4, 0);
    PutU16(otherBytes, 2, 0xFFFF);
    PutU16(otherBytes, 4, 1);
    PutU32(otherBytes, 28, 4);
    // The ordinary object as the one member of a library; its data follow its header at 8.
    const std::string archive =
        "!<arch>\n" + testing_archive::Member(
                          "small.obj/", std::string(ordinaryBytes.begin(), ordinaryBytes.end()));
    const uint32_t member = 8 + 60;

    CoffStructure ordinary, big, import, other;
    ordinary.Open(ViewOf(ordinaryBytes));
    big.Open(ViewOf(bigBytes));
    import.Open(ViewOf(importBytes));
    other.Open(ViewOf(otherBytes));
    LibraryStructure library;
    library.Open(
        {reinterpret_cast<const uint8_t*>(archive.data()), static_cast<uint32_t>(archive.size())});
    const NodeSource &ordinarySource = ordinary, &bigSource = big, &importSource = import,
                     &otherSource = other;

    const uint32_t sections = layout.sectionTable;
    const uint32_t rel = layout.relocations[0];
    const uint32_t sym = layout.symbolTable;
    // The big object: section headers from 0x38, .text's relocations at 0x118, records of 20
    // bytes from 0x14a.
    const uint32_t bigSym = 0x14a;
    const std::string text = "[0x0]";
    const std::string bss = "[0x2]";
    const struct {
        const char* what;
        const NodeSource& source;
        std::vector<std::string> path;
        ByteRange range;
    } cases[] = {
        {"file header", ordinarySource, {"COFF", "Header", "Machine"}, {0, 2}},
        {"file header", ordinarySource, {"COFF", "Header", "TimeDateStamp"}, {4, 4}},
        {"file header", ordinarySource, {"COFF", "Header", "Characteristics"}, {18, 2}},
        {"section",
         ordinarySource,
         {"COFF", "Sections", text, "Characteristics"},
         {sections + 36, 4}},
        {"section",
         ordinarySource,
         {"COFF", "Sections", bss, "NumberOfLinenumbers"},
         {sections + 80 + 34, 2}},
        {"relocation",
         ordinarySource,
         {"COFF", "Sections", text, "NumberOfRelocations", "[0x1]helper_with_long_name", "Type"},
         {rel + 10 + 8, 2}},
        {"relocation",
         ordinarySource,
         {"COFF", "Sections", text, "NumberOfRelocations", "[0x0]main", "SymbolTableIndex"},
         {rel + 4, 4}},
        {"symbol",
         ordinarySource,
         {"COFF", "Symbols", "[0x7]main", "StorageClass"},
         {sym + 7 * 18 + 16, 1}},
        {"symbol, signed",
         ordinarySource,
         {"COFF", "Symbols", "[0x0].file", "SectionNumber"},
         {sym + 12, 2}},
        {"auxiliary record",
         ordinarySource,
         {"COFF", "Symbols", "0x1c ", "NumberOfAuxSymbols"},
         {sym + 4 * 18 + 17, 1}},
        {"file name over two records: its first",
         ordinarySource,
         {"COFF", "Symbols", "[0x1]a_thirty_character_source_.cpp", "Type"},
         {sym + 18 + 14, 2}},
        {"big-object header", bigSource, {"COFF", "Header", "Machine"}, {6, 2}},
        {"big-object header", bigSource, {"COFF", "Header", "ClassID"}, {12, 16}},
        {"big-object header", bigSource, {"COFF", "Header", "NumberOfSymbols"}, {52, 4}},
        {"big-object section",
         bigSource,
         {"COFF", "Sections", text, "Characteristics"},
         {0x38 + 36, 4}},
        {"big-object relocation",
         bigSource,
         {"COFF", "Sections", text, "NumberOfRelocations", "[0x1]external_helper", "Type"},
         {0x118 + 10 + 8, 2}},
        {"big-object symbol, signed",
         bigSource,
         {"COFF", "Symbols", "[0xd]counter", "SectionNumber"},
         {bigSym + 13 * 20 + 12, 4}},
        {"big-object symbol",
         bigSource,
         {"COFF", "Symbols", "[0xd]counter", "StorageClass"},
         {bigSym + 13 * 20 + 18, 1}},
        {"import member", importSource, {"COFF", "Header", "OrdinalHint"}, {16, 2}},
        {"import member: the shared word", importSource, {"COFF", "Header", "Type"}, {18, 2}},
        {"import member: the shared word", importSource, {"COFF", "Header", "NameType"}, {18, 2}},
        {"import member: the shared word", importSource, {"COFF", "Header", "Reserved"}, {18, 2}},
        {"other anonymous header", otherSource, {"COFF", "Header", "ClassID"}, {12, 16}},
        {"other anonymous header", otherSource, {"COFF", "Header", "SizeOfData"}, {28, 4}},
        {"library member header", library, {"Archive", "[0x0]", "Header", "Size"}, {8 + 48, 10}},
        {"library member header",
         library,
         {"Archive", "[0x0]", "Header", "EndMarker"},
         {8 + 58, 2}},
        {"library member's object",
         library,
         {"Archive", "[0x0]", "COFF", "Sections", text, "Characteristics"},
         {member + sections + 36, 4}},
        {"library member's object",
         library,
         {"Archive", "[0x0]", "COFF", "Symbols", "[0x7]main", "StorageClass"},
         {member + sym + 7 * 18 + 16, 1}},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const std::string& step : c.path)
            path += "/" + step;
        const NodeId item = FindByLabels(c.source, c.path);
        ASSERT_NE(item, kNoItem) << c.what << ": " << path;
        EXPECT_EQ(Describe(c.source.RangeForItem(item)), Describe(c.range))
            << c.what << ": " << path;
    }
}

// Ranges read the image as it is now; a field that does not lie wholly within it frames nothing,
// while the fields before the cut still frame theirs.
TEST_F(SelectionTest, FieldsOutsideTheImageFrameNothing) {
    const uint32_t bss = m_layout.sectionTable + 2 * 40;
    m_image.assign(m_bytes.begin(), m_bytes.begin() + bss + 38); // 2 bytes of Characteristics
    m_structure.Open(ViewOf(m_image), ViewOf(m_bytes));
    const std::vector<std::string> section = {"COFF", "Sections", "[0x2] \".bss\""};
    const auto field = [&](uint32_t row) {
        return Describe(m_structure.RangeForItem(m_tree.Child(Find(section), row)));
    };
    EXPECT_EQ(field(7), Hex(bss + 34, 2)); // NumberOfLinenumbers, the last whole field
    EXPECT_EQ(field(8), "nothing");        // Characteristics, cut
    EXPECT_EQ(Range({"COFF", "Header", "Machine -- 0x8664(x64)"}), Hex(0, 2));
    EXPECT_EQ(Range({"COFF", "Symbols", "[0x7]main", "Value --  0x0"}), "nothing");
    EXPECT_EQ(Range({"COFF", "Sections", "[0x0] \".text\"", "NumberOfRelocations -- 0x2",
                     "[0x0]main", "Type -- 0x4"}),
              "nothing");
}

TEST_F(SelectionTest, RepeatedLabelsFrameTheirOwnRecords) {
    const NodeId symbols = Find({"COFF", "Symbols"});
    std::vector<uint32_t> firsts;
    for (uint32_t row = 0; row < m_tree.ChildCount(symbols); ++row) {
        const NodeId item = m_tree.Child(symbols, row);
        if (Label(item) == "0x1c ")
            firsts.push_back(m_structure.RangeForItem(item)->first);
    }
    EXPECT_EQ(firsts, (std::vector<uint32_t>{m_layout.symbolTable + 4 * 18,
                                             m_layout.symbolTable + 6 * 18}));
}

TEST_F(SelectionTest, StringsNeedTheirSizeFieldInsideTheImage) {
    EXPECT_EQ(Range({"COFF", "Strings"}), Hex(m_layout.stringTable, 4 + 22));
    m_bytes.resize(m_layout.stringTable); // the symbol table ends the file
    Load(m_bytes);
    EXPECT_EQ(Range({"COFF", "Strings"}), "nothing");
}

TEST_F(SelectionTest, ReadsHeadersAtSelectionTimeAndNothingWithoutAnImage) {
    const std::vector<std::string> raw = {"COFF", "Sections", "[0x1] \".data\"",
                                          "SizeOfRawData -- 0x8"};
    const NodeId pointer = m_tree.Child(m_tree.Parent(Find(raw)), 3);
    // Bytes pasted after the image was opened change what the rules read.
    PutU32(m_image, 20 + 40 + 16, 2);
    EXPECT_EQ(Describe(m_structure.RangeForItem(pointer)), Hex(m_layout.rawData[1], 2));
    m_structure.Close();
    EXPECT_EQ(Describe(m_structure.RangeForItem(pointer)), "nothing");
    EXPECT_EQ(Describe(m_structure.RangeForItem(kNoItem)), "nothing");
}

// Bytes written over the image after the structure was told: the labels keep what the image held
// when it was opened, while the ranges follow what it holds now.
TEST_F(SelectionTest, LabelsKeepTheOpenedBytesWhileRangesReadTheImage) {
    const std::string openedLabels = Dump(false);
    const std::string text = "[0x0] \".text\"";
    const NodeId rawData =
        Find({"COFF", "Sections", text, "PointerToRawData -- 0x" + HexText(m_layout.rawData[0])});
    const NodeId relocation = Find(
        {"COFF", "Sections", text, "NumberOfRelocations -- 0x2", "[0x1]helper_with_long_name"});
    const NodeId relocationType = m_tree.Child(relocation, 2);
    const NodeId fileName = Find({"COFF", "Symbols", "[0x1]a_thirty_character_source_.cpp"});
    const NodeId strings = Find({"COFF", "Strings"});

    ASSERT_TRUE(m_structure.KeepOpenedBytes());
    const uint32_t header = m_layout.sectionTable; // section 0
    const uint32_t sym = m_layout.symbolTable;
    PutU32(m_image, header + 20, 0x30);                     // PointerToRawData
    PutU32(m_image, header + 24, 0x40);                     // PointerToRelocations
    m_image[sym + 17] = 1;                                  // .file keeps one auxiliary record
    std::copy_n("xyzw", 4, m_image.begin() + sym + 7 * 18); // "main" renamed
    // A second announcement keeps the bytes of the first.
    ASSERT_TRUE(m_structure.KeepOpenedBytes());
    PutU32(m_image, m_layout.stringTable, 9); // the string table's size
    m_image[m_layout.stringTable + 4] = 'H';  // "helper_with_long_name"
    PutU32(m_image, 12, 0);                   // NumberOfSymbols

    EXPECT_EQ(Dump(false), openedLabels);
    EXPECT_EQ(Describe(m_structure.RangeForItem(rawData)), Hex(0x30, 0x1c));
    EXPECT_EQ(Describe(m_structure.RangeForItem(relocation)), Hex(0x40 + 10, 10));
    // A field frames the bytes its label was read from, where its record lay when opened.
    EXPECT_EQ(Describe(m_structure.RangeForItem(relocationType)),
              Hex(m_layout.relocations[0] + 10 + 8, 2));
    EXPECT_EQ(Describe(m_structure.RangeForItem(fileName)), Hex(sym + 18, 18));
    EXPECT_EQ(Describe(m_structure.RangeForItem(strings)), Hex(m_layout.stringTable, 9));
}

// A structure first opened after bytes were written over the image (a library member first
// expanded after a paste): its nodes and their labels are those of the bytes as they were opened,
// its ranges those of the image as it is.
TEST_F(SelectionTest, OpenedFromTheOpenedBytesWithRangesFromTheImage) {
    const std::string openedLabels = Dump(false);
    const std::string text = "[0x0] \".text\"";
    const std::string rawData = "PointerToRawData -- 0x" + HexText(m_layout.rawData[0]);
    const std::string fileName = "[0x1]a_thirty_character_source_.cpp";
    const uint32_t header = m_layout.sectionTable; // section 0
    const uint32_t sym = m_layout.symbolTable;
    m_image = m_bytes;
    PutU16(m_image, 2, 1);              // NumberOfSections
    PutU32(m_image, 12, 0);             // NumberOfSymbols
    PutU32(m_image, header + 20, 0x30); // PointerToRawData
    m_image[sym + 17] = 1;              // .file keeps one auxiliary record
    m_structure.Open(ViewOf(m_image), ViewOf(m_bytes));

    EXPECT_EQ(Dump(false), openedLabels);
    // The labels have bytes of their own already: announcing a write copies nothing new.
    ASSERT_TRUE(m_structure.KeepOpenedBytes());
    PutU32(m_image, header + 20, 0x34);
    EXPECT_EQ(Dump(false), openedLabels);
    EXPECT_EQ(Range({"COFF", "Sections", text, rawData}), Hex(0x34, 0x1c));
    EXPECT_EQ(Range({"COFF", "Symbols", fileName}), Hex(sym + 18, 18));
    EXPECT_EQ(Range({"COFF", "Sections"}), Hex(header, 3 * 40));
}

// Nothing is copied until a write is announced, and what was kept goes when another image is
// opened.
TEST_F(SelectionTest, LabelsReadTheImageUntilAWriteIsAnnounced) {
    const uint32_t rawDataField = m_layout.sectionTable + 40 + 20; // section 1
    const std::vector<std::string> data = {"COFF", "Sections", "[0x1] \".data\""};
    const auto rawDataLabel = [&] { return ChildLabels(Find(data))[3]; };
    PutU32(m_image, rawDataField, 0x111);
    EXPECT_EQ(rawDataLabel(), "PointerToRawData -- 0x111");
    ASSERT_TRUE(m_structure.KeepOpenedBytes());
    PutU32(m_image, rawDataField, 0x222);
    EXPECT_EQ(rawDataLabel(), "PointerToRawData -- 0x111");

    Load(m_bytes);
    EXPECT_EQ(rawDataLabel(), "PointerToRawData -- 0x" + HexText(m_layout.rawData[1]));
    PutU32(m_image, rawDataField, 0x333);
    EXPECT_EQ(rawDataLabel(), "PointerToRawData -- 0x333");
}

TEST_F(StructureTest, MipsPairEntryFramesItsOwnRecord) {
    CoffBuilder b;
    b.machine = 0x0166;
    b.sections = {{".text", 0, 0, {0, 0, 0, 0}, {{0, 0, 5}, {4, 0, 0x25}, {8, 0, 0x25}}, 0}};
    b.symbols = {{"target", 0, 1, 0, 2, {}}};
    CoffLayout layout;
    Load(b.Build(&layout));
    const NodeId relocations =
        Find({"COFF", "Sections", "[0x0] \".text\"", "NumberOfRelocations -- 0x3"});
    EXPECT_EQ(Describe(m_structure.RangeForItem(m_tree.Child(relocations, 2))),
              Describe(ByteRange{layout.relocations[0] + 20, 10}));
}

} // namespace
