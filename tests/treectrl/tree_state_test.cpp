#include "treectrl/test_tree_source.h"
#include "treectrl/tree_state.h"

#include <gtest/gtest.h>

using namespace treectrl;

namespace {

// a (1) with a0 (3) and a1 (5), b (2) with b0 (4).
TestTreeSource TwoBranches() {
    return TestTreeSource({{kRootNode, "a"}, {kRootNode, "b"}, {1, "a0"}, {2, "b0"}, {1, "a1"}});
}

class Listener : public CTreeStateListener {
public:
    void OnTreeResetBegin() override { events += "begin "; }
    void OnTreeResetEnd() override { events += "end "; }
    void OnTreeExpanded(NodeId item, bool expanded) override {
        events += (expanded ? "expand " : "collapse ") + std::to_string(item) + " ";
    }
    std::string events;
};

TEST(TreeCtrl, AnswersFromItsSource) {
    const TestTreeSource source = TwoBranches();
    CTreeState tree;
    EXPECT_TRUE(tree.IsEmpty()) << "no source, no nodes";
    tree.SetSource(&source);

    EXPECT_EQ(tree.GetChildCount(kRootNode), 2u);
    EXPECT_EQ(tree.GetChildItem(1, 0), 3u);
    EXPECT_EQ(tree.GetChildItem(1, 1), 5u);
    EXPECT_EQ(tree.GetChildItem(1, 2), kNoItem);
    EXPECT_EQ(tree.GetItemRow(5), 1u);
    EXPECT_EQ(tree.GetParentItem(5), 1u);
    EXPECT_EQ(tree.GetParentItem(1), kNoItem) << "top-level nodes have no parent item";
    EXPECT_EQ(tree.GetItemText(5), "a1");
    LabelBuffer buffer;
    EXPECT_EQ(tree.GetItemText(4, buffer), "b0");
    EXPECT_EQ(tree.GetItemText(kNoItem), "");
    EXPECT_EQ(tree.GetItemText(99), "");
    EXPECT_EQ(tree.GetChildCount(99), 0u);
}

TEST(TreeCtrl, ANewSourceForgetsSelectionAndExpansion) {
    const TestTreeSource first = TwoBranches();
    const TestTreeSource second({{kRootNode, "again"}});
    CTreeState tree;
    Listener listener;
    tree.SetListener(&listener);
    tree.SetSource(&first);
    EXPECT_TRUE(tree.Expand(1, TreeExpand::Expand));
    EXPECT_TRUE(tree.Expand(1, TreeExpand::Expand)) << "already expanded: no second notice";
    EXPECT_FALSE(tree.Expand(99, TreeExpand::Expand)) << "no such node";
    tree.SelectItem(3);
    EXPECT_TRUE(tree.IsExpanded(1));
    EXPECT_FALSE(tree.IsExpanded(2));
    EXPECT_EQ(tree.GetSelectedItem(), 3u);

    tree.SetSource(&second);
    EXPECT_EQ(listener.events, "begin end expand 1 begin end ");
    EXPECT_EQ(tree.GetSelectedItem(), kNoItem);
    EXPECT_FALSE(tree.IsExpanded(1));
    EXPECT_EQ(tree.GetItemText(1), "again");

    tree.DeleteAllItems();
    EXPECT_TRUE(tree.IsEmpty());
    tree.SelectItem(1);
    EXPECT_EQ(tree.GetSelectedItem(), kNoItem) << "nothing to select in an empty tree";
    tree.SetListener(nullptr);
}

TEST(TreeCtrl, LabelsAreBytesIncludingNul) {
    const std::string label("x\0y\xff", 4);
    const TestTreeSource source({{kRootNode, label}, {kRootNode, ""}});
    CTreeState tree;
    tree.SetSource(&source);
    EXPECT_EQ(tree.GetItemText(1), label);
    EXPECT_EQ(tree.GetItemText(2), "");
}

} // namespace
