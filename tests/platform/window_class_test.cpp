// The window class registry, creation by class name, window destruction and dialogs made from a
// template.
#include "platform/dialog_template.h"
#include "platform/window_class.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Registers small creator functions under names starting with Test, makes widgets through those
// names and checks the resulting Qt state. The fixture remembers the names that were accepted and
// unregisters them after the test; the template dialog fixture builds on it and registers
// beforehand the two classes its templates name. Destroying a window detaches the widget at once
// but deletes it later, so the tests deliver the pending DeferredDelete events by hand, there
// being no event loop to do it, before they check that a QPointer has gone null.
void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Uses only the text and the parent. Geometry, control ID, cursor and visibility are left to
// CreateWindowByClass, so the tests that check them on the label check the caller's work.
QWidget* MakeLabel(const CREATESTRUCT& cs) {
    return new QLabel(cs.windowName, cs.parent);
}

// Stands for a class that is registered properly but whose creator yields no window.
QWidget* Refuse(const CREATESTRUCT&) {
    return nullptr;
}

// Registers the classes it is given and removes them again, so each test starts from names
// nobody else uses.
class WindowClasses : public ::testing::Test {
protected:
    // An atom of 0 means the class was refused. Such a name is not remembered, so TearDown cannot
    // remove a class registered under it by someone else.
    uint16_t Register(const WNDCLASS& windowClass) {
        const uint16_t atom = RegisterClass(windowClass);
        if (atom != 0)
            m_names.push_back(windowClass.name);
        return atom;
    }
    void TearDown() override {
        // A name can be listed twice: the first test registers TestLabel, unregisters it and
        // registers it again. The second UnregisterClass then finds nothing, and its false result
        // is ignored.
        for (const std::string& name : m_names)
            UnregisterClass(name);
    }

private:
    std::vector<std::string> m_names;
};

TEST_F(WindowClasses, NamesAreUniqueRegardlessOfCaseAndAtomsAreNeverReused) {
    const uint16_t atom = Register({"TestLabel", CS_DBLCLKS, Qt::IBeamCursor, &MakeLabel});
    ASSERT_NE(atom, 0);
    EXPECT_GE(atom, 0xC000);

    // These two must fail, so they bypass Register. The first differs from the registered name in
    // case alone, the second has an empty name.
    EXPECT_EQ(RegisterClass({"TESTLABEL", 0, Qt::ArrowCursor, nullptr}), 0);
    EXPECT_EQ(RegisterClass({"", 0, Qt::ArrowCursor, nullptr}), 0);

    WNDCLASS info;
    EXPECT_EQ(GetClassInfo("testlabel", &info), atom);
    EXPECT_EQ(info.name, "TestLabel");
    EXPECT_EQ(info.style, CS_DBLCLKS);
    EXPECT_EQ(info.cursor, Qt::IBeamCursor);
    EXPECT_EQ(info.create, &MakeLabel);

    ASSERT_TRUE(UnregisterClass("TestLabel"));
    EXPECT_EQ(GetClassInfo("TestLabel"), 0);
    EXPECT_FALSE(UnregisterClass("TestLabel"));
    const uint16_t again = Register({"TestLabel", 0, Qt::ArrowCursor, &MakeLabel});
    EXPECT_NE(again, 0);
    // A fresh atom keeps one saved from the removed class from naming its successor.
    EXPECT_NE(again, atom);
}

TEST_F(WindowClasses, CreationByNameSetsUpTheWindow) {
    Register({"TestLabel", 0, Qt::IBeamCursor, &MakeLabel});
    QWidget parent;

    QWidget* shown = CreateWindowByClass("testLABEL", &parent, WS_CHILD | WS_VISIBLE,
                                         QRect(5, 6, 70, 20), 41, QStringLiteral("hello"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentWidget(), &parent);
    EXPECT_EQ(shown->geometry(), QRect(5, 6, 70, 20));
    EXPECT_EQ(GetDlgCtrlID(shown), 41);
    EXPECT_EQ(static_cast<QLabel*>(shown)->text(), QStringLiteral("hello"));
    EXPECT_EQ(shown->cursor().shape(), Qt::IBeamCursor);
    // The parent is never shown, so isVisible() would be false for both children. isHidden() tells
    // them apart, because it reflects whether the child itself was shown.
    EXPECT_FALSE(shown->isHidden());

    QWidget* hidden = CreateWindowByClass("TestLabel", &parent, WS_CHILD, QRect(), 42);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());

    EXPECT_EQ(GetDlgItem(&parent, 41), shown);
    EXPECT_EQ(GetDlgItem(&parent, 42), hidden);
    EXPECT_EQ(GetDlgItem(&parent, 43), nullptr);
}

TEST_F(WindowClasses, CreationByNameIsRefused) {
    Register({"TestOwnerMade", 0, Qt::ArrowCursor, nullptr});
    Register({"TestRefusing", 0, Qt::ArrowCursor, &Refuse});
    QWidget parent;
    // Three separate failures: a name that was never registered, a class without a creator, and a
    // creator that returns null.
    for (const char* name : {"TestUnknown", "TestOwnerMade", "TestRefusing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CreateWindowByClass(name, &parent, WS_CHILD, QRect(0, 0, 10, 10), 1), nullptr);
    }
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

// Records the destruction messages; says so in its answer when it looks after its own object.
class DestroyRecorder : public QWidget {
public:
    DestroyRecorder(QWidget* parent, bool ownsItself)
        : QWidget(parent), m_bOwnsItself(ownsItself) {}
    std::vector<unsigned> messages;

protected:
    // The cast is valid only after the event type has been compared. The answer set for
    // WM_NCDESTROY is what makes DestroyWindow leave the object alive; other events go on to
    // QWidget.
    bool event(QEvent* event) override {
        if (event->type() == CWindowMessage::EventType()) {
            auto* message = static_cast<CWindowMessage*>(event);
            messages.push_back(message->Message());
            if (message->Message() == WM_NCDESTROY && m_bOwnsItself)
                message->SetResult(kNcDestroyObjectKept);
            return true;
        }
        return QWidget::event(event);
    }

private:
    bool m_bOwnsItself;
};

TEST(DestroyWindow, AWidgetGoesWithItsWindowUnlessItSaysItKeepsItsObject) {
    QWidget parent;
    QPointer<DestroyRecorder> plain = new DestroyRecorder(&parent, false);
    QPointer<DestroyRecorder> own = new DestroyRecorder(&parent, true);

    DestroyWindow(own);
    DestroyWindow(plain);
    // Both objects can still be read here, the plain one only because its deletion is deferred.
    EXPECT_EQ(own->messages, (std::vector<unsigned>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(plain->messages, (std::vector<unsigned>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(own->parentWidget(), nullptr);
    EXPECT_TRUE(own->isHidden());
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());

    RunDeferredDeletes();
    EXPECT_TRUE(plain.isNull());
    ASSERT_FALSE(own.isNull());
    // DestroyWindow has taken away the parent, so nothing else would delete this object.
    delete own;
}

class TemplateDialog : public WindowClasses {
protected:
    void SetUp() override {
        Register({"TestLabel", 0, Qt::ArrowCursor, &MakeLabel});
        Register({"TestRefusing", 0, Qt::ArrowCursor, &Refuse});
    }
};

const DLGITEMTEMPLATE kLabels[] = {
    {"TestLabel", "first", WS_VISIBLE, {10, 8, 40, 12}, 101},
    {"TestLabel", "second", 0, {10, 24, 40, 12}, 102},
};
const DLGTEMPLATE kLabelDialog{"Labels", {120, 60}, kLabels};

TEST_F(TemplateDialog, ControlsAreMadeByClassNameInDialogUnitsAndGoWhenItEnds) {
    CTemplateDialog dialog(kLabelDialog);
    ASSERT_TRUE(dialog.CreateIndirect());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Labels"));
    EXPECT_EQ(dialog.size(), dialog.MapDialogRect(QRect(0, 0, 120, 60)).size());

    // Dialog units: a quarter of the mean letter width, an eighth of the line height.
    const QFontMetrics metrics(dialog.font());
    const double unitX =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0 /
        4;
    const double unitY = metrics.height() / 8.0;
    // Position and size are each rounded on their own, to the nearest pixel: with a unit of 1.75
    // pixels, 10 units are 17.5 and become 18, and 40 units become 70.
    const auto px = [](int units, double unit) {
        return static_cast<int>(std::lround(units * unit));
    };
    auto* first = qobject_cast<QLabel*>(GetDlgItem(&dialog, 101));
    auto* second = qobject_cast<QLabel*>(GetDlgItem(&dialog, 102));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("first"));
    EXPECT_EQ(first->geometry(), QRect(px(10, unitX), px(8, unitY), px(40, unitX), px(12, unitY)));
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());

    QPointer<QLabel> gone = first;
    dialog.show();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The control must be out of reach as soon as accept() returns, even before its object is
    // deleted.
    EXPECT_EQ(GetDlgItem(&dialog, 101), nullptr);
    RunDeferredDeletes();
    EXPECT_TRUE(gone.isNull());

    // The same dialog object makes its window anew.
    ASSERT_TRUE(dialog.CreateIndirect());
    EXPECT_NE(GetDlgItem(&dialog, 101), nullptr);
    EXPECT_NE(GetDlgItem(&dialog, 102), nullptr);
}

TEST_F(TemplateDialog, AControlThatCannotBeMadeFailsTheWholeDialog) {
    static const DLGITEMTEMPLATE items[] = {
        {"TestLabel", "made", WS_VISIBLE, {0, 0, 40, 12}, 101},
        {"TestRefusing", nullptr, WS_VISIBLE, {0, 20, 40, 12}, 102},
    };
    // The first control is made before the second is refused, so the failure also has to take back
    // a finished label.
    CTemplateDialog dialog(DLGTEMPLATE{"Broken", {100, 50}, items});
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    RunDeferredDeletes();
}

} // namespace
