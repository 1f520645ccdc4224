#!/usr/bin/env bash
# The demonstration utility in real windows under Xvfb and openbox, on the simulated driver.
# With two healthy cards: the card list opens by itself and shows both cards, the help
# dialog opens and Esc hides it, which opens the input-range popup; its jumpers switch as a
# radio group; on the calibration page Start keeps the readout list changing and Stop
# freezes it. With one card and no working channel: Start brings the "Total A/D failure"
# box, and Cancel (Esc) turns the button back to Start, so that the next press starts
# another run that fails again. Alt+F, E ends each run with exit status 0.
#   demo.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
main_name="Setup Demonstration" cards_name="Kestrel-16A Cards installed"
help_name="Instructions for Settings Utility" range_name="Input Range"
calib_name="A/D Calibration" failure_name="Total A/D failure"
shot="$shots/demo.png"

# Pixels of a strong red in a rectangle of the screen: the error label's text. X Y W H.
red_pixels() {
    screen_pixels "$@" |
        awk -F'[(),]' 'NR > 1 && $3 >= 180 && $4 <= 80 && $5 <= 80 { n++ } END { print n + 0 }'
}

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')

# Starts the demonstration on the simulated driver: CARDS DEAD_CHANNELS. The driver's
# folder and its settings are given to the program only.
start_demo() {
    env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        KESTREL_SIM_CARDS="$1" KESTREL_SIM_DEAD_CHANNELS="$2" "$demo" &
    app=$!
    # A sanitizer build starts slowly; give it time.
    main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared"
    # Keep the pointer off the photograph, where it would open a highlight's popup.
    xdotool mousemove 5 $((screen_h - 5))
    cards=$(wait_for_window "$cards_name" 300) || fail "the card list \"$cards_name\" did not open by itself"
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
    # The board image names the input-range highlight as the first: hiding the help dialog
    # opens its popup, pinned.
    activate "$help" || fail "the help dialog cannot be activated"
    xdotool key Escape
    wait_until 50 '! visible "$help_name"' || fail "Esc leaves the help dialog open"
    range=$(wait_for_window "$range_name" 100) || fail "hiding the help dialog opens no popup \"$range_name\""
}

# The card list: the memo inside the dialog's client area at (8,8), its text left of the
# scroll bar. Prints its lines of text once there are any.
card_list_lines() {
    local x y out=$1
    read -r x y < <(origin "$cards")
    n=0
    lines_shown() { shot "$out" && n=$(text_lines "$out" $((x + 10)) $((y + 10)) 270 85) && [ "$n" -gt 0 ]; }
    wait_until 50 lines_shown
    echo "$n"
}

# Alt+F, E chooses "&Exit": the program ends by itself with exit status 0. A program that
# stays is ended here and the failure reported at the end, so that the next run still shows
# what it can.
exit_failures=""
exit_demo() {  # NAME, for the report and the screenshot
    activate "$main" || fail "the window \"$main_name\" cannot be activated"
    open_menu_by "xdotool key alt+f" && xdotool key e
    local status
    if wait_until 300 '! kill -0 "$app" 2>/dev/null'; then
        wait "$app"
        status=$?
        app=
        [ "$status" -eq 0 ] || fail "the program ended with exit status $status, not 0 ($1)"
    else
        shot "$shots/exit_$1.png"
        exit_failures+="the program is still running after Alt+F, E ($1; screenshot: $shots/exit_$1.png). "
        kill "$app"
        wait "$app"
        app=
    fi
}

# Opens the calibration popup from its menu entry, "&Calibration", "&A/D Calibration";
# sets calib to its window and cx, cy to its client origin, where the panel lies.
open_calibration() {
    activate "$main" || fail "the window \"$main_name\" cannot be activated"
    choose_from_menu c a
    calib=$(wait_for_window "$calib_name" 100) || fail "Alt+C, A opens no popup \"$calib_name\""
    read -r cx cy < <(origin "$calib")
    # Its button, at (8,164) 75x25 on the panel, and the readout list's inside, at (8,8)
    # 244x148 less its frame.
    button_x=$((cx + 8 + 37)) button_y=$((cy + 164 + 12))
}
snap_list() { shot "$1" $((cx + 10)) $((cy + 10)) 240 144; }
press_button() { xdotool mousemove "$button_x" "$button_y" click 1; }

# ---- Two healthy cards ----
start_demo 2 ""
two_cards=$(card_list_lines "$shots/cards_two.png")
echo "card list with two cards: $two_cards lines of text"

# The jumpers of J4, at (24,8), (109,8) and (194,8) on the panel, which lies at the popup's
# client origin.
read -r rx ry < <(origin "$range")
jumper_states() {
    shot "$shot" || return 1
    local x states=""
    for x in 24 109 194; do
        states+="$(jumper_at "$shot" $((rx + x + 3)) $((ry + 8 + 9))) "
    done
    echo "${states% }"
}
expect_jumpers() {
    want=$1
    wait_until 50 '[ "$(jumper_states)" = "$want" ]' ||
        fail "$2: the jumpers are $(jumper_states), not $want"
}
expect_jumpers "closed open open" "as the popup opens"
cp "$shot" "$shots/jumpers_first.png"
xdotool mousemove $((rx + 109 + 17)) $((ry + 8 + 9)) click 1
expect_jumpers "open closed open" "after a click on the second"
cp "$shot" "$shots/jumpers_second.png"
xdotool mousemove $((rx + 194 + 17)) $((ry + 8 + 9)) click 1
expect_jumpers "open open closed" "after a click on the third"
cp "$shot" "$shots/jumpers_third.png"

# Calibration: Start fills the readout list, and the readings keep changing.
open_calibration
wait_until 50 'snap_list "$shots/readout_empty.png"' || fail "no screenshot of the readout list"
press_button
wait_until 100 'snap_list "$shots/readout_1.png" && differs "$shots/readout_empty.png" "$shots/readout_1.png"' ||
    fail "Start shows no readings (screenshots: $shots/readout_*.png)"
snap_list "$shots/readout_1.png" || fail "no screenshot of the readout list"
changed() { snap_list "$shots/readout_2.png" && differs "$shots/readout_1.png" "$shots/readout_2.png"; }
wait_until 30 changed || fail "the readings do not change while the run is on (screenshots: $shots/readout_*.png)"
[ "$(red_pixels $((cx + 92)) $((cy + 164)) 160 25)" -eq 0 ] || fail "the error label shows while every channel reads"
shot "$shots/calibration_running.png"

# Stop: once the button has changed its caption back, the list stays as it is.
shot "$shots/button_stop.png" $((cx + 8)) $((cy + 164)) 75 25
press_button
wait_until 50 'shot "$shots/button_stopped.png" $((cx + 8)) $((cy + 164)) 75 25 && differs "$shots/button_stop.png" "$shots/button_stopped.png"' ||
    fail "the button does not change when pressed during a run"
# A reading taken just before Stop may still be on its way to the list: once the popup has
# drawn it, the list must stay as it is for a second, ten of the readout's periods.
settled "$calib" || fail "the popup does not settle after Stop"
snap_list "$shots/frozen_1.png"
frozen() { snap_list "$shots/frozen_2.png" && [ "$(differing "$shots/frozen_1.png" "$shots/frozen_2.png")" = 0 ]; }
holds_for 10 frozen || fail "the readings still change after Stop (screenshots: $shots/frozen_*.png)"
exit_demo two_cards

# ---- One card whose channels give no reading ----
start_demo 1 all
one_card=$(card_list_lines "$shots/cards_one.png")
echo "card list with one card: $one_card lines of text"
[ "$one_card" -ge 1 ] && [ "$two_cards" -eq $((2 * one_card)) ] ||
    fail "the card list shows $two_cards lines for two cards and $one_card for one (screenshots: $shots/cards_*.png)"

open_calibration
for run in 1 2; do
    press_button
    box=$(wait_for_window "$failure_name" 100) ||
        fail "press $run of the button brings no box \"$failure_name\""
    shot "$shots/failure_$run.png"
    activate "$box" || fail "the box \"$failure_name\" cannot be activated"
    xdotool key Escape
    wait_until 50 '! visible "$failure_name"' || fail "Esc leaves the box \"$failure_name\" open"
    [ "$(red_pixels $((cx + 92)) $((cy + 164)) 160 25)" -gt 0 ] ||
        fail "no error label after a pass without readings"
done
exit_demo no_working_channel
[ -z "$exit_failures" ] || fail "$exit_failures"
echo "PASS: screenshots kept in $shots"
