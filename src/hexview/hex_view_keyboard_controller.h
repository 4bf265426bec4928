// Keyboard: the caret moves by digit, row, page and to the ends of the data, Shift selects from the
// anchor that the mouse shares, Tab moves the focus on, Shift+F10 asks for the context menu, and
// Ctrl+A, Ctrl+C and Ctrl+V are taken out before a key reaches the caret keys. Typing does not
// edit: only paste changes bytes.
//
// Shift and Ctrl are read from the key event being handled, as it came, not from the keyboard as
// it stands when the event is handled.
#pragma once

#include <Qt>

class QKeyEvent;

namespace hexview {

class HexControllerView;

class HexKeyboardController {
public:
    explicit HexKeyboardController(HexControllerView& view) : m_view(view) {}

    // Handles a key press and accepts it, or ignores it when it is not the view's: Alt without
    // Ctrl (the menus' and the window's), and keys the view has no use for, so that Escape and
    // Enter still reach a dialog the view sits in.
    void KeyPress(QKeyEvent& event);

private:
    // Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+G, whatever other modifiers are held; true when `key` was
    // one.
    bool Accelerator(int key);
    // Any key with Shift held, Shift itself included, starts a selection gesture at the caret.
    // Returns whether the key is the view's.
    bool CaretKey(int key, bool shift);

    HexControllerView& m_view;
};

// The modifiers held with `event`. Some platforms report a modifier's own key-down without the
// modifier; the key is down all the same.
Qt::KeyboardModifiers ModifiersOfKeyPress(const QKeyEvent& event);

} // namespace hexview
