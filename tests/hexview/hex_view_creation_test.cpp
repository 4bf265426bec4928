// Making the control: created directly as a child of its parent with the style it was given, and
// at home in a dialog, where Escape and Enter still reach the dialog.
#include "test_hex_view.h"

#include "hexview/hex_host_view.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace hexview {

namespace {

std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

TEST(HexViewCreation, AChildOfItsParentWithTheStyleItWasGiven) {
    const struct {
        uint32_t style;
        bool multiLine;
    } cases[] = {{ES_MULTILINE, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto* parent = new QWidget;
        const QPointer<CHexViewCtrl> ctrl(new CHexViewCtrl(parent, c.style));
        EXPECT_EQ(ctrl->parentWidget(), parent);
        EXPECT_EQ(ctrl->Settings().multiLine, c.multiLine);
        EXPECT_EQ(ctrl->viewport()->cursor().shape(), Qt::IBeamCursor);
        parent->show();
        EXPECT_TRUE(ctrl->isVisible()) << "shown with its parent";
        delete parent;
        EXPECT_TRUE(ctrl.isNull()) << "owned by its parent";
    }
}

TEST(HexViewCreation, TheHostMakesItsControlAndKeepsItItsOwnSize) {
    CHexHostView host;
    host.resize(300, 200);
    host.show();
    HexViewWindow::Settle();
    CHexViewCtrl& ctrl = host.HexView();
    EXPECT_EQ(ctrl.parentWidget(), &host);
    EXPECT_TRUE(ctrl.Settings().multiLine);
    EXPECT_TRUE(ctrl.isVisible());
    EXPECT_EQ(ctrl.geometry(), QRect(0, 0, 300, 200));
    host.resize(420, 90);
    EXPECT_EQ(ctrl.geometry(), QRect(0, 0, 420, 90));
}

// A dialog whose hex view has the focus still answers Escape and Enter: the control keeps the
// caret keys and lets the rest go on to the dialog.
TEST(HexViewCreation, InADialogEscapeAndEnterReachTheDialog) {
    std::vector<uint8_t> data = Bytes(64);
    const struct {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Escape, QDialog::Rejected},
                 {Qt::Key_Return, QDialog::Accepted},
                 {Qt::Key_Enter, QDialog::Accepted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QDialog dialog;
        dialog.resize(330, 200);
        auto* ctrl = new CHexViewCtrl(&dialog, ES_MULTILINE);
        ctrl->setGeometry(10, 10, 300, 130);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(230, 160, 80, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        bool openAfterArrows = false;
        QRect caretAfterArrows;
        QRect caretAtStart;
        // A dialog that a key did not end is ended here, so that a failure cannot hang the run.
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(-3); });
        QTimer::singleShot(0, &dialog, [&] {
            ctrl->SetData({data.data(), uint32_t(data.size())});
            ctrl->setFocus(Qt::OtherFocusReason);
            HexViewWindow::Settle();
            caretAtStart = ctrl->Caret().Rect();
            // The control's own keys stay with it: the caret moves and the dialog stays open.
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Home,
                                      Qt::Key_PageDown, Qt::Key_Right})
                QTest::keyClick(ctrl, key);
            openAfterArrows = dialog.isVisible() && ctrl->hasFocus();
            caretAfterArrows = ctrl->Caret().Rect();
            QTest::keyClick(ctrl, c.key);
        });
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_TRUE(openAfterArrows);
        EXPECT_FALSE(caretAtStart.isEmpty());
        // Home, then Page Down (64 bytes fit in the view, so it runs to the end), then Right on
        // the last byte's low digit, which stays there.
        EXPECT_GT(caretAfterArrows.y(), caretAtStart.y());
    }
}

} // namespace

} // namespace hexview
