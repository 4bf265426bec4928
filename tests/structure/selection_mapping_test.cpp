#include "structure_fixture.h"

#include <algorithm>

using namespace structure;
using namespace treectrl;

using namespace testing_coff;

namespace {

constexpr std::string_view kNoRange = "nothing";

std::string Describe(const std::optional<ShowRange>& range) {
    if (!range)
        return std::string(kNoRange);
    std::ostringstream out;
    out << std::hex << "0x" << range->first << "+0x" << range->count;
    return out.str();
}

// Three sections (the first with two relocations, the second with raw data but no relocations,
// the third with neither), a ".file" entry with a 30-character name, two section symbols whose
// auxiliary records carry the same length, and more.
class SelectionTest : public StructureTest {
protected:
    void SetUp() override {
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
        m_bytes = b.Build(&m_layout);
        Load(m_bytes);
    }
    std::string Range(const std::vector<std::string>& path) { return Describe(RangeOf(path)); }
    std::string Hex(uint32_t first, uint32_t count) { return Describe(ShowRange{first, count}); }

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
        {{"COFF", "Header", "NumberOfSections -- 0x3"}, "nothing"},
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
         "nothing"},
        {{"COFF", "Sections", data, "NumberOfRelocations -- 0x0"}, "nothing"},
        {{"COFF", "Sections", data, "PointerToRelocations -- 0x0"}, "nothing"},
        {{"COFF", "Sections", bss, "PointerToRawData -- 0x0"}, "nothing"},
        {{"COFF", "Sections", bss, "VirtualSize -- 0x40"}, "nothing"},
        {{"COFF", "Symbols"}, Hex(sym, 18 * 9)},
        {{"COFF", "Symbols", "[0x0].file"}, Hex(sym, 18)},
        {{"COFF", "Symbols", "[0x1]a_thirty_character_source_.cpp"}, Hex(sym + 18, 36)},
        {{"COFF", "Symbols", "[0x8]helper_with_long_name"}, Hex(sym + 8 * 18, 18)},
        {{"COFF", "Symbols", "[0x8]helper_with_long_name", "Value --  0x4"}, "nothing"},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const std::string& label : c.path)
            path += "/" + label;
        EXPECT_EQ(Range(c.path), c.range) << path;
    }
}

TEST_F(SelectionTest, RepeatedLabelsFrameTheirOwnRecords) {
    const NodeId symbols = Find({"COFF", "Symbols"});
    std::vector<uint32_t> firsts;
    for (uint32_t row = 0; row < m_tree.GetChildCount(symbols); ++row) {
        const NodeId item = m_tree.GetChildItem(symbols, row);
        if (m_tree.GetItemText(item) == "0x1c ")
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
    const NodeId pointer = m_tree.GetChildItem(m_tree.GetParentItem(Find(raw)), 3);
    // Bytes pasted after the image was opened change what the rules read.
    PutU32(m_image, 20 + 40 + 16, 2);
    EXPECT_EQ(Describe(m_structure.RangeForItem(pointer)), Hex(m_layout.rawData[1], 2));
    m_tree.DeleteAllItems();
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
    m_tree.DeleteAllItems();
    m_image = m_bytes;
    PutU16(m_image, 2, 1);              // NumberOfSections
    PutU32(m_image, 12, 0);             // NumberOfSymbols
    PutU32(m_image, header + 20, 0x30); // PointerToRawData
    m_image[sym + 17] = 1;              // .file keeps one auxiliary record
    m_structure.Open(ViewOf(m_image), ViewOf(m_bytes));
    m_tree.SetSource(&m_structure);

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
    EXPECT_EQ(Describe(m_structure.RangeForItem(m_tree.GetChildItem(relocations, 2))),
              Describe(ShowRange{layout.relocations[0] + 20, 10}));
}

} // namespace
