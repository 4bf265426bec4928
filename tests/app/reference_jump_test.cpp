// Following a reference in the real window: a right-click on a row, the menu key and Shift+F10
// open the row's context menu with "Go to" naming the target; Return follows it at once; each jump
// is walked back with Alt+Left. A row whose value leads nowhere offers nothing.
#include "panes/form_left.h"
#include "panes/tree_view.h"
#include "sample_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace app;
using namespace panes;
using namespace structure;

namespace {

class ReferenceJumpTest : public SampleWindowTest {
protected:
    void SetUp() override {
        ShowSample();
        ASSERT_FALSE(HasFatalFailure());
        // llvm-readobj: the first relocation of ".text" names symbol 17, "greeting".
        m_relocation = At({0, 2, 0, 6, 0});
        m_symbol = At({0, 3, 17});
        ASSERT_EQ(Label(m_symbol), "[0x11]greeting");
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_frame.close();
    }

    panes::CTreeCtrlView& View() { return *Left().TreeView(); }
    // Selects `item` as a click would, without a jump.
    void Select(NodeId item) {
        View().SelectItem(item);
        ASSERT_EQ(Left().SelectedItem(), item);
    }
    // A right-click on the row of `item`, through the window as the platform delivers it.
    void RightClick(NodeId item) {
        const QRect row = View().visualRect(IndexOf(item));
        ASSERT_FALSE(row.isEmpty());
        const QPoint at = View().viewport()->mapTo(&m_frame, row.center());
        QTest::mouseClick(m_frame.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    }
    // The context menu's "Go to" items' texts.
    QStringList MenuTexts() {
        QStringList texts;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* action : menu->actions())
                texts << action->text();
        return texts;
    }
    void BackWithAltLeft() { QTest::keyClick(&View(), Qt::Key_Left, Qt::AltModifier); }

    NodeId m_relocation = kNoItem;
    NodeId m_symbol = kNoItem;
};

TEST_F(ReferenceJumpTest, RightClickOffersGoToAndTheMouseChoosesIt) {
    Select(m_relocation);
    View().setFocus();
    EXPECT_FALSE(View().isExpanded(IndexOf(At({0, 3}))));
    RightClick(m_relocation);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu";
    EXPECT_EQ(MenuTexts(), QStringList{"Go to symbol [0x11] greeting"});
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      menu->actionGeometry(menu->actions().front()).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Left().SelectedItem(), m_symbol);
    // Its ancestors opened, not the symbol itself.
    EXPECT_TRUE(View().isExpanded(IndexOf(At({0, 3}))));
    EXPECT_FALSE(View().isExpanded(IndexOf(m_symbol)));
    BackWithAltLeft();
    EXPECT_EQ(Left().SelectedItem(), m_relocation);
}

TEST_F(ReferenceJumpTest, ARightClickOnAnotherRowOffersThatRowsTarget) {
    // The relocation's SymbolTableIndex field, right-clicked while the relocation is current.
    Select(m_relocation);
    View().expand(IndexOf(m_relocation));
    const NodeId field = At({0, 2, 0, 6, 0, 1});
    RightClick(field);
    EXPECT_EQ(Left().SelectedItem(), field);
    EXPECT_EQ(MenuTexts(), QStringList{"Go to symbol [0x11] greeting"});
    // Esc closes it and nothing moves.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Left().SelectedItem(), field);
    EXPECT_FALSE(Left().History().CanGoBack());
}

TEST_F(ReferenceJumpTest, ShiftF10AndTheMenuKeyOpenTheCurrentRowsMenu) {
    for (const bool menuKey : {false, true}) {
        SCOPED_TRACE(menuKey ? "menu key" : "Shift+F10");
        Select(m_relocation);
        View().setFocus();
        if (menuKey) {
            // The platform turns the menu key into a context-menu request from the keyboard.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(&View(), &request);
        } else {
            QTest::keyClick(&View(), Qt::Key_F10, Qt::ShiftModifier);
        }
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "no menu";
        EXPECT_EQ(MenuTexts(), QStringList{"Go to symbol [0x11] greeting"});
        // It opens below the row.
        const QRect row = View().visualRect(IndexOf(m_relocation));
        EXPECT_NEAR(menu->pos().y(), View().viewport()->mapToGlobal(row.bottomLeft()).y(), 2);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(Left().SelectedItem(), m_symbol);
        BackWithAltLeft();
        EXPECT_EQ(Left().SelectedItem(), m_relocation);
    }
}

TEST_F(ReferenceJumpTest, ReturnFollowsAndAltLeftAndAltRightWalkTheJumps) {
    Select(m_relocation);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_EQ(Left().SelectedItem(), m_symbol);
    // The symbol's SectionNumber leads to its section: Enter on the keypad too.
    View().expand(IndexOf(m_symbol));
    const NodeId sectionNumber = At({0, 3, 17, 1});
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Down);
    ASSERT_EQ(Left().SelectedItem(), sectionNumber);
    QTest::keyClick(&View(), Qt::Key_Enter, Qt::KeypadModifier);
    const NodeId section = Left().SelectedItem();
    EXPECT_EQ(Source().Parent(section), At({0, 2}));
    EXPECT_EQ(Label(section), "[0x4] \".rdata\"") << "llvm-readobj: section 5";

    BackWithAltLeft();
    EXPECT_EQ(Left().SelectedItem(), sectionNumber);
    BackWithAltLeft();
    EXPECT_EQ(Left().SelectedItem(), m_relocation);
    // Forward returns to where Back left from.
    QTest::keyClick(&View(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), sectionNumber);
    QTest::keyClick(&View(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), section);
}

TEST_F(ReferenceJumpTest, ARowThatLeadsNowhereOffersNothing) {
    const NodeId machine = At({0, 0, 0});
    Select(machine);
    View().setFocus();
    RightClick(machine);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(&View(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_EQ(Left().SelectedItem(), machine);
    EXPECT_FALSE(Left().History().CanGoBack());
}

} // namespace
