/*
 * Answers Shift and Ctrl queries from the key event being handled, and translates Qt keys and
 * mouse state into virtual-key codes and MK_ flags. Each CKeyStateScope puts itself at the head of
 * a chain linked through m_pOuter; GetKeyState reads that head, or asks the platform when the
 * chain is empty. Scopes must end in the reverse order of their creation, because each destructor
 * puts back the head its constructor found.
 */
#include "platform/key_state.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The GUI thread is the only one that handles input.
const CKeyStateScope* g_pKeyStateScope = nullptr;

} // namespace

CKeyStateScope::CKeyStateScope(const QKeyEvent& event)
    : m_modifiers(event.modifiers()), m_pOuter(g_pKeyStateScope) {
    // Some platforms report a modifier's own key-down without the modifier; the key is down all
    // the same.
    if (event.type() == QEvent::KeyPress) {
        // A Backtab press stands for Shift+Tab, so it counts as Shift held even if the event's
        // modifiers lack it.
        if (event.key() == Qt::Key_Shift || event.key() == Qt::Key_Backtab)
            m_modifiers |= Qt::ShiftModifier;
        if (event.key() == Qt::Key_Control)
            m_modifiers |= Qt::ControlModifier;
    }
    g_pKeyStateScope = this;
}

CKeyStateScope::~CKeyStateScope() {
    g_pKeyStateScope = m_pOuter;
}

int16_t GetKeyState(unsigned nVirtKey) {
    const Qt::KeyboardModifiers modifiers = g_pKeyStateScope != nullptr
                                                ? g_pKeyStateScope->Modifiers()
                                                : QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    if (nVirtKey == VK_SHIFT)
        down = modifiers.testFlag(Qt::ShiftModifier);
    else if (nVirtKey == VK_CONTROL)
        down = modifiers.testFlag(Qt::ControlModifier);
    // As 16 bits, -128 is 0xFF80: the value is negative and its 0x8000 bit is set, so either test
    // sees the key as down, while the low bit stays clear.
    return down ? int16_t(-128) : int16_t(0);
}

unsigned VirtualKeyFromQt(int key) {
    // Qt numbers these keys by their ASCII codes (Key_A is 0x41, Key_0 is 0x30), so they pass
    // through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned>(key);
    // Both numberings run consecutively: F10 is 9 past F1, giving 0x70 + 9 = 0x79, which is
    // VK_F10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Menu:
        return VK_APPS;
    default:
        return 0;
    }
}

// Buttons and modifiers without a flag here, such as Alt, are dropped.
unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}
