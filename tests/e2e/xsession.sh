# Sourced by the end-to-end tests and scripts/run: a private X display under Xvfb with the
# openbox window manager, torn down when the calling script exits.
#   start_x_session WIDTH HEIGHT   sets DISPLAY
xsession_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# What every end-to-end test does first: the sanitizer's suppressions for the libraries'
# own reports, the real window system rather than a platform chosen outside, the stand-in
# driver at its defaults, and FOLDER for screenshots or logs.
prepare_test() {
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$xsession_dir/asan.supp"
    unset QT_QPA_PLATFORM KESTREL_SIM_CARDS KESTREL_SIM_DEAD_CHANNELS
    mkdir -p "$1"
}
# A session is made of parts that start on their own and may not be ready, or may fail at
# once, on a loaded machine. Each part is waited for until it answers, started
# again a few times, and otherwise the session fails naming the part and showing its output:
# a test must never go on without its window manager, to fail later for a hidden reason.
xsession_attempts=${XSESSION_ATTEMPTS:-4}
# Tenths of a second that one start of a part may take to answer, on a loaded machine.
xsession_patience=${XSESSION_PATIENCE:-300}

# The X server answers requests on $DISPLAY.
x_answers() { xdpyinfo >/dev/null 2>&1; }
# The window manager owns the screen and offers to activate windows.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -qw _NET_ACTIVE_WINDOW
}

# Starts Xvfb WIDTH HEIGHT and waits until it takes connections; sets XVFB_PID and DISPLAY.
# On failure says why in xsession_why.
start_xvfb() {
    local fifo num
    fifo="$xsession_logs/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    # -noreset: an X server resets itself when its last client leaves, and a client that
    # connects meanwhile is turned away. The check below is such a last client, and openbox
    # came right after it: it failed to open the display in 5 of 100 starts under load,
    # and in none of 140 with the option.
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset 3>"$fifo" >"$xsession_logs/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if ! read -r -t "$((xsession_patience / 10))" num <"$fifo"; then
        xsession_why="Xvfb named no display"
        return 1
    fi
    export DISPLAY=":$num"
    # Xvfb names its display before it is sure to take connections.
    local _
    for _ in $(seq 1 "$xsession_patience"); do
        x_answers && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        pause_tenth
    done
    xsession_why="Xvfb on $DISPLAY takes no connections"
    kill -0 "$XVFB_PID" 2>/dev/null || xsession_why="Xvfb on $DISPLAY exited"
    return 1
}

# Starts openbox and waits until it is ready; sets WM_PID. On failure says why in
# xsession_why; the window manager's own output is in $xsession_logs/openbox.log.
start_wm() {
    openbox >"$xsession_logs/openbox.log" 2>&1 &
    WM_PID=$!
    local _
    for _ in $(seq 1 "$xsession_patience"); do
        if ! kill -0 "$WM_PID" 2>/dev/null; then
            wait "$WM_PID"
            xsession_why="the window manager openbox exited with status $? on $DISPLAY"
            WM_PID=
            return 1
        fi
        # Still running once it is ready: it did not give up on the way.
        wm_ready && kill -0 "$WM_PID" 2>/dev/null && return 0
        pause_tenth
    done
    xsession_why="the window manager openbox did not list _NET_ACTIVE_WINDOW in the root window's _NET_SUPPORTED on $DISPLAY"
    return 1
}

start_x_session() {
    local width=${1:-1280} height=${2:-1024} attempt
    # Every wait on a window asks the probe, whose complaint the waits do not show: without
    # one, each would time out without a word.
    probe_missing && return 1
    trap stop_x_session EXIT
    xsession_why=
    for attempt in $(seq 1 "$xsession_attempts"); do
        # A server that does not answer is started again, with everything on it.
        if [ -z "${XVFB_PID:-}" ] || ! x_answers; then
            end_x_parts
            xsession_logs=$(mktemp -d)
            if ! start_xvfb "$width" "$height"; then
                echo "X session, start $attempt: $xsession_why" >&2
                show_x_output xvfb Xvfb
                continue
            fi
        fi
        start_wm && return 0
        echo "X session, start $attempt: $xsession_why" >&2
        show_x_output openbox openbox
        [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
        WM_PID=
    done
    echo "FAIL: no X session after $xsession_attempts starts: $xsession_why" >&2
    end_x_parts
    return 1
}

# The output of a part of the session (LOG NAME), for a failure message.
show_x_output() {
    echo "--- output of $2:" >&2
    cat "$xsession_logs/$1.log" >&2 2>/dev/null || true
    echo "--- end of the output of $2" >&2
}

# Ends the window manager and Xvfb, if they run, and forgets their output.
end_x_parts() {
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    WM_PID= XVFB_PID=
    [ -n "${xsession_logs:-}" ] && rm -rf "$xsession_logs"
    xsession_logs=
    return 0
}

stop_x_session() {
    end_x_parts
    # Whatever else ran on the display ends with it.
    wait 2>/dev/null || true
}

# What every test script shares: ends the test (and the program under test, $app) with a
# message; polling; a window's visibility, geometry and activation.
# A script may set fail_note to a line that every failure adds (a seed, a log folder).
fail() {
    echo "FAIL: $*${fail_note:+ ($fail_note)}" >&2
    # What the screen showed when the step failed, for scripts that keep screenshots.
    if [ -n "${shots:-}" ] && [ -n "${DISPLAY:-}" ]; then
        import -window root "$shots/failed-$(basename "$0" .sh).png" 2>/dev/null &&
            echo "screenshot of the failure: $shots/failed-$(basename "$0" .sh).png" >&2
    fi
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    exit 1
}

# A tenth of a second's pause between two tries of a poll, without a process of its own
# (the polls pause about a thousand times a run): a read from a pipe that nothing will
# ever write to, which gives up after the time.
exec {pause_pipe}<> <(:)
pause_tenth() { read -rt 0.1 -u "$pause_pipe" _ || true; }

# Polls a command (a string for eval) until it succeeds; tenths of a second.
wait_until() {
    local tries=$1 try
    shift
    for ((try = 0; try < tries; try++)); do
        eval "$@" && return 0
        pause_tenth
    done
    return 1
}

# A visible window with exactly this name exists.
visible() { screen_probe windows "$1" >/dev/null 2>&1; }
# A field of a window's geometry, named as xwininfo names it ("Absolute upper-left X",
# "Absolute upper-left Y", "Width", "Height"); nothing for a window that is gone.
geometry() {
    local place
    place=($(screen_probe geometry "$1" 2>/dev/null)) || return 1
    case $2 in
        "Absolute upper-left X") echo "${place[0]}" ;;
        "Absolute upper-left Y") echo "${place[1]}" ;;
        Width) echo "${place[2]}" ;;
        Height) echo "${place[3]}" ;;
        *) fail "geometry knows no field \"$2\"" ;;
    esac
}
# The screen position of a window's client area, as "X Y".
origin() {
    local place
    place=($(screen_probe geometry "$1" 2>/dev/null)) || return 1
    echo "${place[0]} ${place[1]}"
}

# Activates a window and waits until it is the active one. xdotool's own wait has no end
# (a window manager may refuse the request): it is bounded, and the check below says.
activate() {
    target=$1
    timeout 20 xdotool windowactivate --sync "$target" 2>/dev/null || xdotool windowactivate "$target"
    wait_until 50 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$target" ]'
}

# "R G B" of one pixel of an image file; the probe reads PNG files, ImageMagick the rest.
rgb() {
    case $1 in
        *.png) screen_probe rgb "$@"; return ;;
    esac
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' |
        sed 's/#\(..\)\(..\)\(..\)/\1 \2 \3/' | while read -r r g b; do echo $((16#$r)) $((16#$g)) $((16#$b)); done
}
# Runs of rows that hold dark ink in a rectangle of an image: its lines of text. IMAGE X Y W H.
text_lines() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% -negate \
        -scale "1x${5}!" -depth 8 txt:- |
        awk -F'[()]' 'NR > 1 { ink = ($2 + 0 > 0) } ink && !was { n++ } NR > 1 { was = ink } END { print n + 0 }'
}
# How many pixels of two PNG files differ; nothing when they cannot be compared.
differing() { screen_probe differing "$1" "$2"; }
# Two image files can be compared and differ: what changed on the screen, where an image
# that cannot be read or has another size must not pass for a change.
differs() {
    local n
    n=$(differing "$1" "$2")
    [ -n "$n" ] && [ "$n" -gt 0 ]
}
# The visible windows of the program under test ($app).
program_windows() { screen_probe windows-of "$app" 2>/dev/null | sort; }

# The menu bar is the grey band above the white client area of the window at $win_x,
# $win_y, $win_w wide: takes a screenshot into SHOT and sets $bar to the band's height,
# measured at the right edge, where no caption stands. Fails when there is no such band.
measure_menu_bar() {
    shot "$1" || return 1
    # One column of 80 pixels read at once: a process per pixel took seconds under load.
    bar=$(convert "$1" -crop "1x80+$((win_x + win_w - 3))+$win_y" +repage -depth 8 txt:- |
        awk -F'[,:]' 'NR > 1 && /#FFFFFF/ { print $2; found = 1; exit } END { if (!found) print 80 }')
    [ -n "$bar" ] && [ "$bar" -gt 0 ] && [ "$bar" -lt 80 ]
}

# Polls a command (a string for eval) for TENTHS tenths of a second and fails as soon as it
# fails: for what must not happen, where no event says that it will not.
holds_for() {
    local tenths=$1 tenth
    shift
    for ((tenth = 0; tenth < tenths; tenth++)); do
        eval "$@" || return 1
        pause_tenth
    done
    eval "$@"
}

# Reads the screen, its windows and the screenshots (ScreenProbe.cpp): far cheaper than
# ImageMagick and xdotool for the questions a test asks many times a second. The tests'
# CMake file gives its path.
screen_probe() {
    probe_missing && fail "no screen probe"
    "$KESTREL_SCREEN_PROBE" "$@"
}
# Says so when KESTREL_SCREEN_PROBE names no probe.
probe_missing() {
    [ -x "${KESTREL_SCREEN_PROBE:-}" ] && return 1
    echo "KESTREL_SCREEN_PROBE (\"${KESTREL_SCREEN_PROBE:-}\") does not name the build's screen_probe (tests/e2e/ScreenProbe.cpp)" >&2
}

# Waits until a window (the whole screen by default) shows the same picture twice in a
# row, a tenth of a second apart, and more than one colour: the program has drawn what the
# last event asked for.
settled() { screen_probe settled "${1:-root}"; }

# Saves a screenshot as a PNG file, as `import -window` does: FILE [WINDOW | X Y W H]; the
# whole screen by default.
shot() { screen_probe shot "$@"; }

# A rectangle of the screen in ImageMagick's text format, a pixel a line after a header
# line: "X,Y: (R,G,B)  #RRGGBB". X Y W H.
screen_pixels() { screen_probe pixels "$@"; }

# Moves the pointer to X1 Y1 and then on to X2 Y2, so that the program sees the pointer at
# the first place before the second. The pause between the two is by time: the X server
# merges motions that come quicker than the program reads them, so without it the program
# may never see the first place (and its enter and leave), and nothing on the screen shows
# that a place was seen.
move_via() {
    xdotool mousemove "$1" "$2" sleep 0.3 mousemove "$3" "$4"
}

# Runs ACTION (a string for eval) that opens a menu of the program under test ($app) and
# waits until the menu is shown and drawn; sets menu to its window and menu_before to the
# program's windows before it. Returns 1 when no menu opens.
open_menu_by() {
    menu_before=$(program_windows)
    eval "$1"
    wait_until 50 '[ -n "$(comm -13 <(echo "$menu_before") <(program_windows) | head -n 1)" ]' || return 1
    menu=$(comm -13 <(echo "$menu_before") <(program_windows) | head -n 1)
    settled "$menu"
}
# Alt+KEY, then LETTER: an entry of a menu of the program under test chosen from the
# keyboard, once the menu has opened.
choose_from_menu() {  # KEY LETTER
    open_menu_by "xdotool key alt+$1" || fail "Alt+${1^^} opens no menu"
    xdotool key "$2"
}

# Alt+F, E in the window WINDOW_ID (named NAME in messages): the program under test ($app)
# ends by itself with exit status 0, so with no sanitizer report on the way.
exit_by_menu() {
    activate "$1" || fail "the window \"$2\" cannot be activated"
    local status
    choose_from_menu f e
    wait_until 300 '! kill -0 "$app" 2>/dev/null' || fail "the program is still running after Alt+F, E"
    wait "$app"
    status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with exit status $status, not 0"
}

# The state of an input-range jumper whose cap has its middle at X Y of the image SHOT:
# the cap of a closed jumper is maroon, the base of an open one grey.
jumper_at() {  # SHOT X Y
    local rgbs
    rgbs=$(rgb "$1" "$2" "$3")
    case $rgbs in
        "128 0 0") echo closed ;;
        "128 128 128") echo open ;;
        *) echo "($rgbs)" ;;
    esac
}

# Waits for a visible window with exactly this name, TRIES tenths of a second at most;
# prints its id.
wait_for_window() {
    local ids
    ids=$(screen_probe windows "$1" "${2:-100}" 2>/dev/null) || return 1
    echo "${ids%%$'\n'*}"
}
