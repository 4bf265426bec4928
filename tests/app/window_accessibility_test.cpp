// The main window as a screen reader walks it: the tree named "Structure" with no header text, the
// hex view named "Bytes" with nothing nameless inside, and a named bar between them.
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QSplitter>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace app;
using namespace panes;

namespace {

const std::string kSample = std::string(TARNWICK_TEST_DATA) + "/clang-x64.obj";

// The first interface below `root` (depth first) that `match` accepts.
QAccessibleInterface* FindBelow(QAccessibleInterface* root,
                                const std::function<bool(QAccessibleInterface*)>& match) {
    for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr)
            continue;
        if (match(child))
            return child;
        if (QAccessibleInterface* found = FindBelow(child, match))
            return found;
    }
    return nullptr;
}

auto Named(const char* name) {
    return [name](QAccessibleInterface* iface) {
        return iface->text(QAccessible::Name) == QString::fromUtf8(name);
    };
}

TEST(WindowAccessibility, TreeBytesAndDividerAreNamedAndTheTreeHeaderSaysNothing) {
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.OpenPath(kSample);
    QApplication::processEvents();

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&frame);
    ASSERT_NE(window, nullptr);

    QAccessibleInterface* tree = FindBelow(window, Named("Structure"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    ASSERT_GT(tree->childCount(), 0);
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* item = tree->child(i);
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->text(QAccessible::Name).toStdString());
        // Qt keeps the hidden header as a first child (the view's focus events count it); it
        // must neither show nor say anything.
        if (item->role() == QAccessible::ColumnHeader) {
            EXPECT_EQ(i, 0);
            EXPECT_TRUE(item->state().invisible);
            EXPECT_EQ(item->text(QAccessible::Name), QString());
        }
    }
    EXPECT_EQ(tree->child(tree->childCount() > 1 ? 1 : 0)->text(QAccessible::Name),
              QStringLiteral("COFF"));

    QAccessibleInterface* bytes = FindBelow(window, Named("Bytes"));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->object(), &static_cast<CFormRight*>(frame.RightPane())->HexView());
    EXPECT_EQ(bytes->childCount(), 0);
    ASSERT_NE(bytes->textInterface(), nullptr);
    EXPECT_EQ(bytes->textInterface()->text(0, 5),
              QStringLiteral("64 86")); // IMAGE_FILE_MACHINE_AMD64

    QAccessibleInterface* divider = FindBelow(window, Named("Divider between Structure and Bytes"));
    ASSERT_NE(divider, nullptr);
    EXPECT_TRUE(qobject_cast<QSplitterHandle*>(divider->object()) != nullptr);

    frame.close();
}

// What a value means reaches the user twice: as the row's tooltip, and as the tree item's
// description, which a screen reader reads after its name.
TEST(WindowAccessibility, TreeItemsDescribeWhatTheirValuesMean) {
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.OpenPath(kSample);
    QApplication::processEvents();

    panes::CTreeCtrlView* view = static_cast<CFormLeft*>(frame.LeftPane())->TreeView();
    const QAbstractItemModel* model = view->model();
    const QModelIndex header = model->index(0, 0, model->index(0, 0));
    view->expand(header);
    const QModelIndex machine = model->index(0, 0, header);
    ASSERT_EQ(model->data(machine).toString(), QStringLiteral("Machine -- 0x8664(x64)"));
    view->scrollTo(machine);
    QApplication::processEvents();

    const QRect row = view->visualRect(machine);
    QHelpEvent hover(QEvent::ToolTip, row.center(), view->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(view->viewport(), &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("IMAGE_FILE_MACHINE_AMD64"));

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&frame);
    QAccessibleInterface* tree = FindBelow(window, Named("Structure"));
    ASSERT_NE(tree, nullptr);
    QAccessibleInterface* item = FindBelow(tree, Named("Machine -- 0x8664(x64)"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Description), QStringLiteral("IMAGE_FILE_MACHINE_AMD64"));
    // A node whose label says all has no description.
    QAccessibleInterface* coff = FindBelow(tree, Named("COFF"));
    ASSERT_NE(coff, nullptr);
    EXPECT_EQ(coff->text(QAccessible::Description), QString());
    frame.close();
}

} // namespace
