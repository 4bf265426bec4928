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

# Starts Xvfb on a display it picks itself, then openbox, and exports DISPLAY. The server takes
# the first display no other server holds and says which (-displayfd), so sessions started side by
# side never race for one number. -noreset: a server resets when its last client leaves, and a
# client that connects during the reset (openbox right after the readiness probe) is refused. Logs
# go to the folder given; a server that does not come up within 30 s fails with its log.
start_x11_session() {  # log-folder
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
        3>"$1/display" >"$1/xvfb.log" 2>&1 &
    pids+=($!)
    # The number arrives as one line once the server takes connections.
    within 30 sh -c '[ "$(wc -l <"$1")" -ge 1 ]' - "$1/display" ||
        { echo "Xvfb did not start:" >&2; cat "$1/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(tr -dc 0-9 <"$1/display")"
    within 30 xdotool getdisplaygeometry >/dev/null 2>&1 ||
        { echo "Xvfb did not answer on $DISPLAY:" >&2; cat "$1/xvfb.log" >&2; return 1; }
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    pids+=($!)
    # The window manager is up once it has claimed the root window's EWMH properties.
    within 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { echo "openbox did not start:" >&2; cat "$1/openbox.log" >&2; return 1; }
}

# What every window test under X11 starts with: the tools it names are installed, a work folder
# ($work) and the processes to stop ($pids), both undone on every way out, and the session. The
# caller's exit status is kept.
begin_x11_test() {  # tool...
    local tool
    for tool in Xvfb openbox xdotool "$@"; do
        command -v "$tool" >/dev/null ||
            { echo "$tool is not installed; scripts/test installs it" >&2; exit 1; }
    done
    work=$(mktemp -d)
    pids=()
    trap end_x11_test EXIT
    start_x11_session "$work"
}
end_x11_test() {
    local status=$? pid
    set +e
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
    exit "$status"
}
