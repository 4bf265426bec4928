// The standard edit command ids: what a menu item of the hex view's context menu carries, and what
// the control's command dispatch runs.
#pragma once

namespace platform {

inline constexpr unsigned ID_EDIT_COPY = 0xE122;
inline constexpr unsigned ID_EDIT_PASTE = 0xE125;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 0xE12A;

// The hex view's own commands, beside the standard ones.
inline constexpr unsigned ID_EDIT_COPY_C_ARRAY = 0x8001;
inline constexpr unsigned ID_GO_TO_OFFSET = 0x8002;

} // namespace platform
