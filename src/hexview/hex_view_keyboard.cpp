// Keyboard: the caret moves by digit, row, page and to the ends of the data, Shift selects from the
// anchor that the mouse shares, Tab moves the focus on, and Ctrl+A, Ctrl+C and Ctrl+V are taken
// out before a key reaches the caret keys. Typing does not edit: only paste changes bytes.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_navigation.h"
#include "platform/key_state.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <optional>

namespace {

bool IsKeyDown(unsigned nVirtKey) {
    return GetKeyState(nVirtKey) < 0;
}

std::optional<CaretMove> CaretMoveOfKey(unsigned nChar) {
    switch (nChar) {
    case VK_PRIOR:
        return CaretMove::kPageUp;
    case VK_NEXT:
        return CaretMove::kPageDown;
    case VK_END:
        return CaretMove::kEnd;
    case VK_HOME:
        return CaretMove::kHome;
    case VK_LEFT:
        return CaretMove::kDigitLeft;
    case VK_UP:
        return CaretMove::kRowUp;
    case VK_RIGHT:
        return CaretMove::kDigitRight;
    case VK_DOWN:
        return CaretMove::kRowDown;
    default:
        return std::nullopt;
    }
}

// The keys OnKeyDown acts on. Every other key still passes through it (Shift starts a selection
// gesture whatever the key) but is not the control's.
bool IsControlKey(unsigned nChar) {
    return nChar == VK_TAB || CaretMoveOfKey(nChar).has_value();
}

} // namespace

void CHexViewCtrl::OnKeyDown(unsigned nChar) {
    const bool bShift = IsKeyDown(VK_SHIFT);
    // Any key with Shift held, Shift itself included, starts a selection gesture at the caret.
    if (bShift)
        m_cursor.AnchorAtCaret();
    if (m_pData != nullptr)
        EnsureLayout();

    if (nChar == VK_TAB) {
        // The base class's move along the window's focus chain, not ours, which refuses it.
        QAbstractScrollArea::focusNextPrevChild(!bShift);
        return;
    }
    if (const auto move = CaretMoveOfKey(nChar))
        MoveCaret(*move, bShift);
}

void CHexViewCtrl::MoveCaret(CaretMove move, bool bExtend) {
    if (m_pData == nullptr)
        return;
    const auto target = m_cursor.Move(move, bExtend);
    if (!target)
        return;
    MakeVisible(target->offset, target->offset, true);
    ShowCaret();
}

bool CHexViewCtrl::PreTranslateMessage(QKeyEvent* pEvent) {
    // Other modifiers are not looked at: Ctrl+Shift+C copies as Ctrl+C does. A held Ctrl+V
    // pastes again with every repeated key-down.
    if (pEvent->type() != QEvent::KeyPress || !IsKeyDown(VK_CONTROL))
        return false;
    switch (VirtualKeyFromQt(pEvent->key())) {
    case 'A':
        OnEditSelectAll();
        return true;
    case 'C':
        OnEditCopy();
        return true;
    case 'V':
        OnEditPaste();
        return true;
    default:
        return false;
    }
}

void CHexViewCtrl::keyPressEvent(QKeyEvent* event) {
    // Alt without Ctrl makes a system key, for the menus and the window, never the control's.
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const CKeyStateScope keyState(*event);
    // The scroll area's own key handling is never run: it would scroll by keys of its own.
    event->accept();
    if (PreTranslateMessage(event))
        return;
    const unsigned nChar = VirtualKeyFromQt(event->key());
    // Shift+F10 asks for the context menu from the keyboard, as the menu key does; the menu key's
    // request comes from the platform as a context-menu event of its own.
    if (nChar == VK_F10 && IsKeyDown(VK_SHIFT) && !IsKeyDown(VK_CONTROL)) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                    viewport()->mapToGlobal(QPoint(5, 5)), event->modifiers());
        contextMenuEvent(&menuEvent);
        return;
    }
    OnKeyDown(nChar);
    // A key the control does not use goes on to the parent, as a dialog manager would take it:
    // Escape and Enter must still cancel or accept a dialog the control sits in.
    if (!IsControlKey(nChar))
        event->ignore();
}

bool CHexViewCtrl::focusNextPrevChild(bool) {
    return false;
}
