#!/usr/bin/env bash
# The readings of the demonstration's chart taken away through real input under Xvfb and
# openbox: Ctrl+C on the chart, read back from the clipboard; its context menu opened by a
# right click, by the menu key and by Shift+F10; a CSV saved through the save dialog and
# read back; and saves that cannot be made: a box each time, and an earlier file kept.
#
# The program runs with a limit on the size of the files it may write (ulimit -f, with the
# signal it raises ignored): a file that would grow past it fails as on a full disk, and
# this holds when the tests run as root, whom permission bits would not stop. A folder that
# cannot be written is a path whose "folder" is a regular file, which stops root as well.
#   chart_readings.sh DEMO_EXECUTABLE DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
demo=$1 driver=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/demo_windows.sh"
prepare_test "$shots"
start_demo_session
files=$(mktemp -d)
trap 'stop_x_session; rm -rf "$files"' EXIT
command -v xclip >/dev/null || fail "xclip is needed to read the clipboard"

limit_kb=8
(
    trap '' XFSZ
    ulimit -f $limit_kb
    exec env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=1 "$demo"
) &
app=$!
close_opening_help
open_calibration_popup
# With one card no choice of card is offered: the list's white starts at the panel's top.
shot "$shots/one_card.png" "$calib"
[ "$(rgb "$shots/one_card.png" 20 12)" = "255 255 255" ] || fail "a choice of card stands above the list of a single card"
# The panel lies at the popup's client origin: the button at (8,164), the chart at (260,8)
# 432x181, its plot 48 pixels in from its left and 8 from its top.
button_x=$((cx + 8 + 37)) button_y=$((cy + 164 + 12))
plot_x=$((cx + 260 + 48 + 100)) plot_y=$((cy + 8 + 8 + 60))
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clear_clipboard() { printf 'nothing yet' | xclip -i -selection clipboard; }
# The clipboard holds the chart's readings: the header, then at least N lines of passes.
holds_readings() {
    local text
    text=$(clipboard) || return 1
    [ "$(printf '%s\n' "$text" | head -n 1)" = "$(printf 'Time (s)\tChannel 0 (V)\tChannel 1 (V)\tChannel 2 (V)\tChannel 3 (V)\tChannel 4 (V)\tChannel 5 (V)\tChannel 6 (V)\tChannel 7 (V)')" ] &&
        [ "$(printf '%s\n' "$text" | tail -n +2 | grep -c $'^[0-9.]*\t')" -ge "$1" ]
}
menu_open() { [ "$(program_windows | wc -l)" -gt "$windows_before" ]; }
windows_before=$(program_windows | wc -l)

# A run until the chart holds five passes, then Stop: the chart holds what it drew. The run
# stays short, well within the file-size limit that the full-disk case below relies on:
# each copy waits only for the clipboard to be filled, not for more passes to come.
copied_during_run() {
    clear_clipboard
    xdotool mousemove "$plot_x" "$plot_y" click 1 key ctrl+c
    wait_until 50 '[ "$(clipboard | head -c 8)" = "Time (s)" ]' && holds_readings 5
}
xdotool mousemove "$button_x" "$button_y" click 1
wait_until 60 copied_during_run || fail "a run draws no passes on the chart"
xdotool mousemove "$button_x" "$button_y" click 1

# Ctrl+C on the chart, which a click gave the keyboard.
clear_clipboard
xdotool mousemove "$plot_x" "$plot_y" click 1
xdotool key ctrl+c
wait_until 50 'holds_readings 5' || fail "Ctrl+C on the chart puts no readings on the clipboard: $(clipboard | head -n 3)"
clipboard >"$shots/clipboard.tsv"

# The context menu by a right click: "Copy readings".
clear_clipboard
xdotool mousemove "$plot_x" "$plot_y" click 3
wait_until 50 menu_open || fail "a right click on the chart opens no menu"
shot "$shots/menu_right_click.png"
xdotool key c
wait_until 50 'holds_readings 5' || fail "\"Copy readings\" from the right-click menu copies nothing"

# By the menu key, then by Shift+F10, on the chart that has the keyboard.
for keys in Menu shift+F10; do
    clear_clipboard
    xdotool key "$keys"
    wait_until 50 menu_open || fail "$keys on the chart opens no menu"
    xdotool key c
    wait_until 50 'holds_readings 5' || fail "\"Copy readings\" from the menu of $keys copies nothing"
done

# Save readings… through the dialog, by the keyboard: the file read back is the clipboard's
# table with commas and CRLF line ends.
save_through_dialog() {  # FILE_NAME
    activate "$calib" || fail "the popup \"$calib_name\" cannot be activated"
    xdotool mousemove "$plot_x" "$plot_y" click 1
    xdotool key shift+F10
    wait_until 50 menu_open || fail "Shift+F10 opens no menu"
    xdotool key s
    dialog=$(wait_for_window "Save readings" 100) || fail "\"Save readings…\" opens no dialog \"Save readings\""
    activate "$dialog" || fail "the save dialog cannot be activated"
    # The name is read back from the field, through the clipboard, before Return: the dialog
    # writes the name of a file it finds in its folder into the field, which on a loaded
    # machine may come while the name is still being typed (seen in a soak: the rest of the
    # name went after it, and "full.csv.csv" was saved).
    local _ field
    for _ in 1 2 3; do
        xdotool key ctrl+a
        xdotool type --delay 20 "$1"
        settled "$dialog"
        clear_clipboard
        xdotool key ctrl+a ctrl+c
        wait_until 20 'field=$(clipboard) && [ "$field" != "nothing yet" ]'
        field_holds "$1" && break
    done
    field_holds "$1" || fail "the save dialog's name field holds \"$field\", not \"$1\""
    # The dialog's completer lists the names that match what was typed once it has read the
    # folder, which on a loaded machine may come after the last key: Return then takes the
    # completion and leaves the dialog open, and a user presses it again. It is pressed
    # again only while the dialog still has the keyboard (a question that it asks takes it).
    for _ in 1 2 3; do
        xdotool key Return
        wait_until 100 'dialog_done' && return 0
    done
}
# The name field read back ($field) holds FILE_NAME, or its name alone, as the dialog shows
# it in that folder.
field_holds() { [ "$field" = "$1" ] || [ "$field" = "${1##*/}" ]; }
# The save dialog has closed, or has handed the keyboard to a window of its own.
dialog_done() {
    ! screen_probe windows 'Save readings' 2>/dev/null | grep -qx "$dialog" ||
        [ "$(xdotool getactivewindow 2>/dev/null)" != "$dialog" ]
}
save_through_dialog "$files/readings.csv"
wait_until 100 '[ -s "$files/readings.csv" ]' || fail "the dialog saved no file"
wait_until 50 '! visible "Save readings"' || fail "the save dialog stays open"
tr -d '\r' <"$files/readings.csv" | tr ',' '\t' >"$shots/saved.tsv"
cmp -s "$shots/saved.tsv" "$shots/clipboard.tsv" ||
    fail "the CSV read back differs from what Ctrl+C copied (files: $shots/saved.tsv, $shots/clipboard.tsv)"
grep -q $'\r$' "$files/readings.csv" || fail "the CSV's lines do not end in CRLF"

# A folder that cannot be written: its "folder" is a regular file. A box says so.
echo "a plain file" >"$files/plain"
save_through_dialog "$files/plain/readings.csv"
box=$(wait_for_window "Not saved" 100) || fail "saving into a folder that cannot be written shows no box"
shot "$shots/box_folder.png" "$box"
activate "$box" && xdotool key Return
wait_until 50 '! visible "Not saved"' || fail "the box stays open"
[ "$(cat "$files/plain")" = "a plain file" ] || fail "the file in the folder's place changed"

# A full disk: a run long enough for more than the program may write, over an earlier file.
printf 'an earlier file\n' >"$files/full.csv"
xdotool mousemove "$button_x" "$button_y" click 1
big_enough() { xdotool mousemove "$plot_x" "$plot_y" click 1 key ctrl+c && [ "$(clipboard | wc -c)" -gt $((limit_kb * 1024 + 512)) ]; }
wait_until 600 big_enough || fail "the readings never outgrow the limit"
xdotool mousemove "$button_x" "$button_y" click 1
xdotool mousemove "$plot_x" "$plot_y" click 1
save_through_dialog "$files/full.csv"
# The dialog asks before it replaces the earlier file.
asking() { [ "$(screen_probe windows 'Save readings' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until 50 asking || fail "the dialog does not ask before it replaces the earlier file"
xdotool key alt+y
box=$(wait_for_window "Not saved" 100) || fail "a save onto a full disk shows no box"
shot "$shots/box_full.png" "$box"
activate "$box" && xdotool key Return
[ "$(cat "$files/full.csv")" = "an earlier file" ] || fail "the earlier file was changed by a save that failed"
[ "$(ls "$files" | wc -l)" = 3 ] || fail "a temporary file was left beside it: $(ls "$files")"

exit_by_menu "$main" "$main_name"
echo "PASS: screenshots kept in $shots"
