#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, headless): it paints the file it was given and
# quits cleanly when told to. "Painted" is read from the compositor's own screenshot: rows of hex
# text make many more colour changes along a line than the empty window on a flat desktop (some
# 7,000 at 1280 x 800; an object of a kilobyte shown makes some 80,000). Every wait is bounded and
# weston is stopped on every way out.
set -euo pipefail
tarnwick=$1 ink=$2 sample=$3
for tool in weston weston-screenshooter; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed; scripts/test installs it" >&2; exit 1; }
done
work=$(mktemp -d)
weston_pid= tarnwick_pid=
cleanup() {
    local status=$?
    set +e
    [ -n "$tarnwick_pid" ] && kill -KILL "$tarnwick_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill -TERM "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/shots"
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=tarnwick-test
unset DISPLAY
# A flat desktop without a panel, so that only the window draws anything.
printf '[shell]\nbackground-color=0xff204060\npanel-position=none\n' >"$work/weston.ini"
# --debug lets weston-screenshooter take the screenshot.
timeout -k 5 300 weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
    --width=1280 --height=800 --config="$work/weston.ini" --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "weston did not start:" >&2; cat "$work/weston.log" >&2; exit 1; }

# libwayland-client keeps a few listener records until the process ends; not ours to free.
printf 'leak:libwayland-client.so\n' >"$work/lsan.supp"
LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" QT_QPA_PLATFORM=wayland \
    timeout --foreground -k 5 120 "$tarnwick" "$sample" >"$work/out" 2>"$work/err" &
tarnwick_pid=$!

changes=0
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.5
    kill -0 "$tarnwick_pid" 2>/dev/null || break
    rm -f "$work"/shots/*
    (cd "$work/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || continue
    shot=$(ls "$work"/shots/*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || continue
    changes=$("$ink" "$shot")
    [ "$changes" -ge 30000 ] && break
done
echo "colour changes along the screenshot's lines: $changes"

kill -TERM "$tarnwick_pid" 2>/dev/null || true
status=0
wait "$tarnwick_pid" || status=$?
tarnwick_pid=
if [ "$changes" -lt 30000 ]; then
    echo "the window did not paint the file within 30 s; its stderr:" >&2
    cat "$work/err" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "tarnwick ended with status $status when told to close; its stderr:" >&2
    cat "$work/err" >&2
    exit 1
fi
if grep '^tarnwick: ' "$work/err" >&2; then
    echo "tarnwick complained about a file it can show" >&2
    exit 1
fi
