#!/usr/bin/env bash
# The demonstration's calibration page as a new user meets it, in real windows under Xvfb
# and openbox, on the simulated driver:
# - with two healthy cards, a run ends whichever way its popup is closed (Done, Previous,
#   Next, the close box, the ticked menu entry): the readings stop changing and the button
#   offers Start again;
# - with one card and no working channel, a popup closed right after Start brings no
#   "Total A/D failure" box;
# - with no card (none simulated, or no driver at all), Start brings one box that says so,
#   and no run starts;
# - with channels 0, 3 and 5 dead, the red error label shows, in two lines inside its
#   panel, and no failure box comes;
# - the photograph shows J4's pins inside the input-range highlight.
#   demo_calibration.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR [PART]
# PART runs one half, so that CTest runs both side by side: "ways" (the healthy cards and
# the photograph) or "faults" (the cards that fail).
set -uo pipefail
demo=$1 driver=$2 shots=$3 part=${4:-}
want() { [ -z "$part" ] || [ "$part" = "$1" ]; }
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
main_name="Setup Demonstration" help_name="Instructions for Settings Utility"
range_name="Input Range" calib_name="A/D Calibration" failure_name="Total A/D failure"
no_card_name="No card found"

# Pixels of a strong red in a rectangle of the screen: the error label's text. X Y W H.
red_pixels() {
    screen_pixels "$@" |
        awk -F'[(),]' 'NR > 1 && $3 >= 180 && $4 <= 80 && $5 <= 80 { n++ } END { print n + 0 }'
}
# Runs of rows with red ink in a rectangle of the screen: the label's lines of text. The
# edges of letters are a paler red, and a row through a letter may hold only those; a run
# goes on over one row without any. X Y W H.
red_lines() {
    screen_pixels "$@" |
        awk -F'[(),]' 'NR > 1 && $3 >= 140 && $3 - $4 >= 60 && $3 - $5 >= 60 { red[$2 + 0] = 1 }
            END { for (y = 0; y < 200; y++) { if (red[y] && !red[y - 1] && !red[y - 2]) n++ } print n + 0 }'
}
# How many windows with exactly this name are on screen.
count_visible() { screen_probe windows "$1" 2>/dev/null | wc -l; }

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')
park_pointer() { xdotool mousemove 5 $((screen_h - 5)); }

# Starts the demonstration: CARDS DEAD_CHANNELS [LIBRARY_PATH]. The driver's folder is
# given to the program only; an empty third argument starts it without any driver.
start_demo() {
    local path=${3-$driver}
    env LD_LIBRARY_PATH="$path${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
        KESTREL_SIM_CARDS="$1" KESTREL_SIM_DEAD_CHANNELS="$2" "$demo" &
    app=$!
    # A sanitizer build starts slowly; give it time.
    main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared"
    park_pointer
    local help
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
    activate "$help" || fail "the help dialog cannot be activated"
    xdotool key Escape
    wait_until 50 '! visible "$help_name"' || fail "Esc leaves the help dialog open"
    # Hiding the help dialog opens the input-range popup; it is not wanted here.
    local range
    range=$(wait_for_window "$range_name" 100) || fail "hiding the help dialog opens no popup \"$range_name\""
    activate "$range" && xdotool key alt+F4
    wait_until 50 '! visible "$range_name"' || fail "Alt+F4 leaves the popup \"$range_name\" open"
}

exit_demo() {
    activate "$main" || fail "the window \"$main_name\" cannot be activated"
    choose_from_menu f e
    wait_until 300 '! kill -0 "$app" 2>/dev/null' || fail "the program is still running after Alt+F, E ($1)"
    wait "$app"
    local status=$?
    app=
    [ "$status" -eq 0 ] || fail "the program ended with exit status $status, not 0 ($1)"
}

# Opens the calibration popup from its menu entry, "&Calibration", "&A/D Calibration"
# (when it is not open already); sets calib, its client origin cx, cy and size cw, ch.
open_calibration() {
    if ! visible "$calib_name"; then
        activate "$main" || fail "the window \"$main_name\" cannot be activated"
        choose_from_menu c a
    fi
    calib=$(wait_for_window "$calib_name" 100) || fail "Alt+C, A opens no popup \"$calib_name\""
    read -r cx cy < <(origin "$calib")
    cw=$(geometry "$calib" Width) ch=$(geometry "$calib" Height)
    # The A/D button, at (8,164) 75x25 on the panel, which lies at the client origin.
    button_x=$((cx + 8 + 37)) button_y=$((cy + 164 + 12))
}
snap_button() { shot "$1" $((cx + 8)) $((cy + 164)) 75 25; }
snap_list() { shot "$1" $((cx + 10)) $((cy + 10)) 240 144; }
# The button's left end, where no caption stands: lit while the pointer is over the button.
snap_button_end() { shot "$1" $((cx + 8)) $((cy + 164)) 12 25; }
# The button is at rest, neither lit by the pointer nor pressed: its end looks as it did
# before the pointer first came. A busy program may take longer than a settled screen's
# tenth of a second to see that the pointer has left, and while a run goes on the popup
# never settles (its readings change ten times a second).
button_at_rest() {
    snap_button_end "$shots/button_end_now.png" &&
        [ "$(differing "$shots/button_end_now.png" "$shots/button_end_rest.png")" = 0 ]
}
# The middle of a popup button on the screen: Previous, Next or Done, 69x26, 45 pixels
# above the client area's bottom.
popup_button() {
    local left
    case $1 in
        Previous) left=10 ;;
        Next) left=$(((cw - 69) / 2)) ;;
        Done) left=$((cw - 79)) ;;
    esac
    echo $((cx + left + 34)) $((cy + ch - 45 + 13))
}
# The close box, at the right end of the title bar.
close_box() {
    local fr ft
    read -r _ fr ft _ < <(xprop -id "$calib" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
    echo $((cx + cw + fr - 10)) $((cy - ft / 2))
}
# What the button shows, as one of "start" or "stop": the nearer of the two pictures taken
# with the button at rest.
button_state() {
    snap_button "$shots/button_now.png" || return 1
    local to_start to_stop
    to_start=$(differing "$shots/button_now.png" "$shots/button_start.png")
    to_stop=$(differing "$shots/button_now.png" "$shots/button_stop.png")
    # Pictures that cannot be compared show neither face.
    [ -n "$to_start" ] && [ -n "$to_stop" ] || return 1
    if [ "$to_start" -lt "$to_stop" ]; then echo start; else echo stop; fi
}

# Closes the calibration popup, WAY being Done, Previous, Next, closebox or menu (not
# with AFTER_START). With AFTER_START, the button is pressed first, and both clicks reach
# the program together, as they do while it is busy: the program is held meanwhile, so that
# the first pass, 100 ms after Start, cannot come between them.
close_calibration() {  # WAY [AFTER_START]
    local x y
    case $1 in
        Done | Previous | Next) read -r x y < <(popup_button "$1") ;;
        closebox) read -r x y < <(close_box) ;;
        menu)
            activate "$main" || fail "the window \"$main_name\" cannot be activated"
            choose_from_menu c a
            return
            ;;
    esac
    if [ -n "${2:-}" ]; then
        kill -STOP "$app"
        xdotool mousemove "$button_x" "$button_y" click 1 mousemove "$x" "$y" click 1
        kill -CONT "$app"
    else
        xdotool mousemove "$x" "$y" click 1
    fi
}
# After closing by WAY: Previous and Next open the only calibration popup again; the
# other ways leave it hidden.
expect_closed() {  # WAY
    case $1 in
        Previous | Next)
            # Hidden and shown again at once: the popup is there, pinned.
            wait_for_window "$calib_name" 100 >/dev/null || fail "$1 leaves no popup \"$calib_name\""
            ;;
        *) wait_until 50 '! visible "$calib_name"' || fail "$1 leaves the popup \"$calib_name\" open" ;;
    esac
}

ways="Done Previous Next closebox menu"

# Starts two healthy cards and keeps the button's two faces at rest, with the keyboard on
# it and the pointer away: Stop during a run, Start once it has been stopped.
button_faces() {
    start_demo 2 ""
    open_calibration
    park_pointer
    wait_until 50 'snap_button "$shots/button_start_fresh.png"' || fail "no screenshot of the button"
    snap_button_end "$shots/button_end_rest.png" || fail "no screenshot of the button"
    xdotool mousemove "$button_x" "$button_y" click 1
    park_pointer
    wait_until 50 'snap_button "$shots/button_stop.png" && differs "$shots/button_start_fresh.png" "$shots/button_stop.png"' ||
        fail "the button does not change when Start is pressed"
    wait_until 50 button_at_rest || fail "the button still looks lit or pressed with the pointer away"
    snap_button "$shots/button_stop.png" || fail "no screenshot of the button"
    xdotool mousemove "$button_x" "$button_y" click 1
    park_pointer
    wait_until 50 'snap_button "$shots/button_start.png" && differs "$shots/button_stop.png" "$shots/button_start.png"' ||
        fail "the button does not change when Stop is pressed"
    wait_until 50 button_at_rest || fail "the button still looks lit or pressed with the pointer away"
    snap_button "$shots/button_start.png" || fail "no screenshot of the button"
}

# ---- Two healthy cards: every way of closing ends the run ----
if want ways; then
button_faces
for way in $ways; do
    open_calibration
    snap_list "$shots/readout_before_$way.png"
    xdotool mousemove "$button_x" "$button_y" click 1
    park_pointer
    wait_until 50 '[ "$(button_state)" = stop ]' || fail "Start does not start a run (before $way)"
    wait_until 50 'snap_list "$shots/readout_run_$way.png" && differs "$shots/readout_before_$way.png" "$shots/readout_run_$way.png"' ||
        fail "the readings do not change during the run (before $way)"
    close_calibration "$way"
    expect_closed "$way"
    park_pointer
    open_calibration
    wait_until 50 '[ "$(button_state)" = start ]' ||
        fail "after closing the popup by $way, the button does not offer Start (screenshot: $shots/button_now.png)"
    # A reading on its way as the popup closed may still land; once drawn, the list stays still.
    settled "$calib" || fail "the popup does not settle after closing by $way"
    snap_list "$shots/frozen_1_$way.png"
    holds_for 10 'snap_list "$shots/frozen_2_$way.png" && [ "$(differing "$shots/frozen_1_$way.png" "$shots/frozen_2_$way.png")" = 0 ]' ||
        fail "the run goes on after the popup was closed by $way (screenshots: $shots/frozen_*_$way.png)"
    echo "closed by $way: the run ended, the button offers Start"
done
shot "$shots/healthy_end.png"

# ---- The photograph: J4 inside the input-range highlight ----
# The board image is centred on the maximised window's outer size, in client coordinates;
# the client area starts below the menu bar.
win_x=$(geometry "$main" "Absolute upper-left X") win_y=$(geometry "$main" "Absolute upper-left Y")
win_w=$(geometry "$main" Width) win_h=$(geometry "$main" Height)
read -r frame_l frame_r frame_t frame_b < <(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
# The popup stays on top: out of the way first, so that nothing covers the photograph.
visible "$calib_name" && activate "$calib" && xdotool key alt+F4
wait_until 50 '! visible "$calib_name"' || fail "Alt+F4 leaves the popup \"$calib_name\" open"
park_pointer
for w in $(program_windows); do
    [ "$w" = "$main" ] && continue
    xdotool windowmove "$w" 0 $((screen_h - 40))
done
wait_until 100 'measure_menu_bar "$shots/photo.png"' || fail "no menu bar above the client area"
photo_x=$((win_x + (outer_w - 300) / 2)) photo_y=$((win_y + bar + (outer_h - 186) / 2))
echo "photograph expected at $photo_x,$photo_y"
# J4 stands in the middle of the input-range highlight, (126,10) 62x44 on the photograph,
# which tints what it circles a little: six gilt pins, with the black strip between them,
# darker than the green board around.
j4_shown() {
    shot "$shots/photo.png" || return 1
    local x y r g b gilt=0
    for x in 151 157 162; do
        for y in 29 34; do
            read -r r g b < <(rgb "$shots/photo.png" $((photo_x + x)) $((photo_y + y)))
            [ "$r" -gt 130 ] && [ "$r" -gt $((b + 50)) ] && gilt=$((gilt + 1))
        done
    done
    read -r r g b < <(rgb "$shots/photo.png" $((photo_x + 154)) $((photo_y + 32)))
    local strip_g=$g
    read -r r g b < <(rgb "$shots/photo.png" $((photo_x + 140)) $((photo_y + 32)))
    echo "J4 on the screen: $gilt of 6 pins gilt, strip green $strip_g, board green $g"
    [ "$gilt" -eq 6 ] && [ "$strip_g" -lt $((g - 40)) ]
}
wait_until 50 j4_shown || fail "J4 does not show inside the input-range highlight (screenshot: $shots/photo.png)"
echo "J4: six gilt pins in a black strip inside the input-range highlight"
exit_demo two_cards
fi

if want faults; then
button_faces
exit_demo button_faces

# ---- One card, no working channel: a popup closed at once brings no failure box ----
start_demo 1 all
for way in Done Previous Next closebox; do
    open_calibration
    close_calibration "$way" after_start
    expect_closed "$way"
    park_pointer
    holds_for 15 '! visible "$failure_name"' ||
        fail "a box \"$failure_name\" comes after the popup was closed by $way"
    open_calibration
    wait_until 50 '[ "$(button_state)" = start ]' ||
        fail "after Start and $way at once, the button does not offer Start (screenshot: $shots/button_now.png)"
    echo "Start, then $way at once: no failure box, the button offers Start"
done
# The same popup left open does bring the box: the run was a real one.
xdotool mousemove "$button_x" "$button_y" click 1
box=$(wait_for_window "$failure_name" 100) || fail "a run with no working channel in an open popup brings no box"
activate "$box" && xdotool key Escape
wait_until 50 '! visible "$failure_name"' || fail "Esc leaves the box \"$failure_name\" open"
exit_demo no_working_channel

# ---- No card: one box says so, no run starts ----
no_card() {  # NAME, for the messages
    open_calibration
    snap_list "$shots/no_card_list_$1.png"
    xdotool mousemove "$button_x" "$button_y" click 1
    local box
    box=$(wait_for_window "$no_card_name" 100) || fail "Start without a card ($1) brings no box \"$no_card_name\""
    shot "$shots/no_card_$1.png"
    [ "$(count_visible "$no_card_name")" -eq 1 ] || fail "Start without a card ($1) brings more than one box"
    visible "$failure_name" && fail "Start without a card ($1) also brings \"$failure_name\""
    activate "$box" && xdotool key Return
    wait_until 50 '! visible "$no_card_name"' || fail "Enter leaves the box \"$no_card_name\" open"
    park_pointer
    wait_until 50 '[ "$(button_state)" = start ]' || fail "after the box ($1), the button does not offer Start"
    # Once the place where the box stood is drawn again, the list is as it was before Start,
    # and stays so: no reading comes.
    list_as_before() {
        snap_list "$shots/no_card_list_2.png" &&
            [ "$(differing "$shots/no_card_list_$1.png" "$shots/no_card_list_2.png")" = 0 ]
    }
    wait_until 30 "list_as_before $1" || fail "without a card ($1) the readout list changed after Start"
    holds_for 10 "! visible \"\$failure_name\" && ! visible \"\$no_card_name\" && list_as_before $1" ||
        fail "without a card ($1) a run started after the box"
    echo "no card ($1): one box, no run"
}
start_demo 0 ""
no_card no_simulated_card
exit_demo no_simulated_card
start_demo 2 "" ""
no_card no_driver
exit_demo no_driver

# ---- Channels 0, 3 and 5 dead: the label counts them, no failure box ----
start_demo 1 "0,3,5"
open_calibration
xdotool mousemove "$button_x" "$button_y" click 1
park_pointer
# The label, at (92,162) 160 wide on the panel, ends inside the panel (260 x 196).
wait_until 50 '[ "$(red_pixels $((cx + 92)) $((cy + 160)) 168 36)" -gt 0 ]' ||
    fail "no error label with three dead channels"
shot "$shots/three_dead.png"
holds_for 15 '! visible "$failure_name"' || fail "a box \"$failure_name\" comes while five channels read"
lines=$(red_lines $((cx + 92)) $((cy + 160)) 168 36)
[ "$lines" -eq 2 ] || fail "the error label shows $lines lines, not two (screenshot: $shots/three_dead.png)"
[ "$(red_pixels $((cx + 252)) $((cy + 160)) 8 36)" -eq 0 ] ||
    fail "the error label runs to the panel's right edge (screenshot: $shots/three_dead.png)"
echo "three dead channels: the error label in two lines, no failure box"
xdotool mousemove "$button_x" "$button_y" click 1
park_pointer
wait_until 50 '[ "$(button_state)" = start ]' || fail "Stop does not end the run with three dead channels"
exit_demo three_dead_channels
fi
echo "PASS: screenshots kept in $shots"
