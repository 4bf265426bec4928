// The private messages by which the frame and the two panes coordinate. All are sent, never
// posted, so each receiver has finished before the sender goes on.
#pragma once

#include "platform/window_message.h"

// An accepted image is loaded: the receiver shows it. Result 1 when it acted, 0 without one.
inline constexpr unsigned UM_IMAGE_LOADED = WM_USER + 1;
// The main window is closing, or the right pane wants the image gone: the left pane releases it.
inline constexpr unsigned UM_IMAGE_CLOSED = WM_USER + 2;
// Frame a range: wParam the first byte, lParam the byte count (both unsigned 32-bit).
inline constexpr unsigned UM_SHOW_RANGE = WM_USER + 3;
// Open a file: wParam the address of a NUL-terminated path, valid during the call; lParam null or
// the address of an ImageOpenOutcome that the receiver fills in.
inline constexpr unsigned UM_OPEN_PATH = WM_USER + 4;
// The image is about to be freed: the right pane unbinds its hex view first.
inline constexpr unsigned UM_IMAGE_RELEASING = WM_USER + 5;
// Bytes are about to be pasted over the image: the left pane keeps what its labels show.
inline constexpr unsigned UM_IMAGE_CHANGING = WM_USER + 6;
