// Keyboard: the caret moves by digit, row, page and to the ends of the data, Shift selects from the
// anchor that the mouse shares, Tab moves the focus on, and Ctrl+A, Ctrl+C and Ctrl+V are taken
// out before a key reaches the caret keys. Typing does not edit: only paste changes bytes.
#include "hexview/hex_view_ctrl.h"

#include "hexview/hex_view_navigation.h"
#include "platform/key_state.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace {

// Home and End go this far: to either end of any buffer under 128 MiB, and that far in longer
// ones.
constexpr int32_t kHomeDistance = -0x8000000;
constexpr int32_t kEndDistance = 0x7FFFFFF;

bool IsKeyDown(unsigned nVirtKey) {
    return GetKeyState(nVirtKey) < 0;
}

// A distance in bytes as a caret delta. A longer one than 31 bits runs into an end of the data
// just the same.
int32_t ClampDelta(int64_t delta) {
    return static_cast<int32_t>(std::clamp<int64_t>(delta, -std::numeric_limits<int32_t>::max(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The keys OnKeyDown acts on. Every other key still passes through it (Shift starts a selection
// gesture whatever the key) but is not the control's.
bool IsControlKey(unsigned nChar) {
    switch (nChar) {
    case VK_TAB:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

void CHexViewCtrl::OnKeyDown(unsigned nChar) {
    const bool bShift = IsKeyDown(VK_SHIFT);
    // Any key with Shift held, Shift itself included, starts a selection gesture at the caret.
    if (bShift && m_cursor.anchor == kHexUnset)
        m_cursor.anchor = m_cursor.caret.offset;
    if (m_pData != nullptr)
        EnsureLayout();

    const int64_t row = m_layout.bytesPerRow;
    // A page is a row less than the rows in view (the last may be partial). With no row in view
    // there is no page to move by.
    const int64_t page = m_layout.visibleRows > 0 ? int64_t{m_layout.visibleRows - 1} * row : 0;
    switch (nChar) {
    case VK_TAB:
        // The base class's move along the window's focus chain, not ours, which refuses it.
        QAbstractScrollArea::focusNextPrevChild(!bShift);
        break;
    case VK_PRIOR:
        MoveCaret(ClampDelta(-page), m_cursor.caret.highNibble);
        break;
    case VK_NEXT:
        MoveCaret(ClampDelta(page), m_cursor.caret.highNibble);
        break;
    case VK_END:
        MoveCaret(kEndDistance, false);
        break;
    case VK_HOME:
        MoveCaret(kHomeDistance, true);
        break;
    case VK_LEFT:
        if (m_cursor.caret.highNibble)
            MoveCaret(-1, false);
        else
            MoveCaret(0, true);
        break;
    case VK_UP:
        MoveCaret(ClampDelta(-row), m_cursor.caret.highNibble);
        break;
    case VK_RIGHT:
        if (m_cursor.caret.highNibble)
            MoveCaret(0, false);
        else
            MoveCaret(1, true);
        break;
    case VK_DOWN:
        MoveCaret(ClampDelta(row), m_cursor.caret.highNibble);
        break;
    default:
        break;
    }
}

void CHexViewCtrl::MoveCaret(int32_t nDelta, bool bHighNibble) {
    const bool bShift = IsKeyDown(VK_SHIFT);
    // With no bytes there is nowhere to go, and the unset caret must not become a position.
    if (m_pData == nullptr || m_nDataSize == 0)
        return;
    if (!bShift) {
        m_cursor.anchor = kHexUnset;
        StoreSelection(kHexUnset, kHexUnset);
    }
    const CaretStop target =
        MoveCaretTarget(m_cursor.caret.offset, nDelta, bHighNibble, m_nDataSize);
    if (bShift && m_cursor.anchor != kHexUnset)
        SetSelection(std::min(m_cursor.anchor, target.offset),
                     std::max(m_cursor.anchor, target.offset), false, false);
    MakeVisible(target.offset, target.offset, true);
    PlaceCaret(target.offset, target.highNibble);
}

unsigned CHexViewCtrl::OnGetDlgCode() {
    return DLGC_WANTARROWS;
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
