// The find bar in the real window: Ctrl+F from either pane opens it, typing selects the first
// match from the selected node (nodes never expanded included) and frames its bytes, Enter and F3
// go on, with Shift back, Esc closes it and stops a search, and "not found" is said in a label a
// screen reader hears. The matches expected are every label holding the text, in the order the
// dump walks the tree.
#include "panes/find_bar.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"
#include "sample_window.h"
#include "structure/depth_first_walk.h"
#include "support/accessibility_on.h"
#include "support/coff_builder.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace app;
using namespace panes;
using namespace structure;

namespace {

std::vector<QAccessible::Event>* g_statusEvents = nullptr;
QObject* g_status = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    if (g_statusEvents != nullptr && event->object() == g_status)
        g_statusEvents->push_back(event->type());
}

class FindBarTest : public SampleWindowTest {
protected:
    void SetUp() override {
        SwitchAccessibilityOn();
        m_previousHandler = QAccessible::installUpdateHandler(RecordEvent);
        ShowSample();
        ASSERT_FALSE(HasFatalFailure());
        g_status = Bar().StatusLabel();
        g_statusEvents = &m_statusEvents;
    }
    void TearDown() override {
        g_statusEvents = nullptr;
        g_status = nullptr;
        QAccessible::installUpdateHandler(m_previousHandler);
        m_frame.close();
    }

    QWidget& Hex() { return Right().HexView(); }
    FindBar& Bar() { return *Left().FindBarWidget(); }
    QLineEdit& Edit() { return *Bar().TextEdit(); }
    NodeId Selected() { return Left().SelectedItem(); }
    bool Expanded(NodeId item) { return Left().TreeView()->isExpanded(IndexOf(item)); }
    void WaitForSearch() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Left().IsFindRunning(); }, 5000));
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&Edit(), key, modifiers);
        WaitForSearch();
    }
    // Every node whose label holds `text` (ASCII letters without case), in display order.
    std::vector<NodeId> Matches(std::string text) {
        const auto lower = [](std::string s) {
            for (char& c : s)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
            return s;
        };
        text = lower(text);
        std::vector<NodeId> matches;
        LabelBuffer label;
        structure::WalkDepthFirst<16>(Source(), [&](NodeId item, size_t) {
            if (lower(std::string(Source().FormatLabel(item, label))).find(text) !=
                std::string::npos)
                matches.push_back(item);
            return true;
        });
        return matches;
    }

    std::vector<QAccessible::Event> m_statusEvents;
    QAccessible::UpdateHandler m_previousHandler = nullptr;
};

TEST_F(FindBarTest, CtrlFFromEitherPaneOpensItAndEscGivesTheFocusBack) {
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_EQ(Bar().accessibleName(), "Find");
    EXPECT_EQ(Edit().accessibleName(), "Find text");
    const int treeHeight = Left().TreeView()->height();

    Left().TreeView()->setFocus();
    QTest::keyClick(Left().TreeView(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar().isVisible());
    EXPECT_TRUE(Edit().hasFocus());
    // The bar sits under the tree, which gives up the room.
    EXPECT_EQ(Left().TreeView()->height(), treeHeight - Bar().height());
    EXPECT_EQ(Bar().y(), Left().TreeView()->height());

    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Bar().isVisible());
    EXPECT_TRUE(Left().TreeView()->hasFocus());
    EXPECT_EQ(Left().TreeView()->height(), treeHeight);

    Hex().setFocus();
    QTest::keyClick(&Hex(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(Edit().hasFocus());
}

TEST_F(FindBarTest, TypingEnterF3AndShiftWalkTheMatchesInDisplayOrder) {
    // Relocations of ".text" first, deep in nodes never expanded, then symbols.
    const std::vector<NodeId> count = Matches("count");
    ASSERT_GE(count.size(), 3u);
    const NodeId symbols = Source().Child(Source().Child(kRootNode, 0), 3);
    ASSERT_FALSE(Expanded(symbols));

    QTest::keyClick(Left().TreeView(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Edit(), "CoUnT");
    WaitForSearch();
    ASSERT_EQ(Selected(), count[0]);
    EXPECT_TRUE(Expanded(Source().Parent(count[0])));
    // Its bytes are framed.
    const auto range = Source().RangeForItem(count[0]);
    ASSERT_TRUE(range.has_value());
    const auto highlight = static_cast<CFormRight*>(m_frame.RightPane())->HexView().Highlight();
    ASSERT_TRUE(highlight.has_value());
    EXPECT_EQ(highlight->first, range->first);
    EXPECT_EQ(highlight->last(), range->first + range->count - 1);
    EXPECT_TRUE(Edit().hasFocus());

    Key(Qt::Key_Return);
    EXPECT_EQ(Selected(), count[1]);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), count[0]);
    Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), count.back()) << "back past the first wraps to the last";
    Key(Qt::Key_F3);
    EXPECT_EQ(Selected(), count[0]) << "on past the last wraps to the first";
    Key(Qt::Key_Enter);
    EXPECT_EQ(Selected(), count[1]);
    // A changed text keeps the selected node while it still matches.
    QTest::keyClicks(&Edit(), "\b\b");
    WaitForSearch();
    EXPECT_EQ(Selected(), count[1]);
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty());

    // Each match was a jump: Back walks them.
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    QTest::keyClick(Left().TreeView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Selected(), count[0]);
}

TEST_F(FindBarTest, NotFoundIsSaidAndHeard) {
    QTest::keyClick(&Hex(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Edit(), "main");
    WaitForSearch();
    const NodeId found = Selected();
    ASSERT_NE(found, kNoItem);
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty());
    m_statusEvents.clear();

    QTest::keyClicks(&Edit(), "-nowhere");
    WaitForSearch();
    EXPECT_EQ(Bar().StatusLabel()->text(), "not found");
    EXPECT_EQ(Bar().StatusLabel()->accessibleName(), "not found");
    EXPECT_NE(std::find(m_statusEvents.begin(), m_statusEvents.end(), QAccessible::NameChanged),
              m_statusEvents.end());
    EXPECT_EQ(Selected(), found) << "nothing found leaves the selection";
    EXPECT_FALSE(Bar().ProgressBar()->isVisible());

    Edit().selectAll();
    QTest::keyClicks(&Edit(), "count_chars");
    WaitForSearch();
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty());
    EXPECT_EQ(Selected(), Matches("count_chars")[0]);
}

// Keys typed before the window gets back to its event loop: the search that runs is the latest
// text's, and Esc stops one that has not ended.
TEST_F(FindBarTest, NewerTextRestartsAndEscStops) {
    QTest::keyClick(Left().TreeView(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Edit(), "zzz");
    Edit().selectAll();
    QTest::keyClicks(&Edit(), "greeting");
    WaitForSearch();
    EXPECT_EQ(Selected(), Matches("greeting")[0]);
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty());

    const NodeId before = Selected();
    Edit().selectAll();
    QTest::keyClicks(&Edit(), "puts");
    ASSERT_TRUE(Left().IsFindRunning());
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Left().IsFindRunning());
    QApplication::processEvents();
    EXPECT_EQ(Selected(), before);
}

// A search long enough to take many turns of the event loop: it shows its progress, a newer text
// typed while it runs replaces it, and Esc stops it without a word.
TEST_F(FindBarTest, LongSearchShowsProgressRestartsAndStops) {
    testing_coff::CoffBuilder builder;
    builder.sections = {{".text", 0, 0, {0xC3}, {}, 0x60000020}};
    for (int i = 0; i < 100000; ++i)
        builder.symbols.push_back({"sym" + std::to_string(i), 0, 1, 0x20, 2, {}});
    const testing_coff::Bytes bytes = builder.Build();
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
              static_cast<qint64>(bytes.size()));
    file.close();
    m_frame.OpenPath(file.fileName().toStdString());
    QApplication::processEvents();

    QTest::keyClick(Left().TreeView(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Edit(), "nowhere");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Bar().ProgressBar()->isVisible(); }, 5000));
    ASSERT_TRUE(Left().IsFindRunning());
    const int early = Bar().ProgressBar()->value();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Left().IsFindRunning() || Bar().ProgressBar()->value() > early; }, 5000));

    // Typed while it runs: the search starts again for the new text, from the same node.
    Edit().selectAll();
    QTest::keyClicks(&Edit(), "SYM99998");
    WaitForSearch();
    EXPECT_EQ(Selected(), Matches("sym99998")[0]);
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty());
    EXPECT_FALSE(Bar().ProgressBar()->isVisible());

    Edit().selectAll();
    QTest::keyClicks(&Edit(), "nowhere");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Bar().ProgressBar()->isVisible(); }, 5000));
    QTest::keyClick(&Edit(), Qt::Key_Escape);
    EXPECT_FALSE(Left().IsFindRunning());
    EXPECT_FALSE(Bar().isVisible());
    QTest::qWait(50);
    EXPECT_TRUE(Bar().StatusLabel()->text().isEmpty()) << "a stopped search says nothing";
}

} // namespace
