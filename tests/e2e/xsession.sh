# Sourced by the end-to-end tests and scripts/run: a private X display under Xvfb with the
# openbox window manager, torn down when the calling script exits.
#   start_x_session WIDTH HEIGHT   sets DISPLAY
start_x_session() {
    local width=${1:-1280} height=${2:-1024}
    local fifo dir
    dir=$(mktemp -d)
    fifo="$dir/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local num
    if ! read -r -t 20 num <"$fifo"; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    rm -rf "$dir"
    export DISPLAY=":$num"
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    # Wait until the window manager owns the screen, so windows get frames and states.
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    trap stop_x_session EXIT
}

stop_x_session() {
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
}

# Waits for a visible window with exactly this name; prints its id.
wait_for_window() {
    local name=$1 tries=${2:-100} id
    for _ in $(seq 1 "$tries"); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}
