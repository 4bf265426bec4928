// A pane that cannot be made ends start-up: the main window is not made, its splitter and the
// panes made so far are destroyed again, and no exception gets out.
#include "app/main_frame.h"
#include "hexview/hex_view_ctrl.h"
#include "panes/form_left.h"
#include "platform/window_class.h"
#include "support/run_command.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QWidget* Refuse(QWidget*, CDocumentController&) {
    return nullptr;
}

QWidget* Throw(QWidget*, CDocumentController&) {
    throw CResourceException("out of window handles");
}

TEST(StartFailure, APaneThatCannotBeMadeFailsTheFrameAndTakesTheSplitterWithIt) {
    const CMainFrame::PaneClasses real = CMainFrame::DefaultPaneClasses();
    const struct {
        const char* name;
        CMainFrame::PaneClasses panes;
        const char* error;
    } cases[] = {
        {"tree pane refused", {Refuse, real.right}, "the tree pane could not be made: "},
        {"tree pane throws", {Throw, real.right}, "the tree pane could not be made: out of window"},
        {"hex pane refused", {real.left, Refuse}, "the hex pane could not be made: "},
        {"hex pane throws", {real.left, Throw}, "the hex pane could not be made: out of window"},
    };
    for (const auto& c : cases) {
        CMainFrame frame(c.panes);
        EXPECT_FALSE(frame.LoadFrame()) << c.name;
        EXPECT_EQ(frame.CreationError().rfind(c.error, 0), 0u)
            << c.name << ": " << frame.CreationError();
        EXPECT_TRUE(frame.findChildren<CSplitterWnd*>().isEmpty()) << c.name;
        EXPECT_TRUE(frame.findChildren<CFormLeft*>().isEmpty()) << c.name;
        EXPECT_EQ(frame.LeftPane(), nullptr) << c.name;
        EXPECT_EQ(frame.RightPane(), nullptr) << c.name;
        EXPECT_FALSE(frame.isVisible()) << c.name;
    }
}

TEST(StartFailure, HexPaneWhoseControlClassIsTakenFailsTheFrame) {
    // Another class under the control's name makes windows of its own, so the hex view's object
    // cannot get its window from it: the real pane's creation fails.
    UnregisterClass(CHexViewCtrl::kClassName);
    ASSERT_NE(RegisterClass({CHexViewCtrl::kClassName, 0, Qt::ArrowCursor,
                             [](const CREATESTRUCT& cs) { return new QWidget(cs.parent); }}),
              0);
    {
        CMainFrame frame;
        EXPECT_FALSE(frame.LoadFrame());
        EXPECT_EQ(frame.CreationError(), "the hex pane could not be made: the hex view's window "
                                         "could not be made");
        EXPECT_TRUE(frame.findChildren<CSplitterWnd*>().isEmpty());
    }
    UnregisterClass(CHexViewCtrl::kClassName);
    CMainFrame frame;
    EXPECT_TRUE(frame.LoadFrame()) << "the control's own class comes back";
}

TEST(StartFailure, TheProgramSaysWhyAndExitsWithAFailingStatus) {
    // Its stderr, read as the output (Qt may add warnings of its own).
    const testing_process::CommandOutput result = testing_process::RunCommand(
        "{ " + std::string(TARNWICK_START_FAILURE_PROBE) + " 2>&1 >/dev/null; }");
    EXPECT_EQ(result.status, 5) << "the status documented for a window that cannot be made";
    EXPECT_THAT(result.out, testing::HasSubstr("tarnwick: cannot start: the hex pane could not be "
                                               "made: the hex view's window could not be made\n"));
}

} // namespace
