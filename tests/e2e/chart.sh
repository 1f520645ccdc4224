#!/usr/bin/env bash
# The demonstration's chart of readings in real windows under Xvfb and openbox, on the
# simulated driver with one card whose channel 3 gives no reading. In the calibration popup,
# Start pressed with the pointer sets the chart moving; a jumper of J4 moved during the run
# is marked on the chart, where it fell, with the new range; Stop pressed with the pointer
# leaves the chart standing still. A click on the ±5 V jumper of J4 relabels its value axis.
# A channel is chosen by a click on its legend entry, by the arrow keys on the chart and by a
# click on its line in the list: its trace stays while the others fade, and they come back
# when the choice is undone. A screenshot of the popup during the run is kept as
# chart_running.png.
#   chart.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/demo_windows.sh"
prepare_test "$shots"

start_demo_session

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
snap_plot() { shot "$1" "$plot_x" "$plot_y" 372 153; }
snap_axis() { shot "$1" $((cx + 260)) $((cy + 8)) 44 170; }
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

# The "0 to 10 V" jumper, third of J4 at (194,8) in the range popup, moved during the run: a
# dashed black line (no trace is black) where the range changed, the new range on white
# beside it, and the line scrolls on with the passes.
read -r rx ry < <(origin "$range")
xdotool mousemove $((rx + 194 + 17)) $((ry + 8 + 9)) click 1
# The plot's column that is black for more than half its height, if there is one.
mark_x() {
    snap_plot "$shots/mark.png" &&
        convert "$shots/mark.png" -fill white +opaque black -negate -colorspace gray -scale '372x1!' -depth 8 txt:- |
        awk -F'[:(),]+' 'NR > 1 && $4 + 0 > 128 { print $1; found = 1; exit } END { exit !found }'
}
wait_until 50 mark_x >/dev/null || fail "the range changed during the run is not marked on the chart (screenshot: $shots/mark.png)"
marked_at=$(mark_x)
cp "$shots/mark.png" "$shots/mark_1.png"
# The label, left of the line at the newest edge: dark ink in the plot's top text row.
ink=$(convert "$shots/mark_1.png" -crop "90x14+$((marked_at - 90))+1" +repage -colorspace gray -threshold 40% \
    -negate -format '%[fx:round(mean*w*h)]' info:)
[ "${ink:-0}" -ge 20 ] || fail "no range stands beside the mark (screenshot: $shots/mark_1.png)"
wait_until 100 '[ "$(mark_x)" -le $((marked_at - 5)) ] 2>/dev/null' ||
    fail "the mark stays at column $marked_at while the passes move on (screenshots: $shots/mark*.png)"
# A picture of the whole popup during the run.
shot "$shots/chart_running.png" "$calib" || fail "no screenshot of the popup"

shot "$shots/button_stop.png" $((cx + 8)) $((cy + 164)) 75 25
press_button
wait_until 50 'shot "$shots/button_start.png" $((cx + 8)) $((cy + 164)) 75 25 && differs "$shots/button_stop.png" "$shots/button_start.png"' ||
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

# Choosing a channel, seen on the legend's strokes: a column through them at (387,8) in the
# chart. legend_read prints one character per stroke, top to bottom, the channel's digit
# where its colour is full and "." where it is faded; then the middle row of each stroke.
legend_read() {
    convert "$1" -depth 8 txt:- | awk -F'[:(),]+' '
        BEGIN {
            split("0 114 178|213 94 0|0 158 115|204 121 167|230 159 0|86 180 233|64 64 64|240 228 66", P, "|")
            for (c = 1; c <= 8; c++) {
                split(P[c], v, " ")
                full[v[1] " " v[2] " " v[3]] = c - 1
                faded[int((v[1] + 765) / 4) " " int((v[2] + 765) / 4) " " int((v[3] + 765) / 4)] = "."
            }
        }
        NR > 1 {
            key = $4 " " $5 " " $6
            mark = key in full ? full[key] : key in faded ? "." : ""
            if (mark != "" && prev == "") { states = states mark; first = $2 }
            if (mark == "" && prev != "") rows = rows " " int((first + $2 - 1) / 2)
            prev = mark
        }
        END { print states rows }'
}
legend() { shot "$shots/legend.png" $((cx + 260 + 387)) $((cy + 8 + 8)) 1 170 && legend_read "$shots/legend.png"; }
shows() { [ "$(legend | cut -d' ' -f1)" = "$1" ]; }
# Pixels of a trace colour on the plot: R G B.
on_plot() {
    snap_plot "$shots/traces.png" &&
        convert "$shots/traces.png" -fill black +opaque "rgb($1,$2,$3)" -fill white -opaque "rgb($1,$2,$3)" \
            -format '%[fx:round(mean*w*h)]' info:
}
read -r none rows < <(legend)
[ "$none" = 01234567 ] || fail "the legend does not show eight channels in full colour: \"$none\" (screenshot: $shots/legend.png)"
read -r -a stroke <<<"$rows"
legend_click() { xdotool mousemove $((cx + 260 + 400)) $((cy + 8 + 8 + stroke[$1])) click 1; }

# A click on channel 2's legend entry: its trace keeps its colour, channel 0's (on top until
# now) fades; a second click brings the others back.
[ "$(on_plot 0 114 178)" -gt 0 ] || fail "channel 0's trace is not on the plot (screenshot: $shots/traces.png)"
legend_click 2
wait_until 50 'shows ..2.....' || fail "a click on channel 2's legend entry does not choose it: \"$(legend)\" (screenshot: $shots/legend.png)"
wait_until 50 '[ "$(on_plot 0 114 178)" = 0 ] && [ "$(on_plot 0 158 115)" -gt 0 ]' ||
    fail "channel 2 chosen, the plot does not show its trace alone in full colour (screenshot: $shots/traces.png)"
legend_click 2
wait_until 50 'shows 01234567' || fail "a second click on the legend entry does not undo the choice: \"$(legend)\""
wait_until 50 '[ "$(on_plot 0 114 178)" -gt 0 ]' || fail "the other traces do not come back (screenshot: $shots/traces.png)"

# The arrow keys on the chart, which a click on its plot gives the keyboard: Up from no
# choice to the last channel, Down past it to none and on to the first; Esc undoes.
xdotool mousemove $((plot_x + 100)) $((plot_y + 60)) click 1
shows 01234567 || fail "a click on the plot chose a channel: \"$(legend)\""
for step in "Up .......7" "Down 01234567" "Down 0......." "Escape 01234567"; do
    read -r key want <<<"$step"
    xdotool key "$key"
    wait_until 50 "shows '$want'" || fail "$key on the chart: the legend shows \"$(legend)\", not \"$want\""
done
visible "$calib_name" || fail "Esc on the chart with a channel chosen closed the popup"

# A click on a line of the list, at (8,8) in the client area: the first line, then the
# sixth, its place found from the first line's highlight.
list_x=$((cx + 8)) list_y=$((cy + 8))
xdotool mousemove $((list_x + 60)) $((list_y + 5)) click 1
wait_until 50 'shows 0.......' || fail "a click on the list's first line does not choose channel 0: \"$(legend)\""
# The highlight's rows, at the list's right, where no text reaches.
shot "$shots/list.png" "$calib"
read -r band_top band_end < <(convert "$shots/list.png" -crop "1x140+230+10" +repage -depth 8 txt:- |
    awk -F'[:(),]+' 'NR > 1 && !($4 == 255 && $5 == 255 && $6 == 255) { if (top == "") top = $2; end = $2 }
        END { print top, end + 1 }')
line_h=$((band_end - band_top))
[ "$line_h" -ge 8 ] 2>/dev/null || fail "the chosen line is not highlighted in the list (screenshot: $shots/list.png)"
xdotool mousemove $((list_x + 60)) $((cy + 10 + band_top + 5 * line_h + line_h / 2)) click 1
wait_until 50 'shows .....5..' || fail "a click on the list's sixth line does not choose channel 5: \"$(legend)\""
legend_click 5
wait_until 50 'shows 01234567' || fail "a click on the chosen channel's legend entry does not undo a choice made in the list"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
