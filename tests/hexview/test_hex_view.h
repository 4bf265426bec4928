// Test access to the hex view: the control with its state opened up, and a window that hosts it
// beside a second focusable widget, so that focus can come and go.
#pragma once

#include "hexview/hex_view_ctrl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

class TestHexView : public CHexViewCtrl {
public:
    using CHexViewCtrl::CHexViewCtrl;

    using CHexViewCtrl::CalculateLayout;
    using CHexViewCtrl::HasCapture;
    using CHexViewCtrl::OnCommand;
    using CHexViewCtrl::OnContextMenu;
    using CHexViewCtrl::OnEditCopy;
    using CHexViewCtrl::OnEditPaste;
    using CHexViewCtrl::OnEditSelectAll;
    using CHexViewCtrl::OnGetDlgCode;
    using CHexViewCtrl::OnHScroll;
    using CHexViewCtrl::OnLButtonDblClk;
    using CHexViewCtrl::OnMouseMove;
    using CHexViewCtrl::OnMouseWheel;
    using CHexViewCtrl::OnTimer;
    using CHexViewCtrl::OnVScroll;

    using CHexViewCtrl::m_bAutoScrollActive;
    using CHexViewCtrl::m_bRecalcLayout;
    using CHexViewCtrl::m_crAddressBack;
    using CHexViewCtrl::m_crAddressText;
    using CHexViewCtrl::m_crBackground;
    using CHexViewCtrl::m_crHexBack;
    using CHexViewCtrl::m_crHexText;
    using CHexViewCtrl::m_crHighlightBack;
    using CHexViewCtrl::m_crHighlightFrame;
    using CHexViewCtrl::m_crHighlightText;
    using CHexViewCtrl::m_crSelBack;
    using CHexViewCtrl::m_crSelBackFocus;
    using CHexViewCtrl::m_crSelText;
    using CHexViewCtrl::m_crSelTextFocus;
    using CHexViewCtrl::m_crTextBack;
    using CHexViewCtrl::m_crTextText;
    using CHexViewCtrl::m_nAddressDigits;
    using CHexViewCtrl::m_nAutoScrollCountdown;
    using CHexViewCtrl::m_nAutoScrollDelay;
    using CHexViewCtrl::m_nAutoScrollStep;
    using CHexViewCtrl::m_nDataSize;
    using CHexViewCtrl::m_nHighlightEnd;
    using CHexViewCtrl::m_nHighlightStart;
    using CHexViewCtrl::m_pData;
    using CHexViewCtrl::m_ptAutoScroll;
    using CHexViewCtrl::m_rcDragStart;

    const HexCursor& Cursor() const { return m_cursor; }

    // Called with the context menu before it is shown, when set.
    std::function<void(QMenu*)> onPrepareContextMenu;

protected:
    void PrepareContextMenu(QMenu* pMenu) override {
        CHexViewCtrl::PrepareContextMenu(pMenu);
        if (onPrepareContextMenu)
            onPrepareContextMenu(pMenu);
    }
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
