#!/usr/bin/env bash
# The read-only text box of a highlight's popup, reached with Tab, shows that it has the
# keyboard as a text box does in any desktop program (a caret), in real windows under Xvfb
# and openbox; the next Tab takes the keyboard on and the text box looks as it did. Checked
# in screenshots.
#   text_box_focus.sh SETTINGS_EXECUTABLE SCREENSHOT_DIR
set -uo pipefail
settings=$1 shots=$2
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
adc="ADC DIO Connector" help_name="Instructions for Settings Utility"

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')
"$settings" &
app=$!
# A sanitizer build starts slowly; give it time.
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
# The pointer stays out of the way: nothing below is done with it.
xdotool mousemove 5 $((screen_h - 5))
help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
activate "$help" || fail "the help dialog cannot be activated"
xdotool key Escape
wait_until 50 "! visible \"$help_name\"" || fail "Esc leaves the help dialog open"
activate "$main" || fail "the main window cannot be activated"
choose_from_menu o a
popup=$(wait_for_window "$adc" 100) || fail "Alt+O, A opens no popup \"$adc\""
wait_until 100 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$popup" ]' || fail "the popup does not have the keyboard"
settled "$popup" || fail "the popup does not settle"

# The text box stands 6 pixels in from the left, its bottom 51 pixels above the client
# area's, 120 high; the caret stands at the start of its first line, in its top left corner.
px=$(geometry "$popup" "Absolute upper-left X") py=$(geometry "$popup" "Absolute upper-left Y")
ph=$(geometry "$popup" "Height")
text_box_corner() { shot "$1" $((px + 7)) $((py + ph - 51 - 120 + 1)) 40 24; }
text_box_corner "$shots/text_box_unfocused.png" || fail "no screenshot"
# A caret blinks: the corner is watched for longer than one blink.
focus_shown() {
    wait_until 12 'text_box_corner "$shots/text_box_now.png" && differs "$shots/text_box_unfocused.png" "$shots/text_box_now.png"'
}

tabs=0
until focus_shown; do
    tabs=$((tabs + 1))
    [ $tabs -le 6 ] || fail "six presses of Tab never showed the focus in the text box (its corner: $shots/text_box_now.png)"
    xdotool key Tab
done
cp "$shots/text_box_now.png" "$shots/text_box_focused.png"
echo "the text box shows the focus after $tabs presses of Tab"
[ $tabs -ge 1 ] || fail "the text box showed the focus before any Tab"
xdotool key Tab
unfocused_look() { text_box_corner "$shots/text_box_now.png" && [ "$(differing "$shots/text_box_unfocused.png" "$shots/text_box_now.png")" = 0 ]; }
# Longer than a blink, so that a caret between two flashes is not taken for none.
wait_until 30 unfocused_look && holds_for 12 unfocused_look ||
    fail "the next Tab leaves the text box looking focused ($shots/text_box_now.png)"
exit_by_menu "$main" Setup
echo "PASS: screenshots kept in $shots"
