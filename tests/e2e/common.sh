# Helpers for driving the real program from outside, through the window system.

# Each script runs on an X server of its own, so that no other test's window
# lies over the program's and takes its keys.
if [ -z "${PIXWELL_OWN_DISPLAY:-}" ]; then
    # -noreset: the server must not reset between two runs of the program, when no client is connected.
    PIXWELL_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

# Prints the id of the visible window whose title matches, waiting up to 20 s.
wait_for_window() {
    local title=$1 window
    for _ in $(seq 1 200); do
        window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# Sends keys to the window: without a window manager, keys go where the pointer is.
keys_to() {
    local window=$1
    shift
    xdotool mousemove --window "$window" 300 300
    sleep 0.2
    xdotool key "$@"
}

# Waits up to 20 s for the process to end; prints its exit status.
wait_for_exit() {
    local pid=$1
    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        echo "the program did not end" >&2
        return 1
    fi
    wait "$pid"
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Makes the German locale in the folder, for LOCPATH: no root needed.
make_german_locale() {
    localedef -i de_DE -f UTF-8 "$1/de_DE.UTF-8" > /dev/null 2>&1 || fail "localedef could not make de_DE.UTF-8"
}
