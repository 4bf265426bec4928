// "Show in structure" in the real window: the hex view's caret byte, reached with Ctrl+G, selects
// the node that holds it through Ctrl+T and through the context menu, as a jump that Alt+Left
// walks back.
#include "document/document_controller.h"
#include "hexview/hex_view_go_to_dialog.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"
#include "sample_window.h"
#include "structure/coff_structure.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

using namespace app;
using namespace panes;
using namespace structure;
using structure::CoffStructure;

namespace {

class ShowInStructureTest : public SampleWindowTest {
protected:
    hexview::CHexViewCtrl& Hex() { return Right().HexView(); }

    // Ctrl+G in the hex view, `typed` and Enter in the dialog.
    void GoToOffsetByKeys(const QString& typed) {
        bool seen = false;
        // The dialog runs a loop of its own; it is looked for until it is shown there, which on
        // a loaded machine may be a few turns of the loop after the key.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &m_frame, [&] {
            auto* dialog =
                qobject_cast<hexview::GoToOffsetDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            poll.stop();
            seen = true;
            QLineEdit* entry = dialog->findChild<QLineEdit*>();
            QTest::keyClicks(entry, typed);
            QTest::keyClick(entry, Qt::Key_Return);
        });
        poll.start(5);
        QTest::keyClick(&Hex(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(seen);
        // The offscreen platform leaves no window active once the dialog goes; a window manager
        // gives the activation back, and with it the focus to the hex view.
        if (!m_frame.isActiveWindow()) {
            m_frame.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&m_frame));
        }
        QApplication::processEvents();
        EXPECT_TRUE(Hex().hasFocus());
    }
};

TEST_F(ShowInStructureTest, CtrlTSelectsTheFieldOfTheCaretsByteAndBackReturns) {
    const auto& object = m_frame.Controller().Document().ObjectStructure();
    const coff::TablePositions& p = object.Positions();
    const NodeId machine = At({0, 0, 0});
    ASSERT_TRUE(Left().GoTo(machine));

    // A byte of the last symbol record's Value: the last row's Value field.
    const uint32_t offset = p.m_symbolTableOffset + 18 * (p.m_symbolCount - 1) + 9;
    Hex().setFocus();
    GoToOffsetByKeys(QString::number(offset, 16));
    ASSERT_EQ(Hex().Cursor().Caret().offset, offset);
    QTest::keyClick(&Hex(), Qt::Key_T, Qt::ControlModifier);
    const NodeId selected = Left().SelectedItem();
    const NodeId symbols = At({0, 3});
    EXPECT_EQ(Label(Source().Parent(Source().Parent(selected))), Label(symbols));
    EXPECT_EQ(Source().Parent(selected), Source().Child(symbols, Source().ChildCount(symbols) - 1));
    EXPECT_EQ(Label(selected).rfind("Value", 0), 0u) << Label(selected);
    // The field's bytes are framed, the caret's among them.
    EXPECT_EQ(Hex().Highlight()->first, p.m_symbolTableOffset + 18 * (p.m_symbolCount - 1) + 8);
    EXPECT_EQ(Hex().Highlight()->last(), p.m_symbolTableOffset + 18 * (p.m_symbolCount - 1) + 11);
    // The hex view keeps the focus, and Back returns to where the user was.
    EXPECT_TRUE(Hex().hasFocus());
    QTest::keyClick(&Hex(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Left().SelectedItem(), machine);
}

TEST_F(ShowInStructureTest, TheContextMenuShowsTheClickedByteInTheStructure) {
    Hex().setFocus();
    GoToOffsetByKeys(QStringLiteral("0x2"));
    ASSERT_EQ(Hex().Cursor().Caret().offset, 2u);
    QStringList shown;
    QTimer::singleShot(0, &m_frame, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                shown << action->text();
        }
        // From the bottom, where it is.
        for (int i = 0; i < 8 && (menu->activeAction() == nullptr ||
                                  menu->activeAction()->text() != "Show in structure");
             ++i)
            QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(&Hex(), Qt::Key_F10, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"Copy", "Paste", "Copy as C array",
                                  QStringLiteral("Go to offset\u2026"), "Show in structure"}));
    // Byte 2 is the file header's NumberOfSections.
    const NodeId selected = Left().SelectedItem();
    EXPECT_EQ(selected, At({0, 0, 1}));
    EXPECT_EQ(Label(selected).rfind("NumberOfSections", 0), 0u) << Label(selected);
    EXPECT_EQ(Right().ShowInStructureAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

} // namespace
