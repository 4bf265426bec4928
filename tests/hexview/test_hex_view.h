// Test access to the hex view: the control with its handlers opened up, what a user sees of its
// selection and colours, and a window that hosts it beside a second focusable widget, so that
// focus can come and go.
#pragma once

#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_ctrl.h"
#include "hexview/hex_view_pointer_controller.h"
#include "hexview/hex_view_scroll_controller.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPalette>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace hexview {

class TestHexView : public CHexViewCtrl {
public:
    using CHexViewCtrl::CHexViewCtrl;

    // The edit commands and the menu as the clipboard controller runs them.
    void OnEditCopy() { Clipboard().Copy(); }
    void OnEditPaste() { Clipboard().Paste(); }
    void OnEditSelectAll() { Clipboard().SelectAll(); }
    // The controller whose slots the menu's actions run.
    HexClipboardController& Commands() { return Clipboard(); }
    // The menu asked for from the keyboard.
    void OpenContextMenuFromKeyboard() { Clipboard().ContextMenu(std::nullopt); }
    bool HasCapture() { return Pointer().HasCapture(); }

    // Called with the context menu before it is shown, when set.
    std::function<void(QMenu*)> onPrepareContextMenu;

protected:
    void PrepareContextMenu(QMenu* menu) override {
        CHexViewCtrl::PrepareContextMenu(menu);
        if (onPrepareContextMenu)
            onPrepareContextMenu(menu);
    }
};

// The selection's ends as the control reports them.
struct SelectionEnds {
    uint32_t start = kHexUnset;
    uint32_t end = kHexUnset;
    bool operator==(const SelectionEnds&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SelectionEnds& ends) {
        return out << "[" << ends.start << ", " << ends.end << "]";
    }
};

inline SelectionEnds Selection(const CHexViewCtrl& view) {
    SelectionEnds ends;
    ends.start = view.Cursor().State().selStart;
    ends.end = view.Cursor().State().selEnd;
    return ends;
}

// Where the next Shift-extended selection starts: the anchor of the gesture under way, or the
// caret itself when there is none. Found as a user finds it, by moving the caret off its digit and
// back with Shift held; the selection this makes is left in place, and the anchor is then set.
inline uint32_t ShiftSelectionStart(CHexViewCtrl& view) {
    const CaretStop caret = view.Cursor().Caret();
    QTest::keyClick(&view, caret.highNibble ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&view, caret.highNibble ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
    const SelectionEnds ends = Selection(view);
    return ends.start == caret.offset ? ends.end : ends.start;
}

// The colours the control paints with: fixed ones, and the system's read from the palette of the
// application the control was made in.
struct ExpectedColours {
    QColor background{210, 210, 210};
    QColor addressBack{192, 192, 192};
    QColor addressText{0, 0, 0};
    QColor hexBack{192, 192, 192};
    QColor hexText{0, 0, 0};
    QColor textBack{192, 192, 192};
    QColor textText{0, 0, 0};
    QColor highlightBack{0, 90, 210};
    QColor highlightText{0, 200, 0};
    QColor highlightFrame{0, 255, 255};
    QColor selText = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    QColor selBack = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    QColor selTextFocus =
        QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    QColor selBackFocus = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
};

// Counts the paint events a widget receives and remembers their rectangles.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

// A top-level window holding the control at a fixed size and a line edit that can take the focus.
struct HexViewWindow {
    explicit HexViewWindow(int width, int height, uint32_t style = ES_MULTILINE)
        : view(new TestHexView(&window, style)), other(new QLineEdit(&window)) {
        window.resize(width, height + 30);
        view->setGeometry(0, 0, width, height);
        other->setGeometry(0, height, width, 30);
        window.show();
        window.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        Settle();
    }

    // Runs the posted messages and pending paints.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void FocusView() {
        view->setFocus(Qt::OtherFocusReason);
        Settle();
    }
    void FocusOther() {
        other->setFocus(Qt::OtherFocusReason);
        Settle();
    }

    QWidget window;
    TestHexView* view;
    QLineEdit* other;
};

} // namespace hexview
