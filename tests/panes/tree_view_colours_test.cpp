// The tree's light grey background is the program's own, so what is drawn on it must stay
// readable under a dark palette too: the labels (at least 4.5:1), the lines and the expand
// indicators (at least 3:1). Measured on the painted pixels.
#include "panes/test_tree_source.h"
#include "panes/tree_view.h"
#include "support/contrast_ratio.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace panes;
using namespace structure;

namespace {

class TreeViewColours : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void TearDown() override { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST_F(TreeViewColours, LabelsLinesAndIndicatorsStandOutOnTheFixedBackgroundUnderADarkPalette) {
    CTreeCtrlView view;
    view.resize(300, 200);
    view.SetBkColor(0xC0C0C0);
    const TestTreeSource source({{kRootNode, "COFF"},
                                 {1, "FileHeader"},
                                 {2, "Machine 0x8664"},
                                 {1, "Sections"},
                                 {4, "Section 1"}});
    view.Model().SetSource(&source);
    view.expand(view.Model().IndexFromItem(1));
    view.expand(view.Model().IndexFromItem(2));
    view.show();
    const QImage image = view.viewport()->grab().toImage();
    const QColor grey(0xC0, 0xC0, 0xC0);
    ASSERT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), grey) << "the background";

    QAbstractItemModel* model = view.model();
    const QModelIndex fileHeader = model->index(0, 0, model->index(0, 0));
    const QModelIndex machine = model->index(0, 0, fileHeader);
    const QModelIndex sections = model->index(1, 0, model->index(0, 0));
    for (const QModelIndex& index : {fileHeader, machine}) {
        SCOPED_TRACE(model->data(index).toString().toStdString());
        const QRect label = view.visualRect(index);
        EXPECT_GE(StrongestContrast(image, label, grey), 4.5) << "label";
        // The lines left of the label, in the item's own indentation column.
        const QRect branches(label.left() - view.indentation(), label.top(), view.indentation(),
                             label.height());
        EXPECT_GE(StrongestContrast(image, branches, grey), 3.0) << "lines";
    }
    // "Sections" is collapsed: its column holds the indicator to expand it.
    const QRect sectionsRow = view.visualRect(sections);
    const QRect indicator(sectionsRow.left() - view.indentation() + 2, sectionsRow.top() + 2,
                          view.indentation() - 4, sectionsRow.height() - 4);
    EXPECT_GE(StrongestContrast(image, indicator, grey), 3.0) << "expand indicator";
    view.Model().SetSource(nullptr);
}

TEST_F(TreeViewColours, WhatTheProgramDoesNotColourFollowsThePalette) {
    CTreeCtrlView view;
    view.SetBkColor(0xC0C0C0);
    EXPECT_EQ(view.palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
    EXPECT_EQ(view.verticalScrollBar()->palette().color(QPalette::Button),
              DarkPalette().color(QPalette::Button));
    EXPECT_EQ(view.viewport()->palette().color(QPalette::Highlight),
              DarkPalette().color(QPalette::Highlight));
}

} // namespace
