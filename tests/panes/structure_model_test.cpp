// The structure of real objects and libraries shown through the tree pane's model and view, with
// Qt's model checker attached from before the first file arrives: resets, the rows a view fetches
// as it opens nodes, and selections.

#include "panes/model_checker.h"
#include "panes/tree_view.h"
#include "structure/coff_structure.h"
#include "structure/library_structure.h"
#include "structure/structure_dump.h"
#include "support/coff_builder.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace panes;
using namespace structure;

namespace {

testing_coff::Bytes ReadTestObject(const std::string& name) {
    std::ifstream in(std::string(TARNWICK_TEST_DATA) + "/" + name, std::ios::binary);
    return testing_coff::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Every row of the model, expanded in the view as a user would open it, indented two spaces per
// level: the dump's text as the view decodes it (these objects' labels hold no byte the dump
// escapes, but some hold bytes that are not UTF-8).
void ListRows(CTreeCtrlView& view, const QModelIndex& parent, int depth, std::string& out) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        EXPECT_EQ(model->parent(index), parent);
        out += std::string(2 * depth, ' ') + model->data(index).toString().toStdString() + "\n";
        if (model->hasChildren(index)) {
            view.expand(index);
            ListRows(view, index, depth + 1, out);
        }
    }
}

TEST(StructureModel, RealObjectsThroughTheView) {
    CTreeCtrlView view;
    view.resize(370, 500);
    ModelChecker checker(view.model());
    CoffStructure structure;
    for (const char* file : {"clang-x64.obj", "mingw-x64-g.obj", "clang-x86.obj"}) {
        const testing_coff::Bytes bytes = ReadTestObject(file);
        ASSERT_FALSE(bytes.empty()) << file;
        view.Model().SetSource(nullptr);
        structure.Open(testing_coff::ViewOf(bytes));
        view.Model().SetSource(&structure);
        const NodeSource& tree = structure;
        const NodeId coff = tree.Child(kRootNode, 0);
        view.expand(view.Model().IndexFromItem(coff));
        EXPECT_TRUE(view.isExpanded(view.model()->index(0, 0))) << file;

        std::string rows;
        ListRows(view, {}, 0, rows);
        std::string dump;
        AppendStructureDump(structure, {}, dump);
        EXPECT_EQ(rows,
                  QString::fromUtf8(dump.data(), static_cast<qsizetype>(dump.size())).toStdString())
            << file;

        // The last symbol row, selected in the view, is the view's current node.
        const NodeId symbols = tree.Child(coff, CoffStructure::kSymbols);
        const NodeId last = tree.Child(symbols, tree.ChildCount(symbols) - 1);
        view.SelectItem(last);
        EXPECT_EQ(view.SelectedItem(), last) << file;
        EXPECT_TRUE(structure.RangeForItem(last).has_value()) << file;
    }
    view.Model().SetSource(nullptr);
    structure.Close();
    EXPECT_EQ(view.model()->rowCount(), 0);
}

// Every row's label with its tooltip after a tab and "# ", as --explain prints the meaning; the
// accessible description, which screen readers read, is the tooltip.
void ListTooltips(CTreeCtrlView& view, const QModelIndex& parent, int depth, std::string& out) {
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QVariant tooltip = model->data(index, Qt::ToolTipRole);
        EXPECT_EQ(model->data(index, Qt::AccessibleDescriptionRole), tooltip);
        out += std::string(2 * depth, ' ') + model->data(index).toString().toStdString();
        if (tooltip.isValid())
            out += "\t# " + tooltip.toString().toStdString();
        out += "\n";
        if (model->hasChildren(index)) {
            view.expand(index);
            ListTooltips(view, index, depth + 1, out);
        }
    }
}

TEST(StructureModel, TooltipsAreWhatTheDumpExplains) {
    CTreeCtrlView view;
    CoffStructure structure;
    testing_coff::Bytes bytes; // the last file stays open for the tooltip below
    for (const char* file : {"mingw-x64-g.obj", "clang-x64-comdat.obj"}) {
        view.Model().SetSource(nullptr);
        bytes = ReadTestObject(file);
        structure.Open(testing_coff::ViewOf(bytes));
        view.Model().SetSource(&structure);
        std::string rows;
        ListTooltips(view, {}, 0, rows);
        std::string explained;
        AppendStructureDump(structure, {.explain = true}, explained);
        // Decoded as the view decodes labels: some hold bytes that are not UTF-8.
        EXPECT_EQ(rows,
                  QString::fromUtf8(explained.data(), static_cast<qsizetype>(explained.size()))
                      .toStdString())
            << file;
        EXPECT_NE(rows.find("\t# IMAGE_REL_AMD64_REL32\n"), std::string::npos) << file;
    }

    // Hovering a row shows its tooltip: the file header's Machine.
    view.resize(370, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.collapseAll();
    const QModelIndex header = view.model()->index(0, 0, view.model()->index(0, 0));
    view.expand(view.model()->index(0, 0));
    view.expand(header);
    const QRect machine = view.visualRect(view.model()->index(0, 0, header));
    QHelpEvent hover(QEvent::ToolTip, machine.center(),
                     view.viewport()->mapToGlobal(machine.center()));
    QApplication::sendEvent(view.viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("IMAGE_FILE_MACHINE_AMD64"));
    view.Model().SetSource(nullptr);
}

// A GNU archive of `members` (name, bytes), with names longer than a header holds in "//".
std::string Archive(const std::vector<std::pair<std::string, testing_coff::Bytes>>& members) {
    std::string names;
    std::string body;
    for (const auto& [name, bytes] : members) {
        char header[61];
        std::snprintf(header, sizeof header, "/%-15zu%-12s%-6s%-6s%-8s%-10zu`\n", names.size(), "0",
                      "0", "0", "644", bytes.size());
        names += name + "/\n";
        body += std::string(header, 60) + std::string(bytes.begin(), bytes.end());
        if (bytes.size() % 2 != 0)
            body += '\n';
    }
    char header[61];
    std::snprintf(header, sizeof header, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", "//", "", "", "", "",
                  names.size());
    if (names.size() % 2 != 0)
        names += '\n';
    return "!<arch>\n" + std::string(header, 60) + names + body;
}

TEST(StructureModel, ALibraryThroughTheView) {
    CTreeCtrlView view;
    view.resize(370, 500);
    ModelChecker checker(view.model());
    const std::string bytes =
        Archive({{"clang-x64-object.obj", ReadTestObject("clang-x64.obj")},
                 {"mingw-x64-object.obj", ReadTestObject("mingw-x64.obj")},
                 {"unknown-machine.obj", ReadTestObject("refused/unknown-machine.obj")}});
    LibraryStructure library;
    library.Open(
        {reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())});
    view.Model().SetSource(&library);
    const NodeSource& tree = library;
    view.expand(view.model()->index(0, 0));

    // Every member expanded, objects to their last relocation field: the rows are the dump's.
    std::string rows;
    ListRows(view, {}, 0, rows);
    std::string dump;
    AppendStructureDump(library, {}, dump);
    // The one byte these labels hold that the dump escapes: the newline of each EndMarker.
    for (size_t at = dump.find("\\x0a"); at != std::string::npos; at = dump.find("\\x0a", at))
        dump.replace(at, 4, "\n");
    EXPECT_EQ(rows,
              QString::fromUtf8(dump.data(), static_cast<qsizetype>(dump.size())).toStdString());
    EXPECT_NE(dump.find("  [0x3] \"unknown-machine.obj\"\n"), std::string::npos) << dump;

    // A relocation entry of the second object, selected in the view, frames its 10 bytes there.
    const NodeId member = tree.Child(tree.Child(kRootNode, 0), 3);
    const NodeId sections = tree.Child(tree.Child(member, 1), 2);
    const NodeId relocations = tree.Child(tree.Child(sections, 0), 6);
    ASSERT_GT(tree.ChildCount(relocations), 0u);
    const NodeId entry = tree.Child(relocations, tree.ChildCount(relocations) - 1);
    view.SelectItem(entry);
    EXPECT_EQ(view.SelectedItem(), entry);
    const auto range = library.RangeForItem(entry);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->count, 10u);
    view.Model().SetSource(nullptr);
}

} // namespace
