#include "platform/tree_ctrl.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeCtrl, ChildrenInInsertionOrderWhateverTheOrderOfInserts) {
    CTreeCtrl tree;
    const HTREEITEM a = tree.InsertItem("a");
    const HTREEITEM b = tree.InsertItem("b");
    const HTREEITEM a1 = tree.InsertItem("a1", a);
    const HTREEITEM b1 = tree.InsertItem("b1", b);
    const HTREEITEM a2 = tree.InsertItem("a2", a);  // not in display order in the store

    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetChildCount(TVI_ROOT), 2u);
    EXPECT_EQ(tree.GetChildItem(a, 0), a1);
    EXPECT_EQ(tree.GetChildItem(a, 1), a2);
    EXPECT_EQ(tree.GetChildItem(b, 0), b1);
    EXPECT_EQ(tree.GetChildItem(a, 2), kNoItem);
    EXPECT_EQ(tree.GetItemRow(a2), 1u);
    EXPECT_EQ(tree.GetParentItem(a2), a);
    EXPECT_EQ(tree.GetParentItem(a), kNoItem) << "top-level nodes have no parent item";
    EXPECT_EQ(tree.GetItemText(a2), "a2");
    EXPECT_EQ(tree.GetItemText(b), "b");
    EXPECT_EQ(tree.GetItemText(kNoItem), "");
    EXPECT_EQ(tree.GetItemText(99), "");
}

TEST(TreeCtrl, LabelsAreBytesIncludingNul) {
    CTreeCtrl tree;
    const std::string label("x\0y\xff", 4);
    const HTREEITEM item = tree.InsertItem(label);
    EXPECT_EQ(tree.GetItemText(item), label);
    EXPECT_EQ(tree.GetItemText(tree.InsertItem("")), "");
}

TEST(TreeCtrl, DeleteAllItemsForgetsNodesSelectionAndExpansion) {
    CTreeCtrl tree;
    const HTREEITEM root = tree.InsertItem("root");
    tree.InsertItem("child", root);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(root);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetChildCount(TVI_ROOT), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), kNoItem);
    const HTREEITEM again = tree.InsertItem("again");
    EXPECT_EQ(tree.GetItemText(again), "again");
    EXPECT_FALSE(tree.IsExpanded(again));
}

} // namespace
