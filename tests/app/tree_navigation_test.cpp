// The structure tree driven as a user drives it: nodes expanded by key and by click, selected by
// click and by the arrow keys, in the real window. Every framed range is checked against offsets
// and sizes that llvm-readobj reads from the same file, never against the program's own output.
// Qt's model tester watches the tree's model for the whole run.
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"
#include "support/readobj_view.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

using namespace app;
using namespace coff;
using namespace panes;
using hexview::CHexViewCtrl;

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kRelocationSize = 10;
constexpr uint32_t kSymbolSize = 18;

struct Range {
    uint32_t first;
    uint32_t count;
    bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Range& range) {
    return out << std::hex << "0x" << range.first << "+0x" << range.count << std::dec;
}

// The bytes each row of "Symbols" stands for, worked out from llvm-readobj's symbol list: one row
// a record, auxiliary records included, except that the records holding a long source file name
// after ".file" share one row.
std::vector<Range> SymbolRowRanges(const readobj::ReadobjView& view) {
    std::vector<Range> rows;
    uint32_t record = 0;
    const uint32_t table = view.header.pointerToSymbolTable;
    for (const readobj::Symbol& symbol : view.symbols) {
        rows.push_back({table + kSymbolSize * record, kSymbolSize});
        if (symbol.name == ".file" && symbol.auxCount >= 2) {
            rows.push_back({table + kSymbolSize * (record + 1), kSymbolSize * symbol.auxCount});
        } else {
            for (uint32_t a = 1; a <= symbol.auxCount; ++a)
                rows.push_back({table + kSymbolSize * (record + a), kSymbolSize});
        }
        record += 1 + symbol.auxCount;
    }
    return rows;
}

// The string table's size field, read straight from the file.
uint32_t StringTableSize(const fs::path& file, uint32_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(offset);
    unsigned char bytes[4] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
}

class TreeNavigationTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::optional<std::string> program = readobj::ReadobjProgram();
        ASSERT_TRUE(program) << "llvm-readobj not found: install the Debian package llvm";
        m_file = fs::path(TARNWICK_TEST_DATA) / GetParam();
        const auto output = readobj::RunReadobj(*program, m_file);
        ASSERT_EQ(output.status, 0);
        m_readobjTree = readobj::ParseReadobj(output.out);
        m_readobj = readobj::ViewOf(m_readobjTree);

        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->LoadFrame());
        m_frame->resize(1100, 700);
        m_frame->show();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            View().model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        QApplication::processEvents();
        m_frame->OpenPath(m_file.string());
        QApplication::processEvents();
    }
    void TearDown() override {
        if (m_frame) {
            m_frame->close();
            m_tester.reset();
            m_frame.reset();
        }
    }

    CFormLeft& Left() { return *static_cast<CFormLeft*>(m_frame->LeftPane()); }
    CHexViewCtrl& Hex() { return static_cast<CFormRight*>(m_frame->RightPane())->HexView(); }
    QTreeView& View() { return *Left().TreeView(); }

    Range Framed() {
        const common::ByteRange framed = Hex().Highlight().value_or(
            common::ByteRange::FromEnds(hexview::kHexUnset, hexview::kHexUnset));
        return {framed.first, framed.last() - framed.first + 1};
    }
    std::string Label(const QModelIndex& index) {
        return View().model()->data(index).toString().toStdString();
    }
    QModelIndex Child(const QModelIndex& parent, const std::string& label) {
        const QAbstractItemModel& model = *View().model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (Label(index) == label)
                return index;
        }
        ADD_FAILURE() << "no node \"" << label << "\" under \"" << Label(parent) << "\"";
        return {};
    }
    QModelIndex TopLevel(const std::string& label) {
        return Child(View().model()->index(0, 0), label);
    }

    void Click(const QModelIndex& index) {
        View().scrollTo(index);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, View().visualRect(index).center());
    }
    // A click on the expand mark left of the label.
    void ClickExpander(const QModelIndex& index) {
        View().scrollTo(index);
        const QRect rect = View().visualRect(index);
        const QPoint mark(rect.left() - View().indentation() / 2, rect.center().y());
        QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, mark);
    }
    void Press(Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&View(), key);
    }
    std::string Current() { return Label(View().currentIndex()); }

    fs::path m_file;
    readobj::ReadobjNode m_readobjTree; // the view points into it
    readobj::ReadobjView m_readobj;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_P(TreeNavigationTest, SectionsAndRelocationsByKeyAndClick) {
    const uint32_t table = 20 + m_readobj.header.optionalHeaderSize;
    const auto& sections = m_readobj.sections;
    ASSERT_GE(sections.size(), 2u);

    const QModelIndex sectionsNode = TopLevel("Sections");
    Click(sectionsNode);
    EXPECT_EQ(Framed(), (Range{table, kSectionHeaderSize * uint32_t(sections.size())}));
    Press(Qt::Key_Right);
    EXPECT_TRUE(View().isExpanded(sectionsNode));
    for (uint32_t i = 0; i < sections.size(); ++i) {
        Press(Qt::Key_Down);
        EXPECT_EQ(Framed(), (Range{table + kSectionHeaderSize * i, kSectionHeaderSize}))
            << Current();
    }

    // The first section with relocations: its raw data, its relocation table, two entries.
    const auto withRelocations = std::find_if(sections.begin(), sections.end(),
                                              [](const auto& s) { return s.relocationCount >= 2; });
    ASSERT_NE(withRelocations, sections.end());
    const auto& section = *withRelocations;
    const QModelIndex sectionNode =
        View().model()->index(int(withRelocations - sections.begin()), 0, sectionsNode);
    Click(sectionNode);
    ClickExpander(sectionNode);
    ASSERT_TRUE(View().isExpanded(sectionNode));
    Press(Qt::Key_Down, 4);
    EXPECT_EQ(Current().rfind("PointerToRawData", 0), 0u) << Current();
    EXPECT_EQ(Framed(), (Range{section.pointerToRawData, section.rawDataSize}));
    Press(Qt::Key_Down, 3);
    EXPECT_EQ(Current().rfind("NumberOfRelocations", 0), 0u) << Current();
    EXPECT_EQ(Framed(),
              (Range{section.pointerToRelocations, kRelocationSize * section.relocationCount}));
    Press(Qt::Key_Right);
    EXPECT_TRUE(View().isExpanded(View().currentIndex()));
    Press(Qt::Key_Down);
    EXPECT_EQ(Framed(), (Range{section.pointerToRelocations, kRelocationSize}));
    Press(Qt::Key_Down);
    EXPECT_EQ(Framed(), (Range{section.pointerToRelocations + kRelocationSize, kRelocationSize}));

    // An entry's fields frame their own bytes within it.
    ClickExpander(View().currentIndex());
    Press(Qt::Key_Down);
    EXPECT_EQ(Current().rfind("VirtualAddress -- 0x", 0), 0u) << Current();
    EXPECT_EQ(Framed(), (Range{section.pointerToRelocations + kRelocationSize, 4}));
    Press(Qt::Key_Down, 2);
    EXPECT_EQ(Current().rfind("Type -- 0x", 0), 0u) << Current();
    EXPECT_EQ(Framed(), (Range{section.pointerToRelocations + kRelocationSize + 8, 2}));

    // Left twice: up to the entry, then it folds.
    Press(Qt::Key_Left);
    Press(Qt::Key_Left);
    EXPECT_FALSE(View().isExpanded(View().currentIndex()));
}

TEST_P(TreeNavigationTest, EverySymbolRowByArrowKeyAndClick) {
    const std::vector<Range> rows = SymbolRowRanges(m_readobj);
    const uint32_t table = m_readobj.header.pointerToSymbolTable;
    const uint32_t count = m_readobj.header.symbolCount;

    const QModelIndex symbols = TopLevel("Symbols");
    // A double-click opens it, as the press and release before it select it.
    Click(symbols);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().visualRect(symbols).center());
    ASSERT_TRUE(View().isExpanded(symbols));
    EXPECT_EQ(Framed(), (Range{table, kSymbolSize * count}));
    ASSERT_EQ(View().model()->rowCount(symbols), int(rows.size()));

    for (size_t row = 0; row < rows.size(); ++row) {
        Press(Qt::Key_Down);
        EXPECT_EQ(Framed(), rows[row]) << "row " << row << ": " << Current();
    }
    // Clicks, from the last row back to the first.
    for (size_t row = rows.size(); row-- > 0;) {
        Click(View().model()->index(int(row), 0, symbols));
        EXPECT_EQ(Framed(), rows[row]) << "row " << row << ": " << Current();
    }

    // End goes to the last node, the string table; Up comes back to the last symbol row.
    Press(Qt::Key_End);
    EXPECT_EQ(Current(), "Strings");
    const uint32_t strings = table + kSymbolSize * count;
    EXPECT_EQ(Framed(), (Range{strings, StringTableSize(m_file, strings)}));
    Press(Qt::Key_Up);
    EXPECT_EQ(Framed(), rows.back());

    // A click on its mark folds "Symbols".
    ClickExpander(symbols);
    EXPECT_FALSE(View().isExpanded(symbols));
}

INSTANTIATE_TEST_SUITE_P(
    RealObjects, TreeNavigationTest,
    ::testing::Values("clang-x64.obj", "mingw-x64-g.obj", "clang-x64-longname.obj"),
    [](const auto& info) {
        std::string name = info.param;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
