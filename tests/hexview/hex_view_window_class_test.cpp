// Window classes and the two creation modes: registration by the first control, a control that a
// dialog template makes by class name and that goes with its dialog, and a control whose owner
// gives it its window and keeps it.
#include "test_hex_view.h"

#include "platform/caret.h"
#include "platform/dialog_template.h"
#include "platform/standard_controls.h"
#include "platform/window_class.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

constexpr int kHexId = 300;
const DLGITEMTEMPLATE kHexItems[] = {
    {CHexViewCtrl::kSelfCreatingClassName,
     nullptr,
     WS_VISIBLE | ES_MULTILINE,
     {7, 7, 200, 80},
     kHexId},
};
const DLGTEMPLATE kHexDialog{"Bytes", {214, 120}, kHexItems};

std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    return bytes;
}

TEST(HexViewWindowClass, TheFirstConstructionRegistersBothClassesOnce) {
    // Other tests of this run have made controls already: start over as a fresh process would.
    UnregisterClass(CHexViewCtrl::kClassName);
    UnregisterClass(CHexViewCtrl::kSelfCreatingClassName);

    CTemplateDialog early(kHexDialog);
    EXPECT_FALSE(early.CreateIndirect());
    EXPECT_EQ(GetDlgItem(&early, kHexId), nullptr);

    CHexViewCtrl first;
    WNDCLASS member;
    WNDCLASS self;
    const uint16_t memberAtom = GetClassInfo(CHexViewCtrl::kClassName, &member);
    const uint16_t selfAtom = GetClassInfo(CHexViewCtrl::kSelfCreatingClassName, &self);
    ASSERT_NE(memberAtom, 0);
    ASSERT_NE(selfAtom, 0);
    for (const WNDCLASS* info : {&member, &self}) {
        EXPECT_EQ(info->style, 11u); // redraw on both resizes, double clicks
        EXPECT_EQ(info->cursor, Qt::IBeamCursor);
    }
    // Only the self-creating class makes objects; a window of the other needs one already made.
    EXPECT_EQ(member.create, nullptr);
    EXPECT_NE(self.create, nullptr);
    EXPECT_EQ(CreateWindowByClass(CHexViewCtrl::kClassName, &early, WS_CHILD, QRect(), 1), nullptr);

    CHexViewCtrl second;
    EXPECT_EQ(GetClassInfo(CHexViewCtrl::kClassName), memberAtom);
    EXPECT_EQ(GetClassInfo(CHexViewCtrl::kSelfCreatingClassName), selfAtom);

    // A construction registers what is missing and leaves what is there.
    UnregisterClass(CHexViewCtrl::kSelfCreatingClassName);
    CHexViewCtrl third;
    EXPECT_EQ(GetClassInfo(CHexViewCtrl::kClassName), memberAtom);
    EXPECT_NE(GetClassInfo(CHexViewCtrl::kSelfCreatingClassName), 0);

    EXPECT_TRUE(early.CreateIndirect());
    EXPECT_NE(GetDlgItem(&early, kHexId), nullptr);
    early.done(QDialog::Rejected);
    RunDeferredDeletes();
}

TEST(HexViewSelfDeleting, TheObjectIsGoneAfterItsModalDialogCloses) {
    const CHexViewCtrl registrar;
    std::vector<uint8_t> data = Bytes(64);
    CTemplateDialog dialog(kHexDialog);

    QPointer<CHexViewCtrl> made;
    QRect geometry;
    QRect expected;
    QTimer::singleShot(0, &dialog, [&] {
        made = qobject_cast<CHexViewCtrl*>(GetDlgItem(&dialog, kHexId));
        expected = dialog.MapDialogRect(QRect(7, 7, 200, 80));
        if (made != nullptr) {
            geometry = made->geometry();
            made->SetData(data.data(), uint32_t(data.size()), true);
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(geometry, expected);
    RunDeferredDeletes();
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(GetDlgItem(&dialog, kHexId), nullptr);
}

TEST(HexViewSelfDeleting, TheTemplatesControlWorksLikeOneItsOwnerMadeButOnlyTheOwnersOutlivesIt) {
    std::vector<uint8_t> data = Bytes(200);
    CTemplateDialog dialog(kHexDialog);
    TestHexView owned(nullptr, 0); // declared after the dialog, so it is destroyed first
    ASSERT_TRUE(dialog.CreateIndirect());
    QPointer<CHexViewCtrl> made = qobject_cast<CHexViewCtrl*>(GetDlgItem(&dialog, kHexId));
    ASSERT_FALSE(made.isNull());
    ASSERT_TRUE(owned.Create(QString(), WS_VISIBLE | ES_MULTILINE,
                             made->geometry().translated(0, made->height() + 2), &dialog, 301));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    made->clearFocus(); // focus colours and the caret would tell the two apart
    for (CHexViewCtrl* ctrl : {made.data(), static_cast<CHexViewCtrl*>(&owned)}) {
        ctrl->SetShowAddress(true, false);
        ctrl->SetShowText(true, false);
        ctrl->SetBytesPerRow(8, false, false);
        ctrl->SetData(data.data(), uint32_t(data.size()), false);
        ctrl->SetHighlight(20, 41, true, true);
    }
    HexViewWindow::Settle();
    EXPECT_TRUE(made->IsMultiLine());
    EXPECT_EQ(made->GetTopLine(), owned.GetTopLine());
    EXPECT_EQ(made->grab().toImage(), owned.grab().toImage());

    dialog.done(QDialog::Accepted);
    RunDeferredDeletes();
    EXPECT_TRUE(made.isNull());
    // The owner's object lives on without a window, its settings and data intact.
    EXPECT_EQ(owned.parentWidget(), nullptr);
    EXPECT_TRUE(owned.isHidden());
    EXPECT_EQ(owned.GetDataSize(), 200u);
    EXPECT_EQ(owned.GetHighlightStart(), 20u);
}

// A dialog whose hex view has the focus still answers Escape and Enter: the control keeps the
// caret keys and lets the rest go on to the dialog.
TEST(HexViewSelfDeleting, InADialogEscapeAndEnterReachTheDialog) {
    RegisterStandardControls();
    const CHexViewCtrl registrar;
    static const DLGITEMTEMPLATE kItems[] = {
        {CHexViewCtrl::kSelfCreatingClassName,
         nullptr,
         WS_VISIBLE | ES_MULTILINE,
         {7, 7, 200, 80},
         kHexId},
        {"Button", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, {157, 96, 50, 14}, IDOK},
    };
    const DLGTEMPLATE dialogTemplate{"Bytes", {214, 120}, kItems};
    std::vector<uint8_t> data = Bytes(64);

    const struct {
        Qt::Key key;
        int result;
    } cases[] = {{Qt::Key_Escape, QDialog::Rejected},
                 {Qt::Key_Return, QDialog::Accepted},
                 {Qt::Key_Enter, QDialog::Accepted}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CTemplateDialog dialog(dialogTemplate);
        bool openAfterArrows = false;
        QRect caretAfterArrows;
        QRect caretAtStart;
        // A dialog that a key did not end is ended here, so that a failure cannot hang the run.
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(-3); });
        QTimer::singleShot(0, &dialog, [&] {
            auto* ctrl = qobject_cast<CHexViewCtrl*>(GetDlgItem(&dialog, kHexId));
            if (ctrl == nullptr)
                return dialog.done(-2);
            ctrl->SetData(data.data(), uint32_t(data.size()), true);
            ctrl->setFocus(Qt::OtherFocusReason);
            HexViewWindow::Settle();
            caretAtStart = CCaret::Instance().Rect();
            // The control's own keys stay with it: the caret moves and the dialog stays open.
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_End, Qt::Key_Home,
                                      Qt::Key_PageDown, Qt::Key_Right})
                QTest::keyClick(ctrl, key);
            openAfterArrows = dialog.isVisible() && ctrl->hasFocus();
            caretAfterArrows = CCaret::Instance().Rect();
            QTest::keyClick(ctrl, c.key);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(openAfterArrows);
        EXPECT_FALSE(caretAtStart.isEmpty());
        // Home, then Page Down (64 bytes fit in the view, so it runs to the end), then Right on
        // the last byte's low digit, which stays there.
        EXPECT_GT(caretAfterArrows.y(), caretAtStart.y());
        RunDeferredDeletes();
    }
}

TEST(HexViewSelfDeleting, AWindowOfItsOwnGoesWhenTheUserClosesIt) {
    const CHexViewCtrl registrar;
    QPointer<QWidget> top =
        CreateWindowByClass(CHexViewCtrl::kSelfCreatingClassName, nullptr,
                            WS_VISIBLE | ES_MULTILINE, QRect(40, 40, 300, 200), 0);
    ASSERT_FALSE(top.isNull());
    EXPECT_TRUE(top->isWindow());
    EXPECT_TRUE(top->isVisible());
    top->close();
    RunDeferredDeletes();
    EXPECT_TRUE(top.isNull());
}

TEST(HexViewMemberMode, CreateGivesTheObjectItsWindowAndDestroyingItKeepsTheObject) {
    QWidget parent;
    TestHexView ctrl(nullptr, 0);
    constexpr uint32_t kStyle = WS_VISIBLE | ES_MULTILINE;
    const QRect rect(10, 20, 300, 150);

    struct Refusal {
        const char* className;
        QWidget* parent;
    };
    const Refusal refusals[] = {
        {CHexViewCtrl::kSelfCreatingClassName, &parent}, // makes objects of its own
        {"NoSuchClass", &parent},
        {nullptr, &parent},
        {CHexViewCtrl::kClassName, nullptr}, // a child window needs a parent
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.className != nullptr ? r.className : "(null)");
        EXPECT_FALSE(ctrl.Create(r.className, QString(), kStyle, rect, r.parent, 256));
        EXPECT_EQ(ctrl.parentWidget(), nullptr);
        EXPECT_FALSE(ctrl.IsMultiLine());
    }

    ASSERT_TRUE(ctrl.Create(QString(), kStyle, rect, &parent, 256));
    EXPECT_EQ(ctrl.GetStyle(), 0x50000004u); // WS_CHILD added
    EXPECT_TRUE(ctrl.IsMultiLine());
    EXPECT_EQ(ctrl.parentWidget(), &parent);
    EXPECT_EQ(ctrl.geometry(), rect);
    EXPECT_EQ(GetDlgItem(&parent, 256), &ctrl);
    EXPECT_EQ(ctrl.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_FALSE(ctrl.isHidden());

    // Deleting this object on its window's destruction would free a stack object here.
    DestroyWindow(&ctrl);
    RunDeferredDeletes();
    EXPECT_EQ(ctrl.parentWidget(), nullptr);
    EXPECT_EQ(GetDlgItem(&parent, 256), nullptr);

    EXPECT_TRUE(ctrl.Create(CHexViewCtrl::kClassName, QString(), kStyle, rect, &parent, 257));
    EXPECT_EQ(GetDlgItem(&parent, 257), &ctrl);
}

} // namespace
