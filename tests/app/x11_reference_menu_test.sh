#!/usr/bin/env bash
# The menu key under X11 with a window manager (openbox on Xvfb), where the platform itself turns
# the key into a context-menu request: on a relocation entry it opens one menu, whose "Go to"
# jumps to the symbol; the symbol's row, which leads nowhere, opens none; Alt+Left comes back to
# the relocation, whose menu opens again. Menus are counted from outside as the program's visible
# windows. Every wait is bounded and everything started here is stopped on every way out.
set -euo pipefail
tarnwick=$1 sample=$2
source "$(dirname "$0")/../../scripts/x11-session.sh"
begin_x11_test

QT_QPA_PLATFORM=xcb "$tarnwick" "$sample" >"$work/out" 2>"$work/err" &
tarnwick_pid=$!
pids+=("$tarnwick_pid")
windows() { xdotool search --onlyvisible --pid "$tarnwick_pid" 2>/dev/null | wc -l; }
within 30 sh -c "xdotool search --onlyvisible --pid $tarnwick_pid >/dev/null 2>&1" ||
    { echo "the window did not appear; its stderr:" >&2; cat "$work/err" >&2; exit 1; }
window=$(xdotool search --onlyvisible --pid "$tarnwick_pid" | head -n 1)
xdotool windowactivate --sync "$window"
expect_windows() {  # count what
    if ! within 5 sh -c "[ \"\$(xdotool search --onlyvisible --pid $tarnwick_pid 2>/dev/null | wc -l)\" = $1 ]"; then
        echo "$2: $(windows) visible windows, not $1" >&2
        exit 1
    fi
}

# A click into the tree gives it the focus. From "COFF": Sections, opened; its first section,
# opened; its seventh field, NumberOfRelocations, opened; the first relocation entry.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 60)) $((Y + 40)) click 1
xdotool key --clearmodifiers Home Down Down Down Right Down Right Down Down Down Down Down Down \
    Down Right Down
expect_windows 1 "before the menu key"
xdotool key --clearmodifiers Menu
expect_windows 2 "the menu key on a relocation entry"
# Its one item, "Go to symbol ...", chosen from the keyboard.
xdotool key --clearmodifiers Down Return
expect_windows 1 "after Go to"
xdotool key --clearmodifiers Menu
sleep 0.5
expect_windows 1 "the menu key on the symbol's row, which leads nowhere"
xdotool key --clearmodifiers alt+Left
xdotool key --clearmodifiers Menu
expect_windows 2 "the menu key after Alt+Left, back on the relocation entry"
xdotool key --clearmodifiers Escape
expect_windows 1 "after Esc"
echo "the menu key opened Go to once, and Alt+Left came back"
