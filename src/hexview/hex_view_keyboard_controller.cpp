#include "hexview/hex_view_keyboard_controller.h"

#include "hexview/hex_byte_model.h"
#include "hexview/hex_controller_view.h"
#include "hexview/hex_view_clipboard_controller.h"
#include "hexview/hex_view_cursor.h"

#include <QKeyEvent>

#include <optional>

namespace hexview {

namespace {

std::optional<CaretMove> CaretMoveOfKey(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return CaretMove::kPageUp;
    case Qt::Key_PageDown:
        return CaretMove::kPageDown;
    case Qt::Key_End:
        return CaretMove::kEnd;
    case Qt::Key_Home:
        return CaretMove::kHome;
    case Qt::Key_Left:
        return CaretMove::kDigitLeft;
    case Qt::Key_Up:
        return CaretMove::kRowUp;
    case Qt::Key_Right:
        return CaretMove::kDigitRight;
    case Qt::Key_Down:
        return CaretMove::kRowDown;
    default:
        return std::nullopt;
    }
}

// Shift+Tab arrives from some platforms as Backtab; it is the Tab key.
bool IsTab(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

Qt::KeyboardModifiers ModifiersOfKeyPress(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    if (event.type() == QEvent::KeyPress) {
        if (event.key() == Qt::Key_Shift || event.key() == Qt::Key_Backtab)
            modifiers |= Qt::ShiftModifier;
        if (event.key() == Qt::Key_Control)
            modifiers |= Qt::ControlModifier;
    }
    return modifiers;
}

void HexKeyboardController::KeyPress(QKeyEvent& event) {
    // Alt without Ctrl makes a system key, for the menus and the window, never the control's.
    if ((event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier)) {
        event.ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = ModifiersOfKeyPress(event);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // The scroll area's own key handling is never run: it would scroll by keys of its own.
    event.accept();
    // A held Ctrl+V pastes again with every repeated key-down.
    if (ctrl && Accelerator(event.key()))
        return;
    // Shift+F10 asks for the context menu from the keyboard, as the menu key does; the menu key's
    // request comes from the platform as a context-menu event of its own.
    if (event.key() == Qt::Key_F10 && shift && !ctrl) {
        m_view.Clipboard().ContextMenu(std::nullopt);
        return;
    }
    if (!CaretKey(event.key(), shift))
        event.ignore();
}

bool HexKeyboardController::Accelerator(int key) {
    switch (key) {
    case Qt::Key_A:
        m_view.Clipboard().SelectAll();
        return true;
    case Qt::Key_C:
        m_view.Clipboard().Copy();
        return true;
    case Qt::Key_V:
        m_view.Clipboard().Paste();
        return true;
    case Qt::Key_G:
        m_view.AskGoToOffset();
        return true;
    default:
        return false;
    }
}

bool HexKeyboardController::CaretKey(int key, bool shift) {
    if (shift)
        m_view.CursorState().AnchorAtCaret();
    if (m_view.Bytes().Data() != nullptr)
        m_view.EnsureLayout();

    if (IsTab(key)) {
        m_view.MoveFocusOn(!shift);
        return true;
    }
    const auto move = CaretMoveOfKey(key);
    if (!move)
        return false;
    if (m_view.Bytes().Data() == nullptr)
        return true;
    // Moves the caret and brings it into view; with Shift it selects from the anchor, without it
    // drops the selection and the anchor.
    if (const auto target = m_view.CursorState().Move(*move, shift)) {
        m_view.MakeVisible(target->offset, target->offset);
        m_view.ShowCaret();
    }
    return true;
}

} // namespace hexview
