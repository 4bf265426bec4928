/*
 * Exercises the tree's item store by itself, with no view on it. InsertItem returns a handle that
 * later calls take as the parent, and an insert without a parent makes a top-level item. Items are
 * then read back by parent and row, by handle, or by a walk of the whole tree, and handles or rows
 * that do not exist give kNoItem or empty text.
 */
#include "platform/tree_ctrl.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeCtrl, ChildrenInInsertionOrderWhateverTheOrderOfInserts) {
    CTreeCtrl tree;
    const HTREEITEM a = tree.InsertItem("a");
    const HTREEITEM b = tree.InsertItem("b");
    const HTREEITEM a1 = tree.InsertItem("a1", a);
    const HTREEITEM b1 = tree.InsertItem("b1", b);
    const HTREEITEM a2 = tree.InsertItem("a2", a); // not in display order in the store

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

std::string DisplayOrder(const CTreeCtrl& tree) {
    // Writes each item as one dot per level, its label and a space, so a single string shows both
    // order and depth; top-level items have depth 0 and no dots.
    std::string order;
    tree.WalkDisplayOrder([&](HTREEITEM item, uint32_t depth) {
        order += std::string(depth, '.') + std::string(tree.GetItemText(item)) + " ";
    });
    return order;
}

TEST(TreeCtrl, WalksInDisplayOrderHoweverItWasFilled) {
    CTreeCtrl depthFirst;
    const HTREEITEM a = depthFirst.InsertItem("a");
    // The inner insert runs first and its handle is the parent of a1, which puts a1 two levels
    // below a.
    depthFirst.InsertItem("a1", depthFirst.InsertItem("a0", a));
    depthFirst.InsertItem("b");
    EXPECT_EQ(DisplayOrder(depthFirst), "a .a0 ..a1 b ");

    CTreeCtrl scattered;
    const HTREEITEM x = scattered.InsertItem("x");
    const HTREEITEM y = scattered.InsertItem("y");
    scattered.InsertItem("y0", y);
    const HTREEITEM x0 = scattered.InsertItem("x0", x); // back under an earlier node
    scattered.InsertItem("x00", x0);
    EXPECT_EQ(DisplayOrder(scattered), "x .x0 ..x00 y .y0 ");
    // A child list made before an insert takes the new child too.
    EXPECT_EQ(scattered.GetChildItem(x, 0), x0);
    const HTREEITEM x1 = scattered.InsertItem("x1", x);
    EXPECT_EQ(scattered.GetChildItem(x, 1), x1);
}

TEST(TreeCtrl, LabelsAreBytesIncludingNul) {
    CTreeCtrl tree;
    // The explicit length keeps the bytes after the NUL in the label.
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
    // Should the new item receive the handle that root had, it must not inherit root's expansion.
    const HTREEITEM again = tree.InsertItem("again");
    EXPECT_EQ(tree.GetItemText(again), "again");
    EXPECT_FALSE(tree.IsExpanded(again));
}

} // namespace
