#!/usr/bin/env bash
# The real program under X11 with a window manager (openbox on Xvfb): Ctrl+F opens the find bar,
# typing selects the first match, Enter the next ones, Esc gives the focus back to the tree, and
# Alt+Left walks back to the match before. Which node is selected is read from outside through
# the clipboard: Ctrl+C in the tree copies the selected node's label, and xclip reads it back. The
# labels expected are those of `--dump`, in its order. Every wait is bounded and everything
# started here is stopped on every way out.
set -euo pipefail
tarnwick=$1 sample=$2
source "$(dirname "$0")/../../scripts/x11-session.sh"
begin_x11_test xclip

# The labels holding "count", without their indent, in display order.
"$tarnwick" --dump "$sample" | grep -i count | sed 's/^ *//' >"$work/matches"
[ "$(wc -l <"$work/matches")" -ge 3 ] || { echo "the sample needs three labels holding 'count'" >&2; exit 1; }
match() { sed -n "${1}p" "$work/matches"; }

QT_QPA_PLATFORM=xcb "$tarnwick" "$sample" >"$work/out" 2>"$work/err" &
tarnwick_pid=$!
pids+=("$tarnwick_pid")
within 30 sh -c "xdotool search --onlyvisible --pid $tarnwick_pid >/dev/null 2>&1" ||
    { echo "the window did not appear; its stderr:" >&2; cat "$work/err" >&2; exit 1; }
window=$(xdotool search --onlyvisible --pid "$tarnwick_pid" 2>/dev/null | head -n 1)
xdotool windowactivate --sync "$window"

clipboard_text() { timeout 5 xclip -o -selection clipboard -t text/plain 2>/dev/null || true; }
# Ctrl+C in the tree copies the selected node's label; the clipboard is emptied first so that an
# old copy is not taken for the new one.
expect_selected() {  # label what
    printf '' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+c
    if ! within 5 sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard -t text/plain 2>/dev/null)\" = '$1' ]"; then
        echo "$2: the tree's selection reads '$(clipboard_text)', not '$1'" >&2
        exit 1
    fi
}
# The search runs from the event loop: give it time before Esc, which would stop it.
settle() { sleep 0.5; }

# Ctrl+F from the hex view (a click put the focus there); each key typed searches again.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
xdotool key --clearmodifiers ctrl+f
xdotool type --delay 50 count
settle
xdotool key --clearmodifiers Escape
expect_selected "$(match 1)" "typing 'count'"

# Ctrl+F again keeps the text; Enter twice goes on to the third match.
xdotool key --clearmodifiers ctrl+f
xdotool key --clearmodifiers Return
settle
xdotool key --clearmodifiers Return
settle
xdotool key --clearmodifiers Escape
expect_selected "$(match 3)" "Enter twice"

# Back returns to the match left by the last jump.
xdotool key --clearmodifiers alt+Left
expect_selected "$(match 2)" "Alt+Left after the finds"
echo "the find bar selected the matches and Back walked them"
