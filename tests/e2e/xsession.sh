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

# Polls a command (a string for eval) until it succeeds; tenths of a second.
wait_until() {
    local tries=$1
    shift
    for _ in $(seq 1 "$tries"); do
        eval "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A visible window with exactly this name exists.
visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# A field of xwininfo for a window ("Width", "Absolute upper-left X", ...).
geometry() { xwininfo -id "$1" | awk -v k="$2" -F: '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
# The screen position of a window's client area, as "X Y".
origin() { echo "$(geometry "$1" "Absolute upper-left X") $(geometry "$1" "Absolute upper-left Y")"; }

# Activates a window and waits until it is the active one.
activate() {
    target=$1
    xdotool windowactivate --sync "$target" 2>/dev/null || xdotool windowactivate "$target"
    wait_until 50 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$target" ]'
}

# "R G B" of one pixel of an image file.
rgb() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}' |
        sed 's/#\(..\)\(..\)\(..\)/\1 \2 \3/' | while read -r r g b; do echo $((16#$r)) $((16#$g)) $((16#$b)); done
}
# Runs of rows that hold dark ink in a rectangle of an image: its lines of text. IMAGE X Y W H.
text_lines() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 50% -negate \
        -scale "1x${5}!" -depth 8 txt:- |
        awk -F'[()]' 'NR > 1 { ink = ($2 + 0 > 0) } ink && !was { n++ } NR > 1 { was = ink } END { print n + 0 }'
}
# How many pixels of two image files differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | grep -o '^[0-9]*'; }
# The visible windows of the program under test ($app).
program_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort; }

# The menu bar is the grey band above the white client area of the window at $win_x,
# $win_y, $win_w wide: takes a screenshot into SHOT and sets $bar to the band's height,
# measured at the right edge, where no caption stands. Fails when there is no such band.
measure_menu_bar() {
    import -window root "$1" || return 1
    bar=0
    while [ $bar -lt 80 ] && [ "$(rgb "$1" $((win_x + win_w - 3)) $((win_y + bar)))" != "255 255 255" ]; do
        bar=$((bar + 1))
    done
    [ $bar -gt 0 ] && [ $bar -lt 80 ]
}

# Polls a command (a string for eval) for TENTHS tenths of a second and fails as soon as it
# fails: for what must not happen, where no event says that it will not.
holds_for() {
    local tenths=$1
    shift
    for _ in $(seq 1 "$tenths"); do
        eval "$@" || return 1
        sleep 0.1
    done
    eval "$@"
}

# Waits until a window (the whole screen by default) shows the same picture twice in a
# row, a tenth of a second apart, and more than one colour: the program has drawn what the
# last event asked for.
settled() {
    local id=${1:-root} dir
    dir=$(mktemp -d)
    for _ in $(seq 1 50); do
        if import -window "$id" "$dir/now.png" 2>/dev/null && [ -f "$dir/then.png" ] &&
            [ "$(differing "$dir/then.png" "$dir/now.png")" = 0 ] &&
            [ "$(identify -format %k "$dir/now.png")" -gt 1 ]; then
            rm -rf "$dir"
            return 0
        fi
        [ -f "$dir/now.png" ] && mv "$dir/now.png" "$dir/then.png"
        sleep 0.1
    done
    rm -rf "$dir"
    return 1
}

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
