/*
 * Exercises CTreeState through small in-memory sources: lookups, selection, expansion and bounded
 * opening of a whole branch. Each test hands the tree a pointer to a source, declared earlier so
 * that it outlives the tree, then queries by node id. Where notices matter, a recording listener
 * turns the callbacks into one string, so a single comparison checks which notices came, how often
 * and in what order.
 */
#include "treectrl/complete_tree_source.h"
#include "treectrl/test_tree_source.h"
#include "treectrl/tree_state.h"

#include <gtest/gtest.h>

using namespace treectrl;

namespace {

// a (1) with a0 (3) and a1 (5), b (2) with b0 (4).
TestTreeSource TwoBranches() {
    // Ids follow list position, starting at 1, so a1 comes last and gets 5. This leaves a's
    // children with ids 3 and 5, which a lookup assuming consecutive sibling ids would get wrong.
    return TestTreeSource({{kRootNode, "a"}, {kRootNode, "b"}, {1, "a0"}, {2, "b0"}, {1, "a1"}});
}

// Appends one space-terminated word group per callback, so expected strings must end in a space
// too.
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
    // Rows count from 0, so with two children row 2 is the first one past the end.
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
    // The first begin/end pair comes from the first SetSource, as the listener was already
    // attached. The repeated Expand, the failed one and the selection add nothing.
    EXPECT_EQ(listener.events, "begin end expand 1 begin end ");
    EXPECT_EQ(tree.GetSelectedItem(), kNoItem);
    EXPECT_FALSE(tree.IsExpanded(1));
    // Id 1 is valid in both sources, so the collapsed state above cannot be put down to a missing
    // node.
    EXPECT_EQ(tree.GetItemText(1), "again");

    tree.DeleteAllItems();
    EXPECT_TRUE(tree.IsEmpty());
    tree.SelectItem(1);
    EXPECT_EQ(tree.GetSelectedItem(), kNoItem) << "nothing to select in an empty tree";
    // The listener is declared after the tree and so destroyed before it; detaching keeps the tree
    // from holding a dangling pointer.
    tree.SetListener(nullptr);
}

TEST(TreeCtrl, ExpandBelowOpensLevelByLevelWithinItsBound) {
    // 1 with 2, 3, 4; 2 with 5, 6, 7; 3 with 8, 9, 10; 4 with 11, 12, 13.
    const CompleteTreeSource source(13, 3);
    struct Case {
        NodeId from;
        uint64_t limit;
        NodeId openBefore;
        std::string heard;
        // Rows showing under the start node, which is not counted itself: from 1, three children
        // plus three under each make 12. From the root, node 1 counts too, giving 13.
        uint64_t rowsBelow;
        bool stopped;
    };
    const Case cases[] = {
        {1, 12, kNoItem, "expand 1 expand 2 expand 3 expand 4 ", 12, false},
        {kRootNode, 13, kNoItem, "expand 1 expand 2 expand 3 expand 4 ", 13, false},
        // 3's rows would make 9: it stays closed, and 4, whose rows would too.
        {1, 8, kNoItem, "expand 1 expand 2 ", 6, true},
        {1, 2, kNoItem, "", 0, true},
        {3, 100, kNoItem, "expand 3 ", 3, false},
        {13, 100, kNoItem, "", 0, false},
        // A node open already counts its rows and is not heard of again.
        {1, 12, 3, "expand 1 expand 2 expand 4 ", 12, false},
        {99, 100, kNoItem, "", 0, false},
    };
    for (const Case& c : cases) {
        CTreeState tree;
        tree.SetSource(&source);
        // Done before the listener is attached, so this expansion stays out of the recorded
        // events.
        if (c.openBefore != kNoItem)
            tree.Expand(c.openBefore, TreeExpand::Expand);
        Listener listener;
        tree.SetListener(&listener);
        const ExpandBelowOutcome outcome = tree.ExpandBelow(c.from, c.limit);
        EXPECT_EQ(listener.events, c.heard) << "from " << c.from << " within " << c.limit;
        EXPECT_EQ(outcome.rowsBelow, c.rowsBelow) << "from " << c.from << " within " << c.limit;
        EXPECT_EQ(outcome.stopped, c.stopped) << "from " << c.from << " within " << c.limit;
        tree.SetListener(nullptr);
    }

    // The nodes opened together are kept as those opened one by one: each closes on its own.
    CTreeState tree;
    tree.SetSource(&source);
    tree.Expand(3, TreeExpand::Expand);
    tree.ExpandBelow(1, 12);
    EXPECT_TRUE(tree.Expand(3, TreeExpand::Collapse));
    // Leaves 5 to 13 must report false as well, although ExpandBelow reached their level.
    for (NodeId node = 1; node <= 13; ++node)
        EXPECT_EQ(tree.IsExpanded(node), node == 1 || node == 2 || node == 4) << node;
}

TEST(TreeCtrl, LabelsAreBytesIncludingNul) {
    // The explicit length keeps the bytes after the NUL; without it the string would end at "x".
    const std::string label("x\0y\xff", 4);
    const TestTreeSource source({{kRootNode, label}, {kRootNode, ""}});
    CTreeState tree;
    tree.SetSource(&source);
    EXPECT_EQ(tree.GetItemText(1), label);
    EXPECT_EQ(tree.GetItemText(2), "");
}

} // namespace
