# Sourced by the scripts that drive the real window under X11: a private Xvfb display with openbox
# on it (focus and activation behave as on a desktop only with a window manager). The caller keeps
# a `pids` array and stops what is in it on every way out; the servers started here are added.

# Runs "$@" every 20 ms until it succeeds, for at most $1 seconds.
within() {  # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# Starts Xvfb on the first free display in [first, last], then openbox, and exports DISPLAY.
# Logs go to the folder given; a server that does not come up within 10 s fails with its log.
start_x11_session() {  # first last log-folder
    local n display=
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=$n; break; }
    done
    [ -n "$display" ] || { echo "no free X display in $1-$2" >&2; return 1; }
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$3/xvfb.log" 2>&1 &
    pids+=($!)
    export DISPLAY=":$display"
    within 10 xdotool getdisplaygeometry >/dev/null 2>&1 ||
        { echo "Xvfb did not start:" >&2; cat "$3/xvfb.log" >&2; return 1; }
    openbox --sm-disable >"$3/openbox.log" 2>&1 &
    pids+=($!)
    # The window manager is up once it has claimed the root window's EWMH properties.
    within 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { echo "openbox did not start:" >&2; cat "$3/openbox.log" >&2; return 1; }
}
