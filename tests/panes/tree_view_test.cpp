/*
 * Runs the tree view and its model against small in-memory sources and checks what comes back as
 * labels, indexes, selection, expansion and rows on screen. A test hands a source's address to
 * SetSource(), turns node identities into indexes through the model, and asks the view about
 * those. The source is passed by pointer, so it must live until SetSource(nullptr) lets it go,
 * which comes at the end of a test or in ShownTree's destructor. Tests that depend on laid-out
 * rows, keys or clicks use ShownTree, which waits for a real window first.
 */
#include "panes/complete_tree_source.h"
#include "panes/model_checker.h"
#include "panes/test_tree_source.h"
#include "panes/tree_view.h"

#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <set>

using namespace panes;
using namespace structure;

namespace {

// a (1) with a0 (3) and a1 (5), b (2) with b0 (4).
TestTreeSource TwoBranches() {
    // A node's identity is its place in this list, counted from 1. Listing a1 last gives it 5
    // although it is row 1 under a, so rows cannot be worked out from neighbouring identities.
    return TestTreeSource({{kRootNode, "a"}, {kRootNode, "b"}, {1, "a0"}, {2, "b0"}, {1, "a1"}});
}

TEST(TreeView, ModelFollowsTheSourceItShows) {
    CTreeCtrlView view;
    // Heard the way a pane hears it.
    std::vector<NodeId> notifications;
    QObject::connect(
        view.selectionModel(), &QItemSelectionModel::currentChanged,
        [&](const QModelIndex& current) { notifications.push_back(view.NodeAt(current)); });
    // Attached while the model is still empty, so it is already in place when the source arrives
    // and when it goes.
    ModelChecker checker(view.model());

    const TestTreeSource source({{kRootNode, "COFF"}, {1, "child 0"}, {1, "child 1"}, {1, "c 2"}});
    view.Model().SetSource(&source);

    QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex rootIndex = model->index(0, 0);
    EXPECT_EQ(model->data(rootIndex).toString(), "COFF");
    EXPECT_EQ(model->rowCount(rootIndex), 3);
    EXPECT_EQ(model->data(model->index(2, 0, rootIndex)).toString(), "c 2");
    EXPECT_EQ(model->parent(model->index(2, 0, rootIndex)), rootIndex);

    view.SelectItem(3);
    EXPECT_EQ(view.SelectedItem(), 3u);
    // Exactly one entry: attaching the source made no node current, and SelectItem(3) was heard
    // once.
    EXPECT_EQ(notifications, std::vector<NodeId>{3});

    // The source is declared after the view and so is destroyed before it; it has to be detached
    // while both exist.
    view.Model().SetSource(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(TreeView, ModelAnswersFromItsSource) {
    const TestTreeSource source = TwoBranches();
    CTreeCtrlView view;
    const StructureModel& model = view.Model();
    EXPECT_EQ(model.rowCount(), 0) << "no source, no nodes";
    view.Model().SetSource(&source);

    const QModelIndex a = model.IndexFromItem(1);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.ItemFromIndex(model.index(0, 0, a)), 3u);
    EXPECT_EQ(model.ItemFromIndex(model.index(1, 0, a)), 5u);
    // a has two children, rows 0 and 1, so row 2 is the first one past the end.
    EXPECT_FALSE(model.index(2, 0, a).isValid());
    EXPECT_EQ(model.IndexFromItem(5).row(), 1);
    EXPECT_EQ(model.parent(model.IndexFromItem(5)), a);
    EXPECT_FALSE(model.parent(a).isValid()) << "top-level nodes have no parent item";
    EXPECT_EQ(model.data(model.IndexFromItem(5)).toString(), "a1");
    EXPECT_EQ(model.data(model.IndexFromItem(4)).toString(), "b0");
    EXPECT_FALSE(model.IndexFromItem(kNoItem).isValid());
    EXPECT_FALSE(model.IndexFromItem(99).isValid());
    EXPECT_FALSE(model.data(model.IndexFromItem(99)).isValid());
    view.Model().SetSource(nullptr);
}

TEST(TreeView, ANewSourceIsOneResetThatForgetsSelectionAndExpansion) {
    const TestTreeSource first = TwoBranches();
    const TestTreeSource second({{kRootNode, "again"}});
    CTreeCtrlView view;
    ModelChecker checker(view.model());
    int resets = 0;
    QObject::connect(view.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    view.Model().SetSource(&first);
    view.expand(view.Model().IndexFromItem(1));
    view.SelectItem(3);
    EXPECT_TRUE(view.isExpanded(view.Model().IndexFromItem(1)));
    EXPECT_FALSE(view.isExpanded(view.Model().IndexFromItem(2)));
    EXPECT_EQ(view.SelectedItem(), 3u);

    // Drops what the first SetSource counted, so that the swap alone is measured.
    resets = 0;
    view.Model().SetSource(&second);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view.SelectedItem(), kNoItem);
    // Identity 1 exists in both sources, as "a" and as "again"; the expansion of the old node must
    // not pass to the new one that shares its number.
    EXPECT_FALSE(view.isExpanded(view.Model().IndexFromItem(1)));
    EXPECT_EQ(view.model()->data(view.Model().IndexFromItem(1)).toString(), "again");

    view.Model().SetSource(nullptr);
    EXPECT_EQ(view.model()->rowCount(), 0);
    view.SelectItem(1);
    EXPECT_EQ(view.SelectedItem(), kNoItem) << "nothing to select in an empty tree";
}

TEST(TreeView, LabelsAreShownAsUtf8) {
    CTreeCtrlView view;
    // C3 A9 is one letter in UTF-8, so five bytes of label become four characters.
    const TestTreeSource source({{kRootNode, "caf\xc3\xa9"}});
    view.Model().SetSource(&source);
    EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), QString::fromUtf8("café"));
    view.Model().SetSource(nullptr);
}

TEST(TreeView, LabelsAreBytesIncludingNul) {
    // The length is given because a string built from the bare literal would end at the NUL. The
    // byte FF is not valid UTF-8 and decodes to one replacement character, which keeps four bytes
    // at four characters.
    const std::string label("x\0y\xff", 4);
    const TestTreeSource source({{kRootNode, label}, {kRootNode, ""}});
    CTreeCtrlView view;
    view.Model().SetSource(&source);
    const QString shown = view.model()->data(view.Model().IndexFromItem(1)).toString();
    EXPECT_EQ(shown, QString::fromUtf8(label.data(), 4));
    EXPECT_EQ(shown.size(), 4) << "the NUL does not end the label";
    EXPECT_EQ(view.model()->data(view.Model().IndexFromItem(2)).toString(), "");
    view.Model().SetSource(nullptr);
}

// A view on screen, showing `source` with its top node open.
class ShownTree {
public:
    // Holds on to the address of `source`, which therefore must outlive this object. Waiting for
    // exposure comes last, since row rectangles and key presses mean little before the window is
    // up. EXPECT is used because ASSERT returns from the function and cannot be used in a
    // constructor.
    explicit ShownTree(const NodeSource& source, QSize size = {300, 400}) {
        m_view.Model().SetSource(&source);
        m_view.expand(m_view.model()->index(0, 0));
        m_view.resize(size);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    // Runs before the members are destroyed, so the view is still whole when it lets go of the
    // source.
    ~ShownTree() { m_view.Model().SetSource(nullptr); }

    QModelIndex Index(NodeId item) { return m_view.Model().IndexFromItem(item); }
    bool Expanded(NodeId item) { return m_view.isExpanded(Index(item)); }
    // The rows the view lays out, from `item` down to the last.
    int RowsFrom(NodeId item) {
        // The row of `item` itself counts. indexBelow passes over the children of closed nodes and
        // returns an invalid index after the last row, which ends the loop.
        int rows = 0;
        for (QModelIndex index = Index(item); index.isValid(); index = m_view.indexBelow(index))
            ++rows;
        return rows;
    }
    bool WhollyShown(NodeId item) {
        // A row that is not laid out has an empty rectangle and counts as not shown; a row cut by
        // an edge of the viewport fails the containment test.
        const QRect rect = m_view.visualRect(Index(item));
        return !rect.isEmpty() && m_view.viewport()->rect().contains(rect);
    }
    void PressOn(NodeId item, Qt::Key key) {
        // The key acts on the current node, so the selection must come first. Events are processed
        // afterwards so that anything the key left queued is done before the caller looks.
        m_view.SelectItem(item);
        QTest::keyClick(&m_view, key);
        QApplication::processEvents();
    }

    CTreeCtrlView m_view;
};

TEST(TreeView, IndexesOfNodesApartInTheirHighBitsHashApart) {
    // A chain of nodes, each its parent's only child: rows all 0, identities k << 40. Qt's hash
    // tables keep the low bits of an index's hash, the row plus the internal id; were the
    // identities passed as they are, every node opened would land in one bucket.
    const CompleteTreeSource chain(4096, 1, 40);
    CTreeCtrlView view;
    view.Model().SetSource(&chain);
    const StructureModel& model = view.Model();
    std::set<size_t> buckets;
    for (uint64_t node = 1; node <= 4096; ++node) {
        const QModelIndex index = model.IndexFromItem(chain.Id(node));
        // Whatever form the identity takes inside the index, it must come back unchanged.
        ASSERT_EQ(model.ItemFromIndex(index), chain.Id(node));
        // The mask keeps 12 bits, giving 4,096 buckets for 4,096 nodes. The fixed seed of 0 makes
        // the hashes repeatable.
        buckets.insert(qHash(index, 0) & 0xFFF);
    }
    // 4,096 random draws from 4,096 buckets fill about 2,590 of them.
    EXPECT_GT(buckets.size(), 2'000u);
    view.Model().SetSource(nullptr);
}

TEST(TreeView, AsteriskOpensAHundredThousandNodesBelowTheCurrentOne) {
    // 100,000 nodes, ten children to a node: 99,999 rows below the top node, within the bound.
    // Identities that differ in their high bits only: Qt's hash of an index keeps the low bits.
    const CompleteTreeSource source(100'000, 10, 40);
    ShownTree tree(source);
    tree.PressOn(source.Id(1), Qt::Key_Asterisk);

    EXPECT_EQ(tree.RowsFrom(source.Id(1)), 100'000) << "every node laid out";
    for (uint64_t node = 1; node <= 100'000; ++node) {
        const NodeId item = source.Id(node);
        // Node n has children from 10(n - 1) + 2 on, so nodes 1 to 10,000 are parents, the last
        // with nine children, and the others are leaves that must not report as expanded.
        const bool parent = source.ChildCount(item) > 0;
        ASSERT_EQ(tree.Expanded(item), parent) << node;
    }
    EXPECT_FALSE(QToolTip::isVisible()) << "nothing was left closed";
}

TEST(TreeView, AsteriskStopsAtItsBoundAndSaysSo) {
    // Four full levels take 11,110 rows below the top node; of the fifth, the first 8,889 nodes'
    // rows make 100,000 and the next would pass the bound.
    static_assert(CTreeCtrlView::kExpandBelowRowLimit == 100'000);
    // Large enough that the nodes checked past the bound do have children: those of 10,010 start
    // at 100,092. They stay closed because of the bound and not for want of children.
    const CompleteTreeSource source(300'000, 10);
    ShownTree tree(source);
    tree.PressOn(1, Qt::Key_Asterisk);

    EXPECT_EQ(tree.RowsFrom(1), 1 + 100'000);
    // 1 + 10 + 100 + 1,000 = 1,111 nodes come before it. With 8,889 more opened, 10,000 is the
    // last open node, and the loop also checks the ten closed ones after it.
    const NodeId firstOfFifthLevel = 1'112;
    for (NodeId node = 1; node < firstOfFifthLevel + 8'889 + 10; ++node) {
        const bool open = node < firstOfFifthLevel + 8'889;
        ASSERT_EQ(tree.Expanded(node), open) << node;
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith("Stopped at ")) << QToolTip::text().toStdString();
    // The tooltip is shared by the whole application; left up, it could be seen by a later test
    // that expects none.
    QToolTip::hideText();
}

TEST(TreeView, ExpandBelowOpensLevelByLevelWithinItsBound) {
    // 1 with 2, 3, 4; 2 with 5, 6, 7; 3 with 8, 9, 10; 4 with 11, 12, 13.
    const CompleteTreeSource source(13, 3);
    struct Case {
        NodeId from;
        // Inclusive: a total equal to the limit still opens.
        uint64_t limit;
        NodeId openBefore;
        // Written as openNodes writes it, each number followed by a space, so an empty string
        // means none.
        std::string open; // the nodes open afterwards
        uint64_t rowsBelow;
        // True when the limit left a node with children closed; a leaf such as 13 has nothing to
        // open and does not count as a stop.
        bool stopped;
    };
    // From 1, its own three rows come first, then three each for 2, 3 and 4: 3 + 9 = 12. From
    // kRootNode the row of node 1 counts as well, making 13. With a limit of 2 the first three
    // rows already do not fit, so nothing opens.
    const Case cases[] = {
        {1, 12, kNoItem, "1 2 3 4 ", 12, false},
        {kRootNode, 13, kNoItem, "1 2 3 4 ", 13, false},
        // 3's rows would make 9: it stays closed, and 4, whose rows would too.
        {1, 8, kNoItem, "1 2 ", 6, true},
        {1, 2, kNoItem, "", 0, true},
        {3, 100, kNoItem, "3 ", 3, false},
        {13, 100, kNoItem, "", 0, false},
        // A node open already counts its rows and stays open.
        {1, 12, 3, "1 2 3 4 ", 12, false},
    };
    // Goes by identity, so the order of opening does not matter. It reads the recorded state and
    // not the visible rows: opening from 3 reports 3 although its parent 1 is closed.
    const auto openNodes = [&](const CTreeCtrlView& view) {
        std::string open;
        for (NodeId node = 1; node <= 13; ++node)
            if (view.isExpanded(view.Model().IndexFromItem(node)))
                open += std::to_string(node) + " ";
        return open;
    };
    for (const Case& c : cases) {
        // A new view for each case, so that no expansion carries over from the one before.
        CTreeCtrlView view;
        view.Model().SetSource(&source);
        if (c.openBefore != kNoItem)
            view.expand(view.Model().IndexFromItem(c.openBefore));
        const ExpandBelowOutcome outcome =
            view.ExpandBelow(view.Model().IndexFromItem(c.from), c.limit);
        EXPECT_EQ(openNodes(view), c.open) << "from " << c.from << " within " << c.limit;
        EXPECT_EQ(outcome.rowsBelow, c.rowsBelow) << "from " << c.from << " within " << c.limit;
        EXPECT_EQ(outcome.stopped, c.stopped) << "from " << c.from << " within " << c.limit;
        view.Model().SetSource(nullptr);
    }

    // The nodes opened together are kept as those opened one by one: each closes on its own.
    CTreeCtrlView view;
    view.Model().SetSource(&source);
    // 3 is opened by hand and the others by ExpandBelow; closing 3 must then leave 1, 2 and 4 as
    // they are.
    view.expand(view.Model().IndexFromItem(3));
    view.ExpandBelow(view.Model().IndexFromItem(1), 12);
    view.collapse(view.Model().IndexFromItem(3));
    EXPECT_EQ(openNodes(view), "1 2 4 ");
    view.Model().SetSource(nullptr);
}

// 30 top-level nodes; the 20th has 3 children, the 21st has 50.
TestTreeSource NodesWithFewAndManyChildren() {
    // The order of the loops fixes the identities: 1 to 30 at the top, 31 to 33 under node 20, 34
    // to 83 under node 21. The test's lastFew and firstMany rely on it.
    std::vector<TestTreeSource::Node> nodes;
    for (int i = 1; i <= 30; ++i)
        nodes.push_back({kRootNode, "top " + std::to_string(i)});
    for (int i = 0; i < 3; ++i)
        nodes.push_back({20, "few " + std::to_string(i)});
    for (int i = 0; i < 50; ++i)
        nodes.push_back({21, "many " + std::to_string(i)});
    return TestTreeSource(std::move(nodes));
}

TEST(TreeView, ANodeOpenedAtTheBottomShowsItsChildren) {
    const TestTreeSource source = NodesWithFewAndManyChildren();
    const NodeId lastFew = 33;
    const NodeId firstMany = 34;
    // Each way of opening a node: the keys, "*" included, and a click on its indicator.
    const std::vector<std::pair<const char*, std::function<void(ShownTree&, NodeId)>>> ways{
        {"Right", [](ShownTree& tree, NodeId item) { tree.PressOn(item, Qt::Key_Right); }},
        {"Plus", [](ShownTree& tree, NodeId item) { tree.PressOn(item, Qt::Key_Plus); }},
        {"*", [](ShownTree& tree, NodeId item) { tree.PressOn(item, Qt::Key_Asterisk); }},
        {"a click on the indicator",
         [](ShownTree& tree, NodeId item) {
             // The row's rectangle starts after the indentation, so half an indentation to its
             // left is the middle of the indicator's column. The position is in viewport
             // coordinates, hence the click on the viewport.
             const QRect row = tree.m_view.visualRect(tree.Index(item));
             const QPoint indicator(row.left() - tree.m_view.indentation() / 2, row.center().y());
             QTest::mouseClick(tree.m_view.viewport(), Qt::LeftButton, {}, indicator);
             QApplication::processEvents();
         }},
    };
    for (const auto& [way, open] : ways) {
        for (const NodeId node : {NodeId{20}, NodeId{21}}) {
            ShownTree tree(source, {300, 200});
            // The node on the last row the view shows whole.
            QScrollBar& bar = *tree.m_view.verticalScrollBar();
            // Scrolls down from the top one step at a time and stops as soon as the node is whole,
            // which leaves it at the bottom edge.
            for (bar.setValue(0); bar.value() < bar.maximum() && !tree.WhollyShown(node);)
                bar.setValue(bar.value() + 1);
            ASSERT_TRUE(tree.WhollyShown(node));
            // While the node is closed, the next identity is the next top-level row, directly
            // below it.
            ASSERT_FALSE(tree.WhollyShown(node + 1)) << "the node is not on the last row";
            open(tree, node);
            ASSERT_TRUE(tree.Expanded(node)) << way;
            EXPECT_TRUE(tree.WhollyShown(node)) << way << ": the node stays in view";
            if (node == 20) {
                EXPECT_TRUE(tree.WhollyShown(lastFew)) << way << ": all three children shown";
            } else {
                // Scrolling further to show more children would push the node itself out of view,
                // so the top edge is the limit.
                EXPECT_EQ(tree.m_view.visualRect(tree.Index(node)).top(), 0)
                    << way << ": fifty children do not fit: the node goes to the top";
                EXPECT_TRUE(tree.WhollyShown(firstMany)) << way;
            }
        }
    }
}

} // namespace
