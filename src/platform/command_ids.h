// Command messages: the WM_COMMAND message that carries a command id or a control's notification
// to its parent, the standard edit command ids, and the edit control notification codes.
#pragma once

#include "platform/window_message.h"

#include <cstdint>

inline constexpr unsigned WM_COMMAND = 0x0111;

// The standard edit commands of the class library our controls come from.
inline constexpr unsigned ID_EDIT_COPY = 0xE122;
inline constexpr unsigned ID_EDIT_PASTE = 0xE125;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 0xE12A;

// Sent by an edit-like control after the user changed its contents.
inline constexpr uint16_t EN_CHANGE = 0x0300;
// Sent by an edit-like control just before a paste writes into the buffer it shows: while the
// parent handles it, the buffer still holds the bytes from before the paste.
inline constexpr uint16_t EN_BEFORE_PASTE = 0x0800;

// The wParam of a notification: the control's id in the low 16 bits, the code in the high 16.
inline constexpr WPARAM MAKEWPARAM(uint16_t low, uint16_t high) {
    return WPARAM{low} | (WPARAM{high} << 16);
}
inline constexpr uint16_t LOWORD(WPARAM value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
inline constexpr uint16_t HIWORD(WPARAM value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
