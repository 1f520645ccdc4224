#!/usr/bin/env bash
# The real program in a real window under Xvfb and openbox: the window "Setup" opens
# maximised with its menu bar, the photograph is drawn 1:1 and centred on the window's
# outer size, and Alt+F, E ends the program with exit status 0.
#   main_window.sh SETTINGS_EXECUTABLE BOARD_JPG SCREENSHOT_DIR
set -uo pipefail
settings=$1 photo=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
shot="$shots/main_window.png"



pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }

start_x_session 1280 1024 || fail "no X session"
"$settings" &
app=$!

# A sanitizer build starts slowly; give it time.
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"

maximised() {
    local state
    state=$(xprop -id "$main" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
wait_until 100 maximised || fail "the window \"Setup\" is not maximised: $(xprop -id "$main" _NET_WM_STATE)"

# The window's inside (menu bar and client area) on the screen, and the frame around it.
geometry() { xwininfo -id "$main" | awk -v k="$1" -F: '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
win_x=$(geometry "Absolute upper-left X") win_y=$(geometry "Absolute upper-left Y")
win_w=$(geometry "Width") win_h=$(geometry "Height")
read -r frame_l frame_r frame_t frame_b < <(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
read -r screen_w screen_h < <(xwininfo -root | awk -F: '/Width/ { w = $2 } /Height/ { h = $2 } END { print w, h }')
[ "$outer_w" -eq "$screen_w" ] || fail "a maximised window spans the screen's width: $outer_w, not $screen_w"

# The help dialog, which the program opens by itself shortly after start, would cover the
# photograph: wait for it, then move the program's other windows aside, as a user would.
wait_for_window "Instructions for Settings Utility" 300 >/dev/null || fail "the help dialog did not open by itself"
for w in $(program_windows); do
    [ "$w" = "$main" ] && continue
    [ "$(xwininfo -id "$w" | awk -F: '/Map State/ { gsub(/ /, "", $2); print $2 }')" = IsViewable ] || continue
    xdotool windowmove "$w" 0 $((screen_h - 40))
done

wait_until 100 'measure_menu_bar "$shot"' || fail "no menu bar above a white client area (screenshot: $shot)"
[ "$(pixel "$shot" $((win_x + 3)) $((win_y + bar / 2)))" != "#FFFFFF" ] || fail "the menu bar row is white"

# The board image is centred on the window's outer size, in client coordinates.
left=$(((outer_w - 300) / 2)) top=$(((outer_h - 186) / 2))
photo_x=$((win_x + left)) photo_y=$((win_y + bar + top))
echo "window ${outer_w}x${outer_h} (inside ${win_w}x${win_h}+${win_x}+${win_y}, menu bar $bar); photo expected at $photo_x,$photo_y"

# Pixels of screen regions that differ from the same regions of the photograph, beyond the
# tolerance of decoding the JPEG; the regions leave out the highlights drawn over it.
mismatch() {
    local w=$1 h=$2 x=$3 y=$4 dir
    dir=$(mktemp -d)
    convert "$shot" -crop "${w}x${h}+$((photo_x + x))+$((photo_y + y))" +repage "$dir/screen.png"
    convert "$photo" -crop "${w}x${h}+${x}+${y}" +repage "$dir/photo.png"
    compare -metric AE -fuzz 5% "$dir/screen.png" "$dir/photo.png" null: 2>&1 | grep -o '^[0-9]*'
    rm -rf "$dir"
}
photo_shown() {
    shot "$shot" || return 1
    local edge top_middle
    edge=$(mismatch 130 186 0 0)        # edge contacts, the chip, the silkscreen
    top_middle=$(mismatch 88 90 135 0)  # between the chip and the 40-pin connector
    echo "photo regions differing: $edge of 24180 and $top_middle of 7920 pixels"
    [ "${edge:-99999}" -le 240 ] && [ "${top_middle:-99999}" -le 80 ]
}
wait_until 50 photo_shown || fail "the photograph is not drawn 1:1 at $photo_x,$photo_y (screenshot: $shot)"

# Alt+F and Alt+H open the File and Help menus (a new window of the program each), and
# Escape closes them.
timeout 20 xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowactivate "$main"
wait_until 50 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]' || fail "the window \"Setup\" cannot be activated"
shown=$(program_windows)
for keys in alt+f alt+h; do
    xdotool key "$keys"
    wait_until 50 '[ "$(program_windows)" != "$shown" ]' || fail "$keys opens no menu"
    xdotool key Escape
    wait_until 50 '[ "$(program_windows)" = "$shown" ]' || fail "Escape leaves the menu of $keys open"
done

# Alt+F, E chooses "&Exit": the program ends by itself with exit status 0.
exit_by_menu "$main" Setup
echo "PASS: screenshot kept at $shot"
