#!/usr/bin/env bash
# The demonstration's calibration page with three simulated cards, in real windows under
# Xvfb and openbox: a choice of card stands above the list; choosing "Card 2 of 3" with the
# pointer and the keyboard empties the chart, whose next run holds only the new card's
# readings (copied by Ctrl+C and read back from the clipboard), and changes the text box's
# words, which name the card chosen.
#   chart_cards.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/demo_windows.sh"
prepare_test "$shots"

start_demo_session
command -v xclip >/dev/null || fail "xclip is needed to read the clipboard"

env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=3 "$demo" &
app=$!
close_opening_help
open_calibration_popup
shot "$shots/three_cards.png" "$calib"
# The choice of card where the list's top was: (8,8), 244x24; the list below it.
choice_x=$((cx + 8 + 120)) choice_y=$((cy + 8 + 12))
[ "$(rgb "$shots/three_cards.png" 20 12)" != "255 255 255" ] || fail "no choice of card above the list"
button_x=$((cx + 8 + 37)) button_y=$((cy + 164 + 12))
plot_x=$((cx + 260 + 48 + 100)) plot_y=$((cy + 8 + 8 + 60))
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# Lines of passes on the clipboard after Ctrl+C on the chart.
passes_copied() {
    printf 'nothing yet' | xclip -i -selection clipboard
    xdotool mousemove "$plot_x" "$plot_y" click 1 key ctrl+c
    wait_until 50 '[ "$(clipboard | head -c 8)" = "Time (s)" ]' || return 1
    clipboard | tail -n +2 | grep -c $'^[0-9.]*\t'
}
# Start, until the chart holds five passes or more, then Stop.
run_a_while() {
    xdotool mousemove "$button_x" "$button_y" click 1
    wait_until 300 '[ "$(passes_copied)" -ge 5 ] 2>/dev/null' || fail "a run draws no passes on the chart"
    xdotool mousemove "$button_x" "$button_y" click 1
}

run_a_while
[ "$(passes_copied)" -ge 5 ] || fail "the first card's run left no readings on the chart"
clipboard >"$shots/card1.tsv"

# Card 2 of 3: the drop-down opened with the pointer, the line chosen by the keyboard. The
# text box's first line, at (8,202) in the client area, names the card chosen.
snap_text() { shot "$1" $((cx + 8)) $((cy + 202)) 600 16; }
snap_text "$shots/text_card1.png"
windows_before=$(program_windows | wc -l)
xdotool mousemove "$choice_x" "$choice_y" click 1
wait_until 100 '[ "$(program_windows | wc -l)" -gt "$windows_before" ]' || fail "a click on the choice of card opens no list"
shot "$shots/choice_open.png"
xdotool key Down Return
wait_until 50 '[ "$(passes_copied)" = 0 ]' || fail "choosing another card leaves the first card's readings on the chart"
wait_until 50 'snap_text "$shots/text_card2.png" && differs "$shots/text_card1.png" "$shots/text_card2.png"' ||
    fail "the text box reads the same for the second card (screenshots: $shots/text_card*.png)"
run_a_while
[ "$(passes_copied)" -ge 5 ] || fail "the second card's run draws nothing"
clipboard >"$shots/card2.tsv"
cmp -s "$shots/card1.tsv" "$shots/card2.tsv" && fail "the chart shows the same readings for both cards"
shot "$shots/card2.png" "$calib"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
