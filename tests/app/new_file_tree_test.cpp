// A file opened after another starts its tree at the first row, wherever the last one was left.
#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/tree_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace app;
using namespace panes;
using namespace structure;

namespace {

const std::string kLibraries = "/usr/x86_64-w64-mingw32/lib/";

TEST(NewFileTree, StartsAtTheFirstRowAfterEndInTheLastFile) {
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.resize(1100, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto& left = *static_cast<CFormLeft*>(frame.LeftPane());
    panes::CTreeCtrlView& view = *left.TreeView();
    const auto topRowLabel = [&] {
        return view.indexAt(QPoint(view.viewport()->width() / 2, 1))
            .data()
            .toString()
            .toStdString();
    };

    for (const char* name : {"libkernel32.a", "libuser32.a", "libkernel32.a"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(frame.OpenPath(kLibraries + name).accepted);
        QApplication::processEvents();
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);
        EXPECT_EQ(topRowLabel(), "Archive");

        // End, as the user presses it, takes the view to the last member.
        view.setFocus();
        view.SelectItem(left.Source()->Child(kRootNode, 0));
        QTest::keyClick(&view, Qt::Key_End);
        QApplication::processEvents();
        ASSERT_GT(view.verticalScrollBar()->value(), 0);
        ASSERT_NE(topRowLabel(), "Archive");
    }
    frame.close();
}

} // namespace
