// The main window as the window tests of jumps, finds and references use it: shown, the x64 sample
// open, and the tree reached by rows.
#pragma once

#include "app/main_frame.h"
#include "panes/form_left.h"
#include "panes/form_right.h"
#include "panes/tree_view.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

inline const std::string kSampleObject = std::string(TARNWICK_TEST_DATA) + "/clang-x64.obj";

class SampleWindowTest : public ::testing::Test {
protected:
    // Shows the window and opens the sample in it, as the command line does.
    void ShowSample() {
        ASSERT_TRUE(m_frame.LoadFrame());
        m_frame.resize(1100, 700);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        m_frame.OpenPath(kSampleObject);
        QApplication::processEvents();
    }
    void SetUp() override { ShowSample(); }
    void TearDown() override { m_frame.close(); }

    panes::CFormLeft& Left() { return *static_cast<panes::CFormLeft*>(m_frame.LeftPane()); }
    panes::CFormRight& Right() { return *static_cast<panes::CFormRight*>(m_frame.RightPane()); }
    // The tree the pane shows, read through its node source as the dump reads one.
    const structure::NodeSource& Source() { return *Left().Source(); }
    std::string Label(structure::NodeId item) {
        structure::LabelBuffer label;
        return std::string(Source().FormatLabel(item, label));
    }
    // The node reached from the root by rows.
    structure::NodeId At(std::initializer_list<uint32_t> rows) {
        structure::NodeId item = structure::kRootNode;
        for (const uint32_t row : rows)
            item = Source().Child(item, row);
        return item;
    }
    QModelIndex IndexOf(structure::NodeId item) {
        return Left().TreeView()->Model().IndexFromItem(item);
    }

    app::CMainFrame m_frame;
};
