#include "platform/tree_view.h"
#include "treectrl/test_tree_source.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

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

} // namespace
