#!/usr/bin/env bash
# The real program under X11 with a window manager (openbox on Xvfb): a click puts the focus into
# the hex view; another window is activated, then Tarnwick again; the next keys still reach the
# hex view. Where the caret stands is read from outside through the clipboard: Shift+Right and
# Ctrl+C copy the byte under the caret, and xclip reads its hex text back. Every wait is bounded
# and everything started here is stopped on every way out.
set -euo pipefail
tarnwick=$1 sample=$2
source "$(dirname "$0")/../../scripts/x11-session.sh"
begin_x11_test xclip xmessage od

# Started directly, so that its process id is the one its window names; stopped by the cleanup.
QT_QPA_PLATFORM=xcb "$tarnwick" "$sample" >"$work/out" 2>"$work/err" &
tarnwick_pid=$!
pids+=("$tarnwick_pid")
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
within 30 sh -c "xdotool search --onlyvisible --pid $tarnwick_pid >/dev/null 2>&1" ||
    { echo "the window did not appear; its stderr:" >&2; cat "$work/err" >&2; exit 1; }
window=$(window_of "$tarnwick_pid")
xdotool windowactivate --sync "$window"

# The clipboard's text, or nothing while it has none.
clipboard_text() { timeout 5 xclip -o -selection clipboard -t text/plain 2>/dev/null || true; }
# Shift+Right selects the caret's byte from its high digit; Ctrl+C copies it.
copy_caret_byte() { xdotool key --clearmodifiers shift+Right ctrl+c; }
# The byte at `offset` of the sample as the hex view's copy writes it: two upper-case digits.
byte_text() { od -An -tx1 -j "$1" -N1 "$sample" | tr -d ' \n' | tr a-f A-F; }
[ "$(byte_text 0)" != "$(byte_text 1)" ] || { echo "the sample's first two bytes must differ" >&2; exit 1; }
expect_clipboard() {  # text what
    if ! within 5 sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard -t text/plain 2>/dev/null)\" = '$1' ]"; then
        echo "$2: the clipboard holds '$(clipboard_text)', not '$1'" >&2
        exit 1
    fi
}

# A click into the hex pane gives the view the focus; Home takes the caret to byte 0.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
xdotool key --clearmodifiers Home
copy_caret_byte
expect_clipboard "$(byte_text 0)" "after a click into the hex view, Home and the copy"

# Another window takes the activation, then Tarnwick gets it back.
xmessage -geometry 200x80+20+20 "another window" 2>/dev/null &
other_pid=$!
pids+=("$other_pid")
# xmessage does not name its process on its window; its class finds it.
within 10 sh -c "xdotool search --onlyvisible --classname xmessage >/dev/null 2>&1" ||
    { echo "the other window did not appear" >&2; exit 1; }
other=$(xdotool search --onlyvisible --classname xmessage | head -n 1)
xdotool windowactivate --sync "$other"
within 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $other ]" ||
    { echo "the other window did not become active" >&2; exit 1; }
xdotool windowactivate --sync "$window"
within 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" ||
    { echo "Tarnwick did not become active again" >&2; exit 1; }

# Right takes the caret from the low digit of byte 0 to byte 1.
xdotool key --clearmodifiers Right
copy_caret_byte
expect_clipboard "$(byte_text 1)" "after activating Tarnwick again and pressing Right"
echo "the keys reached the hex view after reactivation"
