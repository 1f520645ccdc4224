#!/usr/bin/env bash
# The setup supporter's dialogs in the real program: the help dialog opens by itself shortly
# after start, its Start button and Esc hide it, the Help menu brings it and the
# technical-support dialog back, and Esc hides the technical-support dialog.
#   help_dialogs.sh SETTINGS_EXECUTABLE SCREENSHOT_DIR
set -uo pipefail
settings=$1 shots=$2
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
help_name="Instructions for Settings Utility"
tech_name="Technical Support"



# Chooses an entry of the Help menu by its underlined letter.
help_menu() {
    activate "$main" || fail "the window \"Setup\" cannot be activated"
    choose_from_menu h "$1"
}

start_x_session 1280 1024 || fail "no X session"
"$settings" &
app=$!

# A sanitizer build starts slowly; give it time.
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
shot "$shots/help_dialog.png"

# The dialog opens over the photograph. Once it hides, the main window finds the pointer
# wherever Start stood, and a highlight there opens its popup, which takes the keyboard: as
# late as the loaded program gets to it, so no wait could rule it out. So the dialog is
# first moved into the empty top left of the window, and Start clicked there.
xdotool windowmove "$help" 40 100
wait_until 50 '[ "$(geometry "$help" "Absolute upper-left X")" -lt 300 ] && [ "$(geometry "$help" "Absolute upper-left Y")" -lt 300 ]' ||
    fail "the help dialog cannot be moved"
# The Start button stands centred at the bottom of the dialog, 8 pixels above its edge.
x=$(geometry "$help" "Absolute upper-left X") y=$(geometry "$help" "Absolute upper-left Y")
w=$(geometry "$help" "Width") h=$(geometry "$help" "Height")
# 200 pixels times the screen's factor, min(1024 / 450, 1280 / 800) = 1.6, at the standard
# text size: nothing grows it.
[ "$w" -eq 320 ] || fail "the help dialog's client area is $w pixels wide, not 320 (screenshot: $shots/help_dialog.png)"
xdotool mousemove $((x + w / 2)) $((y + h - 8 - 12)) click 1
wait_until 50 '! visible "$help_name"' || fail "Start leaves the help dialog open (screenshot: $shots/help_dialog.png)"

help_menu o
wait_for_window "$help_name" 100 >/dev/null || fail "Help, How to use this program does not show the help dialog"
activate "$help" || fail "the help dialog cannot be activated"
xdotool key Escape
wait_until 50 '! visible "$help_name"' || fail "Esc leaves the help dialog open"

help_menu t
tech=$(wait_for_window "$tech_name" 100) || fail "Help, Technical Support does not show the technical-support dialog"
shot "$shots/technical_support.png"
activate "$tech" || fail "the technical-support dialog cannot be activated"
xdotool key Escape
wait_until 50 '! visible "$tech_name"' || fail "Esc leaves the technical-support dialog open"

help_menu o
wait_for_window "$help_name" 100 >/dev/null || fail "the help dialog does not come back a second time"
visible Setup || fail "the main window went away"

kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=
echo "PASS: screenshots kept in $shots"
