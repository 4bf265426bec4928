#!/usr/bin/env bash
# Copying a whole big object in the real window under X11 (Xvfb with openbox), read back by another
# program (xclip), as a user pastes elsewhere. Prints "figure value" lines:
#   copy_to_targets_ms      from the Ctrl+C key to the first TARGETS answer that names BinaryData
#                           (the window is back in its event loop by then)
#   peak_after_copy_mib     the process's peak resident memory once the copy is on the clipboard
#   read_binarydata_ms      xclip reading the whole "BinaryData" form, and the peak after it
#   peak_after_binarydata_mib
#   read_text_ms            xclip reading the whole hex text, and the peak after it
#   peak_after_text_mib
#   paste_1mib_text_ms      median of 5 reads of the hex text of a 1 MiB selection
#   file_mib, small_file_mib
# A read that takes more than 10 minutes is cut off and shows as fewer bytes than the form holds.
# Usage: bench/clipboard_x11_bench.sh TARNWICK BIG_OBJECT ONE_MIB_OBJECT (BIG_OBJECT "-": skip it)
set -euo pipefail
tarnwick=$1 big=$2 small=$3
for tool in Xvfb openbox xdotool xclip xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed; scripts/bench installs it" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
app=
cleanup() {
    local status=$? pid
    set +e
    for pid in $app "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in $app "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/x11-session.sh"
now_ns() { date +%s%N; }
ms_since() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN { printf "%.0f", (b - a) / 1e6 }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.0f", b / 1048576 }'; }
peak_mib() { awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$app/status"; }
# CPU ticks the process has used so far; it is idle when they stay put for 300 ms.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
wait_idle() {
    local before after deadline=$((SECONDS + 300))
    before=$(cpu_ticks)
    while [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.3
        after=$(cpu_ticks)
        [ "$after" = "$before" ] && return 0
        before=$after
    done
    return 1
}

start_x11_session "$work"

# Starts Tarnwick on a file, waits until it shows it and rests, puts the focus into the hex view
# and selects every byte.
open_and_select_all() {  # file
    QT_QPA_PLATFORM=xcb "$tarnwick" "$1" >"$work/out" 2>"$work/err" &
    app=$!
    within 60 sh -c "xdotool search --onlyvisible --pid $app >/dev/null 2>&1" ||
        { echo "the window did not appear:" >&2; cat "$work/err" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$app" | head -n 1)
    xdotool windowactivate --sync "$window"
    wait_idle
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
    xdotool key --clearmodifiers ctrl+a
    wait_idle
}
close_app() {
    kill -TERM "$app"
    wait "$app" 2>/dev/null || true
    app=
}
targets() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx BinaryData; }
# Ctrl+C, then TARGETS asked for until it names BinaryData; prints the milliseconds.
copy_until_offered() {
    local start
    start=$(now_ns)
    xdotool key --clearmodifiers ctrl+c
    within 120 targets || { echo "the copy never reached the clipboard" >&2; exit 1; }
    ms_since "$start"
}
read_form() {  # target: reads the whole form; prints the milliseconds and the bytes read
    local start bytes
    start=$(now_ns)
    bytes=$( (timeout 600 xclip -o -selection clipboard -t "$1" || true) | wc -c)
    echo "$(ms_since "$start") $bytes"
}

if [ "$big" != - ]; then
size=$(stat -c %s "$big")
echo "file_mib $(mib "$size")"
open_and_select_all "$big"
echo "copy_to_targets_ms $(copy_until_offered)"
wait_idle
echo "peak_after_copy_mib $(peak_mib)"
read -r ms bytes <<<"$(read_form BinaryData)"
[ "$bytes" -eq $((size + 4)) ] || echo "warning: BinaryData gave $bytes bytes, not $((size + 4))" >&2
echo "read_binarydata_ms $ms"
echo "peak_after_binarydata_mib $(peak_mib)"
read -r ms bytes <<<"$(read_form UTF8_STRING)"
[ "$bytes" -ge $((3 * size)) ] || echo "warning: the text held $bytes bytes only" >&2
echo "read_text_ms $ms"
echo "peak_after_text_mib $(peak_mib)"
close_app
fi

echo "small_file_mib $(awk -v b="$(stat -c %s "$small")" 'BEGIN { printf "%.2f", b / 1048576 }')"
open_and_select_all "$small"
copy_until_offered >/dev/null
times=()
for _ in 1 2 3 4 5; do
    read -r ms bytes <<<"$(read_form UTF8_STRING)"
    times+=("$ms")
done
echo "paste_1mib_text_ms $(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
close_app
