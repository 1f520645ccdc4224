#!/usr/bin/env bash
# Published properties of the components through real input, in the demonstration under
# Xvfb and openbox: where the pointer rests on the photograph the board's hint shows as a
# tooltip, a right click there opens the board's context menu, and choosing "Technical
# Support" in it runs the entry's event, which opens that dialog.
#   published.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
main_name="Setup Demonstration" help_name="Instructions for Settings Utility"
cards_name="Kestrel-16A Cards installed" range_name="Input Range" tech_name="Technical Support"
shot="$shots/published.png"

# A visible tooltip window. The program is the only client of this display besides the
# window manager.
tooltip_shown() {
    local w
    for w in $(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
    done
    return 1
}
# A visible window whose top left corner is at X, Y: a menu opened at the pointer.
window_at() {
    local w
    for w in $(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null); do
        [ "$(geometry "$w" "Absolute upper-left X")" = "$1" ] && [ "$(geometry "$w" "Absolute upper-left Y")" = "$2" ] &&
            return 0
    done
    return 1
}
# Hides a window of the program the way its user would: activate it, then Esc or Alt+F4.
dismiss() {  # NAME KEY
    local id
    id=$(wait_for_window "$1" 300) || fail "no window \"$1\" appeared"
    activate "$id" || fail "the window \"$1\" cannot be activated"
    xdotool key "$2"
    wait_until 50 '! visible "$1"' || fail "$2 leaves \"$1\" open"
}

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')
env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=1 "$demo" &
app=$!
main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared"
xdotool mousemove 5 $((screen_h - 5))
# What opens by itself goes, so that the photograph is free: the card list, the help
# dialog, and the pinned popup that hiding the help dialog opens.
# Both open within moments of each other, and the later one takes the focus: wait for both
# before dismissing either.
wait_for_window "$cards_name" 300 >/dev/null || fail "the card list did not open by itself"
wait_for_window "$help_name" 300 >/dev/null || fail "the help dialog did not open by itself"
dismiss "$cards_name" Escape
dismiss "$help_name" Escape
dismiss "$range_name" alt+F4

# The board is centred on the window's outer size, in client coordinates below the menu bar.
win_x=$(geometry "$main" "Absolute upper-left X") win_y=$(geometry "$main" "Absolute upper-left Y")
win_w=$(geometry "$main" "Width") win_h=$(geometry "$main" "Height")
read -r frame_l frame_r frame_t frame_b < <(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
wait_until 100 'measure_menu_bar "$shot"' || fail "no menu bar above a white client area (screenshot: $shot)"
board_x=$((win_x + (outer_w - 300) / 2)) board_y=$((win_y + bar + (outer_h - 186) / 2))
# A spot of the photograph that no highlight covers.
spot_x=$((board_x + 60)) spot_y=$((board_y + 150))

activate "$main" || fail "the window \"$main_name\" cannot be activated"
# A tooltip comes after a motion over the board that the program sees as its own.
move_via "$spot_x" "$spot_y" $((spot_x + 2)) "$spot_y"
wait_until 50 tooltip_shown || fail "resting on the board shows no tooltip"
shot "$shots/tooltip.png"
echo "tooltip shown: screenshot kept at $shots/tooltip.png"

xdotool click 3
wait_until 50 'window_at "$((spot_x + 2))" "$spot_y"' || fail "a right click on the board opens no context menu"
shot "$shots/context_menu.png"
xdotool key t
wait_for_window "$tech_name" 100 >/dev/null || fail "\"Technical Support\" in the context menu opens no dialog"
shot "$shots/context_menu_chosen.png"

# Alt+F, E ends the program with exit status 0: no sanitizer report on the way.
exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
