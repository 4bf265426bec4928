// The structure of real objects shown through the tree control's model and view, with Qt's model
// checker attached from before the first file arrives.

#include "platform/tree_view.h"
#include "structure/coff_structure.h"
#include "structure/structure_dump.h"
#include "support/coff_builder.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <fstream>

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
    CTreeCtrl tree;
    CTreeCtrlView view(tree, nullptr);
    view.resize(370, 500);
    QAbstractItemModelTester tester(view.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    CCoffStructure structure;
    for (const char* file : {"clang-x64.obj", "mingw-x64-g.obj", "clang-x86.obj"}) {
        const testing_coff::Bytes bytes = ReadTestObject(file);
        ASSERT_FALSE(bytes.empty()) << file;
        tree.DeleteAllItems();
        structure.Open(testing_coff::ViewOf(bytes));
        tree.SetSource(&structure);
        const HTREEITEM coff = tree.GetChildItem(TVI_ROOT, 0);
        tree.Expand(coff, TVE_EXPAND);
        EXPECT_TRUE(view.isExpanded(view.model()->index(0, 0))) << file;

        std::string rows;
        ListRows(view, {}, 0, rows);
        std::string dump;
        AppendStructureDump(structure, false, dump);
        EXPECT_EQ(rows,
                  QString::fromUtf8(dump.data(), static_cast<qsizetype>(dump.size())).toStdString())
            << file;

        // The last symbol row, selected in the view, is the control's selection.
        const HTREEITEM symbols = tree.GetChildItem(coff, CCoffStructure::kSymbols);
        const HTREEITEM last = tree.GetChildItem(symbols, tree.GetChildCount(symbols) - 1);
        view.SelectItem(last);
        EXPECT_EQ(tree.GetSelectedItem(), last) << file;
        EXPECT_TRUE(structure.RangeForItem(last).has_value()) << file;
    }
    tree.DeleteAllItems();
    structure.Close();
    EXPECT_EQ(view.model()->rowCount(), 0);
}

} // namespace
