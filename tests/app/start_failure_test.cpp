// A pane that cannot be made ends start-up: the main window is not made, its splitter and the
// panes made so far are destroyed again, and no exception gets out.
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "support/run_command.h"

#include <QApplication>
#include <QSplitter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace app;
using namespace document;
using namespace panes;

namespace {

QWidget* Refuse(QWidget*, DocumentController&) {
    return nullptr;
}

QWidget* Throw(QWidget*, DocumentController&) {
    throw std::runtime_error("out of window handles");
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
        EXPECT_TRUE(frame.findChildren<QSplitter*>().isEmpty()) << c.name;
        EXPECT_TRUE(frame.findChildren<CFormLeft*>().isEmpty()) << c.name;
        EXPECT_EQ(frame.LeftPane(), nullptr) << c.name;
        EXPECT_EQ(frame.RightPane(), nullptr) << c.name;
        EXPECT_FALSE(frame.isVisible()) << c.name;
    }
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
