#!/usr/bin/env bash
# The demonstration's calibration popup in real windows under Xvfb and openbox, made larger
# by a drag of the window manager's (Alt and the right button): the chart grows with it, to
# the right and downward, and the text box keeps its height at the bottom.
#   chart_resize.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/demo_windows.sh"
prepare_test "$shots"

start_demo_session

env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=1 "$demo" &
app=$!
close_opening_help
open_calibration_popup
read -r w0 h0 < <(echo "$(geometry "$calib" Width) $(geometry "$calib" Height)")
shot "$shots/before.png" "$calib" || fail "no screenshot of the popup"
# The chart at (260,8) 432x181 in the popup's client area, white inside; the panel around
# it grey; the text box, white, 48 pixels high from 99 above the bottom.
white() { [ "$(rgb "$1" "$2" "$3")" = "255 255 255" ]; }
grey() { ! white "$@"; }
chart_right=$((260 + 432)) chart_bottom=$((8 + 181))
white "$shots/before.png" $((chart_right - 4)) $((chart_bottom - 4)) || fail "the chart is not where it was laid out"
grey "$shots/before.png" $((chart_right + 3)) $((chart_bottom - 4)) || fail "the chart reaches beyond where it was laid out"

# Alt and the right button dragged from the top right of the window: openbox makes it
# larger to the right and upward (the popup opens near the bottom of the screen).
xdotool mousemove $((cx + 600)) $((cy + 40)) keydown alt mousedown 3 sleep 0.2 \
    mousemove $((cx + 650)) $((cy - 60)) sleep 0.2 mousemove $((cx + 750)) $((cy - 300)) sleep 0.2 \
    mouseup 3 keyup alt
wait_until 100 '[ "$(geometry "$calib" Width)" -gt $((w0 + 80)) ] && [ "$(geometry "$calib" Height)" -gt $((h0 + 150)) ]' ||
    fail "the drag does not make the popup larger: $(geometry "$calib" Width) x $(geometry "$calib" Height)"
settled "$calib" || fail "the larger popup does not settle"
read -r w1 h1 < <(echo "$(geometry "$calib" Width) $(geometry "$calib" Height)")
shot "$shots/after.png" "$calib" || fail "no screenshot of the larger popup"
dw=$((w1 - w0)) dh=$((h1 - h0))
white "$shots/after.png" $((chart_right + dw - 4)) $((chart_bottom + dh - 4)) ||
    fail "the chart does not grow with the popup by $dw x $dh (screenshots: $shots/before.png, $shots/after.png)"
grey "$shots/after.png" $((chart_right + dw + 3)) $((chart_bottom + dh - 4)) ||
    fail "the chart grows past the popup's right edge (screenshot: $shots/after.png)"
white "$shots/after.png" 20 $((h1 - 75)) || fail "the text box is not at the bottom (screenshot: $shots/after.png)"
grey "$shots/after.png" 20 $((h1 - 110)) || fail "the text box grows taller instead of the chart (screenshot: $shots/after.png)"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
