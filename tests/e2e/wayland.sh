#!/usr/bin/env bash
# The program on a Wayland desktop: weston with its headless backend, on a runtime folder
# and socket of its own, with a private session bus and accessibility bus.
#
# With XWayland, the program goes through X, as it prefers: its windows are X windows of
# the XWayland display. The pointer is moved onto a ring by relative motions of the X test
# extension (the only pointer input that XWayland takes without a seat: a compositor
# without input devices has none, and an absolute move brings XWayland down), the ring's
# popup opens, and weston's scene graph shows it where the program asked for it.
#
# Without XWayland (no X display), the program starts on Wayland, its main window reaches
# the accessibility bus, and File, Exit, chosen through the entry's action (a headless
# compositor takes no input), ends it with exit status 0.
#   wayland.sh SETTINGS_EXECUTABLE SCREENSHOT_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

. "$here/xsession.sh"
. "$here/buses.sh"

# Our own runtime folder, where weston's sockets and the accessibility bus's lie, and our
# own session bus, torn down with everything on it when this script ends.
if [ -z "${KESTREL_PRIVATE_BUS:-}" ]; then
    run_on_private_bus "$0" "$@"
    exit $?
fi
on_private_bus

settings=$1 shots=$2
prepare_test "$shots"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON DISPLAY WAYLAND_DISPLAY
adc="ADC DIO Connector"

runtime=$XDG_RUNTIME_DIR
weston_pid=
stop_weston() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    weston_pid=
}
trap stop_weston EXIT

# Weston takes connections on SOCKET (weston-info connects and reads its globals).
weston_answers() { [ -S "$runtime/$1" ] && WAYLAND_DISPLAY=$1 timeout 20 weston-info >/dev/null 2>&1; }

# Starts weston on SOCKET with the further options and waits until it takes connections;
# its log goes to LOG. A weston that exits or does not answer is started again a few times;
# then the test fails naming it, with its log.
start_weston() {  # SOCKET LOG OPTION...
    local socket=$1 log=$2 attempt _
    shift 2
    for attempt in $(seq 1 "$xsession_attempts"); do
        # Weston adds to a log that is there: each run starts its own.
        rm -f "$log"
        weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
            --width=1280 --height=1024 --log="$log" "$@" &
        weston_pid=$!
        for _ in $(seq 1 "$xsession_patience"); do
            weston_answers "$socket" && return 0
            kill -0 "$weston_pid" 2>/dev/null || break
            pause_tenth
        done
        echo "weston, start $attempt: $(kill -0 "$weston_pid" 2>/dev/null && echo "takes no connections" ||
            echo "exited") on $socket; its log:" >&2
        cat "$log" >&2 2>/dev/null
        stop_weston
    done
    fail "weston takes no connections on $socket after $xsession_attempts starts (log: $log)"
}

# Weston with XWayland on SOCKET, its log in LOG: sets DISPLAY to XWayland's display once
# that answers. XWayland is started by weston at the first X client; a weston whose
# XWayland does not come up is started again a few times.
start_xwayland() {  # SOCKET LOG
    local attempt log=$2
    for attempt in $(seq 1 "$xsession_attempts"); do
        start_weston "$1" "$log" --xwayland --debug
        if wait_until "$xsession_patience" 'grep -q "xserver listening on display" "$log"'; then
            DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
            export DISPLAY
            wait_until "$xsession_patience" x_answers && return 0
            echo "XWayland, start $attempt: no X server answers on $DISPLAY; weston's log:" >&2
        else
            echo "XWayland, start $attempt: weston offers no X display; its log:" >&2
        fi
        cat "$log" >&2 2>/dev/null
        stop_weston
        unset DISPLAY
    done
    fail "no XWayland display after $xsession_attempts starts of weston (log: $log)"
}

# A screen reader switches accessibility on through the accessibility bus's IsEnabled
# property, and the program follows it.
start_accessibility_bus

uses_library() { grep -q "$1" "/proc/$app/maps"; }

# ---- With XWayland: through X ----
# The debug protocol lets weston-debug print weston's scene graph: where each surface is
# shown on the screen.
start_xwayland kestrel-xwayland "$shots/weston-xwayland.log"
export WAYLAND_DISPLAY=kestrel-xwayland
"$settings" &
app=$!
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" on the XWayland display $DISPLAY"
uses_library libqxcb || fail "the program does not go through X, though XWayland is there"
uses_library libqwayland && fail "the program loaded Qt's Wayland platform, though XWayland is there"
# The help dialog that opens by itself would hide the photograph.
/usr/bin/python3 "$here/wayland.py" start "$app" || fail "the help dialog cannot be closed by its Start button"
# Weston's X window manager moves a window's frame without telling the window where it
# now stands, and tells it a place inside the frame when it does: the program must know
# all the same, or its popups and the places it gives screen readers are off by as much.
placed_as_x_has_it() { [ "$(/usr/bin/python3 "$here/wayland.py" window "$app")" = "$(origin "$main")" ]; }
wait_until 50 placed_as_x_has_it ||
    fail "the program has the inside of its main window at $(/usr/bin/python3 "$here/wayland.py" window "$app"), the X server at $(origin "$main")"
read -r board_x board_y < <(/usr/bin/python3 "$here/wayland.py" board "$app") || fail "no photograph on the accessibility bus"
read -r x y < <(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
# The middle of the ADC DIO Connector's ring.
xdotool mousemove_relative -- $((board_x + 260 - x)) $((board_y + 96 - y))
[ "$(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')" = "$((board_x + 260)) $((board_y + 96))" ] ||
    fail "the pointer did not reach the ring: $(xdotool getmouselocation)"
# The numbers tell a window moved after it was measured from a program that does not know
# where its window stands.
popup=$(wait_for_window "$adc" 100) ||
    fail "the pointer on the ring opens no popup: the photograph was at $board_x $board_y," \
        "is now at $(/usr/bin/python3 "$here/wayland.py" board "$app" | tr '\n' ' ')and the pointer is at $(xdotool getmouselocation);" \
        "the X server has the window's client area at $(origin "$main")"
# Where weston shows the popup. Weston's X window manager gives each frame a surface of the
# frame window's size, its shadow drawn in a margin inside it (the visible border lies that
# margin inside the surface's corner, as for the windows weston places itself). The surface
# of a window that belongs to another (as the popup belongs to the main window) has its
# corner where the program asked for the frame; but weston leaves the X frame of such a
# window at 0,0: what X says of the popup's place is reported, not checked.
frame=$(xwininfo -id "$popup" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
asked_x=$((board_x - 134 + 465)) asked_y=$((board_y - 98 + 200))
# The place of the first surface of this size in weston's scene graph, as "X Y".
shown_at() {  # WIDTH HEIGHT
    timeout 10 weston-debug -o - scene-graph 2>/dev/null |
        sed -n 's/^[[:space:]]*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)) -> (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2 \3 \4/p' |
        awk -v w="$1" -v h="$2" '$3 - $1 == w && $4 - $2 == h { print $1, $2; exit }'
}
near() { [ $(($1 - $2)) -ge -3 ] && [ $(($1 - $2)) -le 3 ]; }
shown=
for _ in $(seq 1 50); do
    shown=$(shown_at "$(geometry "$frame" Width)" "$(geometry "$frame" Height)")
    [ -n "$shown" ] && near "${shown% *}" "$asked_x" && near "${shown#* }" "$asked_y" && break
    pause_tenth
done
[ -n "$shown" ] || fail "weston's scene graph shows no surface of the popup's frame size ($(geometry "$frame" Width)x$(geometry "$frame" Height))"
near "${shown% *}" "$asked_x" && near "${shown#* }" "$asked_y" ||
    fail "weston shows the popup's frame at ${shown/ /,}, not where the program asked for it: $asked_x,$asked_y"
echo "XWayland: the popup opened on hover; weston shows its frame at ${shown/ /,}, asked for at $asked_x,$asked_y; X puts the frame at $(origin "$frame" | tr ' ' ,)"
/usr/bin/python3 "$here/wayland.py" exit "$app" || fail "File, Exit cannot be chosen through XWayland"
wait_until 300 '! kill -0 "$app" 2>/dev/null' || fail "the program is still running after File, Exit"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with exit status $status, not 0, under XWayland"
stop_weston
unset DISPLAY

# ---- Without XWayland: on Wayland ----
start_weston kestrel-wayland "$shots/weston-wayland.log"
export WAYLAND_DISPLAY=kestrel-wayland
"$settings" &
app=$!
/usr/bin/python3 "$here/wayland.py" board "$app" >/dev/null || fail "the main window \"Setup\" with its photograph never reached the accessibility bus"
uses_library libqwayland || fail "the program does not run on Qt's Wayland platform"
/usr/bin/python3 "$here/wayland.py" exit "$app" || fail "File, Exit cannot be chosen on Wayland"
wait_until 300 '! kill -0 "$app" 2>/dev/null' || fail "the program is still running after File, Exit"
wait "$app"
status=$?
app=
[ "$status" -eq 0 ] || fail "the program ended with exit status $status, not 0, on Wayland"
echo "PASS"
