// Back and Forward in the real window: the jumps a user made are walked with Alt+Left and
// Alt+Right from either pane and with the mouse's side buttons, and a new file starts afresh.
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"
#include "sample_window.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace app;
using namespace panes;
using namespace structure;

namespace {

class JumpHistoryTest : public SampleWindowTest {
protected:
    QWidget& Hex() { return Right().HexView(); }
};

TEST_F(JumpHistoryTest, JumpsAreWalkedByKeysAndSideButtonsFromEitherPane) {
    const NodeId machine = At({0, 0, 0});
    const NodeId lastSymbol = At({0, 3, Source().ChildCount(At({0, 3})) - 1});
    ASSERT_NE(machine, kNoItem);
    ASSERT_NE(lastSymbol, kNoItem);

    // A jump selects its target and opens its ancestors only.
    ASSERT_TRUE(Left().GoTo(machine));
    EXPECT_EQ(Left().SelectedItem(), machine);
    ASSERT_TRUE(Left().GoTo(lastSymbol));
    EXPECT_EQ(Left().SelectedItem(), lastSymbol);
    EXPECT_TRUE(Left().TreeView()->isExpanded(IndexOf(At({0, 3}))));
    EXPECT_FALSE(Left().TreeView()->isExpanded(IndexOf(lastSymbol)));
    EXPECT_FALSE(Left().TreeView()->isExpanded(IndexOf(At({0, 2}))));

    Left().TreeView()->setFocus();
    QTest::keyClick(Left().TreeView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), machine);
    // Nothing was selected before the first jump: Back stops here.
    QTest::keyClick(Left().TreeView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), machine);
    // From the hex view too.
    Hex().setFocus();
    QTest::keyClick(&Hex(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), lastSymbol);

    // The mouse's side buttons, over either pane.
    QTest::mouseClick(&Hex(), Qt::BackButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(Left().SelectedItem(), machine);
    QTest::mouseClick(Left().TreeView()->viewport(), Qt::ForwardButton, Qt::NoModifier,
                      QPoint(40, 40));
    EXPECT_EQ(Left().SelectedItem(), lastSymbol);

    // A new jump drops the way forward; a file opened anew forgets the old file's places.
    QTest::mouseClick(&Hex(), Qt::BackButton, Qt::NoModifier, QPoint(40, 40));
    ASSERT_TRUE(Left().GoTo(At({0, 2})));
    EXPECT_FALSE(Left().History().CanGoForward());
    EXPECT_TRUE(Left().History().CanGoBack());
    m_frame.OpenPath(kSampleObject);
    QApplication::processEvents();
    EXPECT_FALSE(Left().History().CanGoBack());
    EXPECT_FALSE(Left().GoBack());
}

} // namespace
