#include "platform/tree_view.h"
#include "treectrl/complete_tree_source.h"
#include "treectrl/test_tree_source.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace treectrl;

namespace {

TEST(TreeView, ModelFollowsTheSourceItShows) {
    CTreeState store;
    CTreeCtrlView view(store, nullptr);
    // Heard the way a pane hears it.
    std::vector<NodeId> notifications;
    QObject::connect(&view, &CTreeCtrlView::selectedItemChanged,
                     [&](NodeId item) { notifications.push_back(item); });
    QAbstractItemModelTester tester(view.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    const TestTreeSource source({{kRootNode, "COFF"}, {1, "child 0"}, {1, "child 1"}, {1, "c 2"}});
    store.SetSource(&source);
    store.Expand(1, TreeExpand::Expand);

    QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex rootIndex = model->index(0, 0);
    EXPECT_EQ(model->data(rootIndex).toString(), "COFF");
    EXPECT_EQ(model->rowCount(rootIndex), 3);
    EXPECT_EQ(model->data(model->index(2, 0, rootIndex)).toString(), "c 2");
    EXPECT_EQ(model->parent(model->index(2, 0, rootIndex)), rootIndex);
    EXPECT_TRUE(view.isExpanded(rootIndex)) << "the control's expansion reaches the view";

    view.collapse(rootIndex);
    EXPECT_FALSE(store.IsExpanded(1)) << "and the user's reaches the control";

    view.SelectItem(3);
    EXPECT_EQ(store.GetSelectedItem(), 3u);
    EXPECT_EQ(notifications, std::vector<NodeId>{3});

    store.DeleteAllItems();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(TreeView, LabelsAreShownAsUtf8) {
    CTreeState store;
    CTreeCtrlView view(store, nullptr);
    const TestTreeSource source({{kRootNode, "caf\xc3\xa9"}});
    store.SetSource(&source);
    EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), QString::fromUtf8("café"));
    store.DeleteAllItems();
}

// A view on screen, showing `source` with its top node open.
class ShownTree {
public:
    explicit ShownTree(const CTreeNodeSource& source, QSize size = {300, 400}) {
        m_store.SetSource(&source);
        m_store.Expand(m_store.GetChildItem(kRootNode, 0), TreeExpand::Expand);
        m_view.resize(size);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }
    ~ShownTree() { m_store.DeleteAllItems(); }

    QModelIndex Index(NodeId item) {
        return static_cast<CTreeItemModel*>(m_view.model())->IndexFromItem(item);
    }
    // The rows the view lays out, from `item` down to the last.
    int RowsFrom(NodeId item) {
        int rows = 0;
        for (QModelIndex index = Index(item); index.isValid(); index = m_view.indexBelow(index))
            ++rows;
        return rows;
    }
    bool WhollyShown(NodeId item) {
        const QRect rect = m_view.visualRect(Index(item));
        return !rect.isEmpty() && m_view.viewport()->rect().contains(rect);
    }
    void PressOn(NodeId item, Qt::Key key) {
        m_view.SelectItem(item);
        QTest::keyClick(&m_view, key);
        QApplication::processEvents();
    }

    CTreeState m_store;
    CTreeCtrlView m_view{m_store, nullptr};
};

TEST(TreeView, IndexesOfNodesApartInTheirHighBitsHashApart) {
    // A chain of nodes, each its parent's only child: rows all 0, identities k << 40. Qt's hash
    // tables keep the low bits of an index's hash, the row plus the internal id; were the
    // identities passed as they are, every node opened would land in one bucket.
    const CompleteTreeSource chain(4096, 1, 40);
    CTreeState store;
    CTreeCtrlView view(store, nullptr);
    store.SetSource(&chain);
    const auto& model = static_cast<const CTreeItemModel&>(*view.model());
    std::set<size_t> buckets;
    for (uint64_t node = 1; node <= 4096; ++node) {
        const QModelIndex index = model.IndexFromItem(chain.Id(node));
        ASSERT_EQ(model.ItemFromIndex(index), chain.Id(node));
        buckets.insert(qHash(index, 0) & 0xFFF);
    }
    // 4,096 random draws from 4,096 buckets fill about 2,590 of them.
    EXPECT_GT(buckets.size(), 2'000u);
    store.DeleteAllItems();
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
        const bool parent = source.ChildCount(item) > 0;
        ASSERT_EQ(tree.m_store.IsExpanded(item), parent) << node;
        ASSERT_EQ(tree.m_view.isExpanded(tree.Index(item)), parent) << node;
    }
    EXPECT_FALSE(QToolTip::isVisible()) << "nothing was left closed";
    // The view and the store stay in step afterwards, by the user's hand or the store's.
    tree.m_view.collapse(tree.Index(source.Id(2)));
    EXPECT_FALSE(tree.m_store.IsExpanded(source.Id(2)));
    tree.m_store.Expand(source.Id(3), TreeExpand::Collapse);
    EXPECT_FALSE(tree.m_view.isExpanded(tree.Index(source.Id(3))));
}

TEST(TreeView, AsteriskStopsAtItsBoundAndSaysSo) {
    // Four full levels take 11,110 rows below the top node; of the fifth, the first 8,889 nodes'
    // rows make 100,000 and the next would pass the bound.
    static_assert(CTreeCtrlView::kExpandBelowRowLimit == 100'000);
    const CompleteTreeSource source(300'000, 10);
    ShownTree tree(source);
    tree.PressOn(1, Qt::Key_Asterisk);

    EXPECT_EQ(tree.RowsFrom(1), 1 + 100'000);
    const NodeId firstOfFifthLevel = 1'112;
    for (NodeId node = 1; node < firstOfFifthLevel + 8'889 + 10; ++node) {
        const bool open = node < firstOfFifthLevel + 8'889;
        ASSERT_EQ(tree.m_store.IsExpanded(node), open) << node;
        ASSERT_EQ(tree.m_view.isExpanded(tree.Index(node)), open) << node;
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith("Stopped at ")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// 30 top-level nodes; the 20th has 3 children, the 21st has 50.
TestTreeSource NodesWithFewAndManyChildren() {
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
            for (bar.setValue(0); bar.value() < bar.maximum() && !tree.WhollyShown(node);)
                bar.setValue(bar.value() + 1);
            ASSERT_TRUE(tree.WhollyShown(node));
            ASSERT_FALSE(tree.WhollyShown(node + 1)) << "the node is not on the last row";
            open(tree, node);
            ASSERT_TRUE(tree.m_store.IsExpanded(node)) << way;
            EXPECT_TRUE(tree.WhollyShown(node)) << way << ": the node stays in view";
            if (node == 20) {
                EXPECT_TRUE(tree.WhollyShown(lastFew)) << way << ": all three children shown";
            } else {
                EXPECT_EQ(tree.m_view.visualRect(tree.Index(node)).top(), 0)
                    << way << ": fifty children do not fit: the node goes to the top";
                EXPECT_TRUE(tree.WhollyShown(firstMany)) << way;
            }
        }
    }
}

} // namespace
