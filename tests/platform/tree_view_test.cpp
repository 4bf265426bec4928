#include "platform/tree_view.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Receives the tree's selection notifications the way a pane does.
class NotifyTarget : public QWidget {
public:
    bool event(QEvent* event) override {
        if (event->type() == CWindowMessage::EventType()) {
            auto* message = static_cast<CWindowMessage*>(event);
            if (message->Message() == WM_NOTIFY &&
                static_cast<unsigned>(message->LParam()) == TVN_SELCHANGED)
                notifications.push_back(static_cast<int>(message->WParam()));
            return true;
        }
        return QWidget::event(event);
    }
    std::vector<int> notifications;
};

TEST(TreeView, ModelFollowsTheStoreThroughRebuilds) {
    CTreeCtrl store;
    NotifyTarget parent;
    CTreeCtrlView view(store, 103, &parent);
    QAbstractItemModelTester tester(view.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    store.BeginUpdate();
    const HTREEITEM root = store.InsertItem("COFF");
    for (int i = 0; i < 3; ++i)
        store.InsertItem("child " + std::to_string(i), root);
    store.Expand(root, TVE_EXPAND);
    store.EndUpdate();

    QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex rootIndex = model->index(0, 0);
    EXPECT_EQ(model->data(rootIndex).toString(), "COFF");
    EXPECT_EQ(model->rowCount(rootIndex), 3);
    EXPECT_EQ(model->data(model->index(2, 0, rootIndex)).toString(), "child 2");
    EXPECT_EQ(model->parent(model->index(2, 0, rootIndex)), rootIndex);
    EXPECT_TRUE(view.isExpanded(rootIndex)) << "expansion made during the build reaches the view";

    view.SelectItem(store.GetChildItem(root, 1));
    EXPECT_EQ(store.GetSelectedItem(), store.GetChildItem(root, 1));
    EXPECT_EQ(parent.notifications, std::vector<int>{103});

    store.DeleteAllItems();
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(TreeView, LabelsAreShownAsUtf8) {
    CTreeCtrl store;
    CTreeCtrlView view(store, 1, nullptr);
    store.InsertItem("caf\xc3\xa9");
    EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), QString::fromUtf8("café"));
}

} // namespace
