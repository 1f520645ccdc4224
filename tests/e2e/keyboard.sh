#!/usr/bin/env bash
# The input-range jumpers of the demonstration set with the keyboard only, in real windows
# under Xvfb and openbox, on the simulated driver. Esc on the help dialog that opens by
# itself opens the input-range popup, whose radio panel takes the keyboard: a dotted mark
# stands around the closed jumper; the arrow keys move it (round at the ends), Space closes
# the marked jumper and opens the others, and the popup's text tells the new range. Tab
# takes the keyboard (and the mark) away, Shift+Tab brings both back. Alt+F, E ends the
# program with exit status 0. Everything is checked in screenshots.
#   keyboard.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
main_name="Setup Demonstration" help_name="Instructions for Settings Utility" range_name="Input Range"
shot="$shots/keyboard.png"

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')

env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$demo" &
app=$!
# A sanitizer build starts slowly; give it time.
main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared"
# The pointer stays out of the way for good: nothing below is done with it.
xdotool mousemove 5 $((screen_h - 5))
help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
wait_until 100 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$help" ]' || fail "the help dialog does not have the keyboard"
xdotool key Escape
range=$(wait_for_window "$range_name" 100) || fail "Esc on the help dialog opens no popup \"$range_name\""
wait_until 100 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$range" ]' || fail "the popup does not have the keyboard"

# The radio panel lies at the popup's client origin; the jumpers of J4 stand at (24,8),
# (109,8) and (194,8), 34 x 18 each. The mark is a dotted frame two pixels outside a
# jumper: its black dots are counted on that frame, where nothing else is drawn.
rx=$(geometry "$range" "Absolute upper-left X") ry=$(geometry "$range" "Absolute upper-left Y")
black_on_frame() {  # X of the jumper on the panel
    local x=$((rx + $1 - 2)) y=$((ry + 8 - 2))
    convert "$shot" \( -clone 0 -crop "38x1+$x+$y" \) \( -clone 0 -crop "38x1+$x+$((y + 21))" \) \
        \( -clone 0 -crop "1x22+$x+$y" \) \( -clone 0 -crop "1x22+$((x + 37))+$y" \) -delete 0 \
        +repage -append -depth 8 txt:- 2>/dev/null | grep -c '#000000'
}
# "closed open open *..." : each jumper's state, with a star after the marked one.
panel_state() {
    shot "$shot" || return 1
    local x out=""
    for x in 24 109 194; do
        out+=$(jumper_at "$shot" $((rx + x + 3)) $((ry + 8 + 9)))
        [ "$(black_on_frame $x)" -ge 8 ] && out+="*"
        out+=" "
    done
    echo "${out% }"
}
step=0
expect() {  # KEY... then the state it must lead to
    local want=${*: -1}
    local keys=("${@:1:$#-1}")
    step=$((step + 1))
    [ ${#keys[@]} -gt 0 ] && xdotool key --delay 50 "${keys[@]}"
    wait_until 50 '[ "$(panel_state)" = "$want" ]' ||
        fail "step $step (${keys[*]:-none}): the panel shows \"$(panel_state)\", not \"$want\""
    cp "$shot" "$shots/keyboard_$step.png"
}
# The popup's text box, under the panel (56 high) and above the buttons: its first line.
text_box() { convert "$shot" -crop "200x14+$((rx + 10))+$((ry + 56 + 12))" +repage "$1"; }

expect "closed* open open"
text_box "$shots/keyboard_text_before.png"
expect Right "closed open* open"
expect space "open closed* open"
text_box "$shots/keyboard_text_after.png"
differs "$shots/keyboard_text_before.png" "$shots/keyboard_text_after.png" ||
    fail "the popup's text does not change with the range"
expect Down space "open open closed*"
expect Right "open* open closed"
expect space "closed* open open"
expect Up "closed open open*"
expect Left "closed open* open"
# Tab takes the keyboard to the popup's next control, and the mark goes with it.
expect Tab "closed open open"
expect shift+Tab "closed open* open"
expect space "open closed* open"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
