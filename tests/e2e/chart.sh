#!/usr/bin/env bash
# The demonstration's chart of readings in real windows under Xvfb and openbox, on the
# simulated driver with one card whose channel 3 gives no reading. In the calibration popup,
# Start pressed with the pointer sets the chart moving; Stop pressed with the pointer leaves
# it standing still. A click on the ±5 V jumper of J4 relabels its value axis. A screenshot
# of the popup during the run is kept as chart_running.png.
#   chart.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/demo_windows.sh"
prepare_test "$shots"
main_name="Setup Demonstration" help_name="Instructions for Settings Utility"
range_name="Input Range" calib_name="A/D Calibration"

# Cuts a rectangle of the screen into a file: OUT X Y W H.
snap() { import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"; }

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')

env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    KESTREL_SIM_CARDS=1 KESTREL_SIM_DEAD_CHANNELS=3 "$demo" &
app=$!
close_opening_help
range=$(wait_for_window "$range_name" 100) || fail "hiding the help dialog opens no popup \"$range_name\""

activate "$main" || fail "the window \"$main_name\" cannot be activated"
choose_from_menu c a
calib=$(wait_for_window "$calib_name" 100) || fail "Alt+C, A opens no popup \"$calib_name\""
read -r cx cy < <(origin "$calib")
# The panel lies at the popup's client origin: the button at (8,164) 75x25, the chart at
# (260,8) 432x181, its plot 48 pixels in from its left and 8 from its top, 372x153, its
# value labels left of that.
button_x=$((cx + 8 + 37)) button_y=$((cy + 164 + 12))
plot_x=$((cx + 260 + 48)) plot_y=$((cy + 8 + 8))
snap_plot() { snap "$1" "$plot_x" "$plot_y" 372 153; }
snap_axis() { snap "$1" $((cx + 260)) $((cy + 8)) 44 170; }
press_button() { xdotool mousemove "$button_x" "$button_y" click 1; }

settled "$calib" || fail "the popup does not settle"
snap_plot "$shots/plot_empty.png" || fail "no screenshot of the chart"
press_button
wait_until 100 'snap_plot "$shots/plot_1.png" && differs "$shots/plot_empty.png" "$shots/plot_1.png"' ||
    fail "Start draws nothing on the chart (screenshots: $shots/plot_*.png)"
# The traces scroll on while the run is on.
snap_plot "$shots/plot_1.png"
moving() { snap_plot "$shots/plot_2.png" && differs "$shots/plot_1.png" "$shots/plot_2.png"; }
wait_until 30 moving || fail "the chart stands still during the run (screenshots: $shots/plot_*.png)"
# A picture of the whole popup during the run.
import -window "$calib" "$shots/chart_running.png" || fail "no screenshot of the popup"

snap "$shots/button_stop.png" $((cx + 8)) $((cy + 164)) 75 25
press_button
wait_until 50 'snap "$shots/button_start.png" $((cx + 8)) $((cy + 164)) 75 25 && differs "$shots/button_stop.png" "$shots/button_start.png"' ||
    fail "the button does not change when pressed during the run"
# A pass may be on its way when Stop is pressed: once the popup has drawn it, a second of
# stillness.
settled "$calib" || fail "the popup does not settle after Stop"
snap_plot "$shots/frozen_1.png"
frozen() { snap_plot "$shots/frozen_2.png" && [ "$(differing "$shots/frozen_1.png" "$shots/frozen_2.png")" = 0 ]; }
holds_for 10 frozen || fail "the chart still moves after Stop (screenshots: $shots/frozen_*.png)"

# The ±5 V jumper, second of J4 at (109,8) in the range popup: the value axis is relabelled.
snap_axis "$shots/axis_10.png"
read -r rx ry < <(origin "$range")
xdotool mousemove $((rx + 109 + 17)) $((ry + 8 + 9)) click 1
relabelled() { snap_axis "$shots/axis_5.png" && differs "$shots/axis_10.png" "$shots/axis_5.png"; }
wait_until 50 relabelled || fail "the value axis stays as it was after the ±5 V jumper (screenshots: $shots/axis_*.png)"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
