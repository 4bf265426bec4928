// Back and Forward in the real window: the jumps a user made are walked with Alt+Left and
// Alt+Right from either pane and with the mouse's side buttons, and a new file starts afresh.
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "platform/tree_view.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace app;
using namespace panes;
using namespace treectrl;

namespace {

const std::string kSample = std::string(TARNWICK_TEST_DATA) + "/clang-x64.obj";

class JumpHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_frame.LoadFrame());
        m_frame.resize(1100, 700);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        m_frame.OpenPath(kSample);
        QApplication::processEvents();
    }
    void TearDown() override { m_frame.close(); }

    CFormLeft& Left() { return *static_cast<CFormLeft*>(m_frame.LeftPane()); }
    QWidget& Hex() { return static_cast<CFormRight*>(m_frame.RightPane())->HexView(); }
    const CTreeState& Tree() { return Left().Tree(); }
    // The node reached from the root by rows.
    NodeId At(std::initializer_list<uint32_t> rows) {
        NodeId item = kRootNode;
        for (const uint32_t row : rows)
            item = Tree().GetChildItem(item, row);
        return item;
    }
    QModelIndex IndexOf(NodeId item) {
        const auto* model =
            static_cast<const platform::CTreeItemModel*>(Left().TreeView()->model());
        return model->IndexFromItem(item);
    }
    CMainFrame m_frame;
};

TEST_F(JumpHistoryTest, JumpsAreWalkedByKeysAndSideButtonsFromEitherPane) {
    const NodeId machine = At({0, 0, 0});
    const NodeId lastSymbol = At({0, 3, Tree().GetChildCount(At({0, 3})) - 1});
    ASSERT_NE(machine, kNoItem);
    ASSERT_NE(lastSymbol, kNoItem);

    // A jump selects its target and opens its ancestors only.
    ASSERT_TRUE(Left().GoTo(machine));
    EXPECT_EQ(Tree().GetSelectedItem(), machine);
    ASSERT_TRUE(Left().GoTo(lastSymbol));
    EXPECT_EQ(Tree().GetSelectedItem(), lastSymbol);
    EXPECT_TRUE(Left().TreeView()->isExpanded(IndexOf(At({0, 3}))));
    EXPECT_FALSE(Left().TreeView()->isExpanded(IndexOf(lastSymbol)));
    EXPECT_FALSE(Left().TreeView()->isExpanded(IndexOf(At({0, 2}))));

    Left().TreeView()->setFocus();
    QTest::keyClick(Left().TreeView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Tree().GetSelectedItem(), machine);
    // Nothing was selected before the first jump: Back stops here.
    QTest::keyClick(Left().TreeView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Tree().GetSelectedItem(), machine);
    // From the hex view too.
    Hex().setFocus();
    QTest::keyClick(&Hex(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Tree().GetSelectedItem(), lastSymbol);

    // The mouse's side buttons, over either pane.
    QTest::mouseClick(&Hex(), Qt::BackButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(Tree().GetSelectedItem(), machine);
    QTest::mouseClick(Left().TreeView()->viewport(), Qt::ForwardButton, Qt::NoModifier,
                      QPoint(40, 40));
    EXPECT_EQ(Tree().GetSelectedItem(), lastSymbol);

    // A new jump drops the way forward; a file opened anew forgets the old file's places.
    QTest::mouseClick(&Hex(), Qt::BackButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_TRUE(Left().GoTo(At({0, 2})));
    EXPECT_FALSE(Left().History().CanGoForward());
    EXPECT_TRUE(Left().History().CanGoBack());
    m_frame.OpenPath(kSample);
    QApplication::processEvents();
    EXPECT_FALSE(Left().History().CanGoBack());
    EXPECT_FALSE(Left().GoBack());
}

} // namespace
