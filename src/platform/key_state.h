// Keys and buttons as our controls' handlers receive them: virtual-key codes for the keys they
// act on, the key-state flags of mouse messages, and GetKeyState for Shift and Ctrl.
//
// GetKeyState answers as of the input being handled, not as the keyboard stands right now: while
// a key event is being handled (a CKeyStateScope is alive) it answers from that event, so a key
// handler sees the modifiers that came with its key, and a Shift or Ctrl key-down counts as its
// own key held. Outside a key event it asks the platform.
#pragma once

#include <Qt>

#include <cstdint>

class QKeyEvent;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_PRIOR = 0x21; // Page Up
inline constexpr unsigned VK_NEXT = 0x22;  // Page Down
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_APPS = 0x5D; // the menu key
inline constexpr unsigned VK_F1 = 0x70;
inline constexpr unsigned VK_F10 = 0x79;

// Key-state flags of mouse messages.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_MBUTTON = 0x0010;

// The high bit (a negative result) is set while the key is down. Only VK_SHIFT and VK_CONTROL
// are known; any other key reads as up.
int16_t GetKeyState(unsigned nVirtKey);

// The virtual-key code of a Qt key, 0 for keys that have none here. Shift+Tab arrives from some
// platforms as Backtab; it is the Tab key.
unsigned VirtualKeyFromQt(int key);

unsigned MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Makes GetKeyState answer from `event` while it lives. Scopes nest; the innermost one answers.
class CKeyStateScope {
public:
    explicit CKeyStateScope(const QKeyEvent& event);
    ~CKeyStateScope();
    CKeyStateScope(const CKeyStateScope&) = delete;
    CKeyStateScope& operator=(const CKeyStateScope&) = delete;

    Qt::KeyboardModifiers Modifiers() const { return m_modifiers; }

private:
    Qt::KeyboardModifiers m_modifiers;
    const CKeyStateScope* m_pOuter;
};
