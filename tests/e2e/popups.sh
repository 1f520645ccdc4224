#!/usr/bin/env bash
# The highlights' popups under Xvfb and openbox, driven by real pointer and keyboard input,
# walked through every row of their state table:
#
#   state            popup    pinned  closes when the pointer leaves it  entry
#   NoPopup          none     -       -                                  no tick
#   Hidden           hidden   -       -                                  no tick
#   Open             shown    no      -                                  no tick
#   PinnedByPointer  shown    yes     yes                                ticked
#   Pinned           shown    yes     no                                 ticked
#
# and through what a real desktop adds: a menu's pointer grab, the window manager's frame,
# its focus rules, its title-bar buttons, and a window that is un-maximised and moved.
#   popups.sh SETTINGS_EXECUTABLE BOARD_JPG SCREENSHOT_DIR
set -uo pipefail
settings=$1 photo=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
# The photograph, read a pixel at a time below, as PNG: the probe reads it far quicker.
convert "$photo" "$shots/board.png" || fail "the photograph $photo cannot be read"
photo=$shots/board.png
adc="ADC DIO Connector" dac="DAC Connector" help_name="Instructions for Settings Utility"
shot="$shots/popups.png"

start_x_session 1280 1024 || fail "no X session"

# Starts the program and waits until it is ready for input: maximised, the help dialog
# that opens by itself hidden again by its Start button.
start_program() {
    "$settings" &
    app=$!
    # A sanitizer build starts slowly; give it time.
    main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
    wait_until 100 'xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ' ||
        fail "the window \"Setup\" is not maximised"
    local help
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
    activate "$help" || fail "the help dialog cannot be activated"
    # Start is the help dialog's default button. The main window names no first highlight,
    # so Start only hides the dialog.
    xdotool key Return
    wait_until 50 "! visible \"$help_name\"" || fail "Start leaves the help dialog open"
    visible "$adc" || visible "$dac" && fail "Start opened a popup, though no first highlight is named"
    locate_board
}

# Where the board stands: it is centred on the window's outer size, in client coordinates
# below the menu bar. Sets win_x, win_y, bar, outer_w, outer_h, board_x, board_y and the
# middle of each ring.
locate_board() {
    win_x=$(geometry "$main" "Absolute upper-left X") win_y=$(geometry "$main" "Absolute upper-left Y")
    win_w=$(geometry "$main" "Width") win_h=$(geometry "$main" "Height")
    local l r t b
    read -r l r t b < <(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
    outer_w=$((win_w + l + r)) outer_h=$((win_h + t + b))
    wait_until 100 'measure_menu_bar "$shot"' || fail "no menu bar above a white client area"
    board_x=$((win_x + (outer_w - 300) / 2)) board_y=$((win_y + bar + (outer_h - 186) / 2))
    adc_x=$((board_x + 260)) adc_y=$((board_y + 96))
    dac_x=$((board_x + 171)) dac_y=$((board_y + 143))
    off_x=$((board_x + 40)) off_y=$((board_y + 40))
    xdotool mousemove "$off_x" "$off_y"
    settled || fail "the screen does not settle with the pointer off the rings"
    shot "$shots/idle.png"
}

# A ring is lit when its crest differs clearly from the idle screenshot.
crest_of() { case $1 in "$adc") echo "$((board_x + 291)) $((board_y + 96))" ;; *) echo "$((board_x + 199)) $((board_y + 143))" ;; esac; }
ring_lit() {
    local x y r g b ir ig ib
    read -r x y < <(crest_of "$1")
    shot "$shot" || return 1
    read -r r g b < <(rgb "$shot" "$x" "$y")
    read -r ir ig ib < <(rgb "$shots/idle.png" "$x" "$y")
    [ $(((r - ir) * (r - ir) + (g - ig) * (g - ig) + (b - ib) * (b - ib))) -ge 900 ]
}
expect_lit() { wait_until 30 "ring_lit \"$1\"" || fail "$2: the ring of \"$1\" is not lit"; }
expect_idle() { wait_until 30 "! ring_lit \"$1\"" || fail "$2: the ring of \"$1\" is still lit"; }
expect_shown() { popup=$(wait_for_window "$1" 100) || fail "$2: no window \"$1\""; }
expect_hidden() { wait_until 50 "! visible \"$1\"" || fail "$2: \"$1\" is still open"; }
# A window that should not appear, or not go: give the program time to do the wrong thing,
# watching all the while.
expect_stays_hidden() { holds_for 7 "! visible \"$1\"" || fail "$2: \"$1\" opened"; }
expect_stays_shown() { holds_for 7 "visible \"$1\"" || fail "$2: \"$1\" closed"; }

# The Options menu opened from the keyboard. Sets menu to its window.
open_options() {
    activate "$main" || fail "the window \"Setup\" cannot be activated"
    open_menu_by "xdotool key alt+o" || fail "Alt+O opens no menu"
}
# The same menu opened by a click on its title, just left of where it drops down ($title_x).
click_options() {
    open_menu_by 'xdotool mousemove "$title_x" $((win_y + bar / 2)) click 1' || fail "a click on Options opens no menu"
}
# Chooses the first entry with the pointer, in the menu's upper half.
click_first_entry() {
    xdotool mousemove $(($(geometry "$menu" "Absolute upper-left X") + 40)) \
        $(($(geometry "$menu" "Absolute upper-left Y") + $(geometry "$menu" "Height") / 4)) click 1
}
# The tick area of both entries: the left 24 pixels of the menu, into OUT.
tick_area() {
    local mx my mh
    mx=$(geometry "$menu" "Absolute upper-left X") my=$(geometry "$menu" "Absolute upper-left Y")
    mh=$(geometry "$menu" "Height")
    shot "$1" "$mx" "$my" 24 "$mh"
}
# Reads the ticks of both entries against the menu as it was before anything was ticked:
# sets adc_tick and dac_tick to ticked or plain. An entry that was ticked and unticked
# again must look like one never ticked, with no empty box.
read_ticks() {
    open_options
    tick_area "$shots/ticks.png"
    xdotool key Escape
    wait_until 50 '[ -z "$(comm -13 <(echo "$menu_before") <(program_windows))" ]'
    local h upper lower
    h=$(identify -format %h "$shots/ticks.png")
    upper=$(compare -metric AE "$shots/ticks.png[24x$((h / 2))+0+0]" "$shots/ticks_plain.png[24x$((h / 2))+0+0]" null: 2>&1 | grep -o '^[0-9]*')
    lower=$(compare -metric AE "$shots/ticks.png[24x$((h - h / 2))+0+$((h / 2))]" "$shots/ticks_plain.png[24x$((h - h / 2))+0+$((h / 2))]" null: 2>&1 | grep -o '^[0-9]*')
    # A tick area that cannot be compared must not read as plain.
    [ -n "$upper" ] && [ -n "$lower" ] ||
        fail "the menu's tick areas cannot be compared ($shots/ticks.png against $shots/ticks_plain.png)"
    adc_tick=plain dac_tick=plain
    [ "$upper" -ge 10 ] && adc_tick=ticked
    [ "$lower" -ge 10 ] && dac_tick=ticked
    { [ "$upper" -eq 0 ] || [ "$upper" -ge 10 ]; } || fail "the ADC entry's tick area is neither plain nor ticked ($upper pixels differ)"
    { [ "$lower" -eq 0 ] || [ "$lower" -ge 10 ]; } || fail "the DAC entry's tick area is neither plain nor ticked ($lower pixels differ)"
}
expect_ticks() {
    read_ticks
    [ "$adc_tick $dac_tick" = "$1 $2" ] || fail "$3: the entries read \"$adc_tick $dac_tick\", not \"$1 $2\""
}

# The popup's client area and its buttons, for the window in $popup.
popup_geometry() {
    px=$(geometry "$popup" "Absolute upper-left X") py=$(geometry "$popup" "Absolute upper-left Y")
    pw=$(geometry "$popup" "Width") ph=$(geometry "$popup" "Height")
}
# The outer top left of the popup's frame, as the window manager placed it, is X Y.
expect_popup_at() {  # X Y WHAT
    local fl fr ft fb
    read -r fl fr ft fb < <(xprop -id "$popup" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
    popup_geometry
    [ "$((px - fl)) $((py - ft))" = "$1 $2" ] || fail "$3 stands at $((px - fl)),$((py - ft)), not $1,$2"
    echo "$3 stands at $1,$2, not at $(($1 - win_x)),$(($2 - win_y - bar)) where its place in the client area would be as a screen position"
}
click_button() {  # Previous | Next | Done
    popup_geometry
    local left
    case $1 in Previous) left=10 ;; Next) left=$(((pw - 69) / 2)) ;; Done) left=$((pw - 79)) ;; esac
    xdotool mousemove $((px + left + 34)) $((py + ph - 45 + 13)) click 1
}

start_program
echo "board at $board_x,$board_y on the screen"
# The menu as it is before anything was ticked: the reference for an entry without a tick.
open_options
tick_area "$shots/ticks_plain.png"
xdotool key Escape
xdotool mousemove "$off_x" "$off_y"

# --- NoPopup -> Open -> Hidden -> Open: the pointer onto and off a ring ---
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
expect_lit "$adc" "pointer onto the ring"
popup_geometry
adc_place="$px $py $pw $ph"
# Maximised, the popup's frame stands where its panel was laid out in the main window
# (465, 200 of the client area, beside the board that stood at 134, 98), moved with the
# centred board.
expect_popup_at $((board_x - 134 + 465)) $((board_y - 98 + 200)) "the first popup of the maximised window"
xdotool mousemove "$off_x" "$off_y"
expect_hidden "$adc" "pointer off the ring onto the board"
expect_idle "$adc" "pointer off the ring onto the board"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring again"
popup_geometry
[ "$px $py $pw $ph" = "$adc_place" ] || fail "the popup reopened at $px $py $pw $ph, not where it was closed ($adc_place)"
expect_ticks plain plain "an open popup"

# --- Open -> PinnedByPointer -> Hidden: into the popup by its client, out by its side ---
xdotool mousemove "$adc_x" "$adc_y"
popup_geometry
xdotool mousemove $((px + pw / 2)) $((py + 20))
expect_stays_shown "$adc" "pointer from the ring into the popup"
expect_ticks ticked plain "pointer from the ring into the popup"
# open_options activated the main window; go back into the popup, between its controls.
move_via $((px + pw / 2)) $((py + 20)) $((px + 40)) $((py + ph - 32))
expect_stays_shown "$adc" "pointer onto a button of the popup"
xdotool mousemove $((px + pw + 30)) $((py + ph / 2))
expect_hidden "$adc" "pointer out of the popup by its right side"
expect_idle "$adc" "pointer out of the popup by its right side"
expect_ticks plain plain "pointer out of the popup"

# --- PinnedByPointer -> Hidden out through the title bar, whichever edge ---
xdotool mousemove "$off_x" "$off_y"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
popup_geometry
xdotool mousemove $((px + pw / 2)) $((py + ph / 2))
expect_stays_shown "$adc" "pointer from the ring into the popup"
xdotool mousemove $((px + pw / 2)) $((py - 8))
expect_stays_shown "$adc" "pointer from the popup onto its title bar"
xdotool mousemove $((px + pw / 2)) $((py - 60))
expect_hidden "$adc" "pointer out of the popup upward through its title bar"
expect_idle "$adc" "pointer out through the title bar"

# Into the popup by its frame: straight from the ring onto the title bar, then away.
xdotool mousemove "$off_x" "$off_y"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
xdotool mousemove $((px + pw / 2)) $((py - 8))
expect_stays_shown "$adc" "pointer from the ring onto the popup's title bar"
xdotool mousemove $((px + pw / 2)) $((py - 60))
expect_hidden "$adc" "pointer from the title bar out of the popup"

# --- Open -> Pinned by a click; Pinned stays through leaves of ring and popup ---
xdotool mousemove "$off_x" "$off_y"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
xdotool click 1
wait_until 50 '[ "$(xdotool getactivewindow)" = "$popup" ]' || fail "a click on the ring does not make its popup the active window"
xdotool mousemove "$off_x" "$off_y"
expect_stays_shown "$adc" "pointer off a clicked ring"
expect_lit "$adc" "a pinned popup"
popup_geometry
move_via $((px + pw / 2)) $((py + 20)) $((px + pw + 30)) $((py + ph / 2))
expect_stays_shown "$adc" "pointer into and out of a pinned popup"
move_via "$adc_x" "$adc_y" "$off_x" "$off_y"
expect_stays_shown "$adc" "pointer onto and off the ring of a pinned popup"
expect_ticks ticked plain "a pinned popup"
# Pinned, clicked again: only the focus moves back to the popup. open_options left the
# main window active.
xdotool mousemove "$adc_x" "$adc_y" click 1
wait_until 50 '[ "$(xdotool getactivewindow)" = "$popup" ]' || fail "a second click on the ring does not give its popup the focus"
expect_stays_shown "$adc" "a second click on the ring"

# The keyboard works in the popup at once: Tab goes from the panel to Previous, and Space
# presses it, which walks to the other entry's popup.
xdotool key Tab space
expect_shown "$dac" "Tab and Space in a freshly pinned popup"
expect_hidden "$adc" "Tab and Space in a freshly pinned popup"
expect_ticks plain ticked "Previous"

# --- Previous, Next, Done, the close box: each ends the popup's visit ---
click_button Next
expect_shown "$adc" "Next"
expect_hidden "$dac" "Next"
expect_ticks ticked plain "Next"
click_button Previous
expect_shown "$dac" "Previous"
expect_hidden "$adc" "Previous"
click_button Done
expect_hidden "$dac" "Done"
expect_idle "$dac" "Done"
expect_ticks plain plain "Done"
# The close box stands at the right end of the title bar.
xdotool mousemove "$off_x" "$off_y"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
xdotool click 1
popup_geometry
read -r fl fr ft fb < <(xprop -id "$popup" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
xdotool mousemove $((px + pw + fr - 10)) $((py - ft / 2)) click 1
expect_hidden "$adc" "the close box"
expect_ticks plain plain "the close box"

# --- The menu entries: chosen by keyboard and by pointer ---
open_options
xdotool key a
expect_shown "$adc" "the unticked entry chosen from the keyboard"
xdotool mousemove "$off_x" "$off_y"
expect_stays_shown "$adc" "an entry opens its popup pinned"
expect_ticks ticked plain "the unticked entry chosen"
open_options
xdotool key a
expect_hidden "$adc" "the ticked entry chosen from the keyboard"
# The pointer opens the menu by its title, which stands just right of where the menu drops
# down, and chooses the entry.
open_options
title_x=$(($(geometry "$menu" "Absolute upper-left X") + 12))
xdotool key Escape
wait_until 50 '[ -z "$(comm -13 <(echo "$menu_before") <(program_windows))" ]'
xdotool key Escape
click_options
click_first_entry
expect_shown "$adc" "the unticked entry chosen by pointer"
xdotool mousemove "$off_x" "$off_y"
expect_stays_shown "$adc" "an entry chosen by pointer opens its popup pinned"
click_options
click_first_entry
expect_hidden "$adc" "the ticked entry chosen by pointer"

# --- A menu's pointer grab is no leave of the ring ---
# Pinned by a click with the pointer resting on the ring; the ticked entry chosen from the
# keyboard closes it, and it stays closed with the ring idle until the pointer leaves the
# ring and enters it again.
xdotool mousemove "$off_x" "$off_y"
xdotool mousemove "$adc_x" "$adc_y"
expect_shown "$adc" "pointer onto the ring"
xdotool click 1
activate "$main" || fail "the window \"Setup\" cannot be activated"
choose_from_menu o a
expect_hidden "$adc" "the ticked entry chosen with the pointer on the ring"
expect_stays_hidden "$adc" "the menu closed with the pointer resting on the ring"
expect_idle "$adc" "the menu closed with the pointer resting on the ring"
move_via "$off_x" "$off_y" "$adc_x" "$adc_y"
expect_shown "$adc" "leaving and entering the ring after the menu"
expect_lit "$adc" "leaving and entering the ring after the menu"

# --- A popup closed while the pointer rests on its ring, then a click on the ring ---
# The close box and the window manager's close key run the same close; the click shows the
# popup pinned, with its tick, as a first click would.
activate "$popup" || fail "the popup cannot be activated"
xdotool key alt+F4
expect_hidden "$adc" "the window manager's close"
xdotool click 1
expect_shown "$adc" "a click on a ring whose popup was closed"
xdotool mousemove "$off_x" "$off_y"
expect_stays_shown "$adc" "a click on a ring whose popup was closed pins it"
expect_ticks ticked plain "a click on a ring whose popup was closed"

# --- The tool window's frame: only a close box is asked for ---
hints=$(xprop -id "$popup" _MOTIF_WM_HINTS | grep -o '=.*' | tr -d '= ')
IFS=, read -r mwm_flags mwm_functions mwm_decorations _ <<<"$hints"
echo "popup: _MOTIF_WM_HINTS $hints; $(xprop -id "$popup" _NET_WM_WINDOW_TYPE); $(xprop -id "$popup" WM_TRANSIENT_FOR)"
(((mwm_flags & 3) == 3)) || fail "the popup's frame hints say nothing of functions and decorations"
# Functions: all 1, resize 2, move 4, minimise 8, maximise 16, close 32.
((mwm_functions == (2 | 4 | 32))) || fail "the popup's frame offers functions $mwm_functions, not resize, move and close"
# Decorations: all 1, minimise 32, maximise 64.
(((mwm_decorations & (1 | 32 | 64)) == 0)) || fail "the popup's frame asks for decorations $mwm_decorations, minimise or maximise among them"
xprop -id "$popup" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_UTILITY' || fail "the popup is no utility window"
[ "$(xprop -id "$popup" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')" = "$(printf '0x%x' "$main")" ] ||
    fail "the popup does not belong to the main window"

# Alt+F, E ends the program with exit status 0.
exit_by_menu "$main" Setup

# --- Un-maximised and moved away from the screen's corner, the board centres itself on the
# new size, and a popup opened for the first time afterwards stands where the panel was
# placed, moved with the board and with the window ---
start_program
xdotool mousemove $((win_x + outer_w / 2)) $((win_y - 8))
xdotool click --repeat 2 --delay 80 1
wait_until 100 '! xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ' || fail "a double click on the title bar does not un-maximise the window"
settled || fail "the un-maximised window does not settle"
# Dragged by its title bar, 200 pixels right and 150 down of where the window manager put it.
read -r before_x before_y < <(origin "$main")
xdotool mousemove $((before_x + 60)) $((before_y - 8)) mousedown 1 sleep 0.2 \
    mousemove $((before_x + 160)) $((before_y + 60)) sleep 0.2 mousemove $((before_x + 260)) $((before_y + 142)) \
    sleep 0.2 mouseup 1
wait_until 50 '[ "$(origin "$main")" = "$((before_x + 200)) $((before_y + 150))" ]' ||
    fail "the window dragged by its title bar stands at $(origin "$main"), not $((before_x + 200)) $((before_y + 150))"
settled || fail "the moved window does not settle"
locate_board
echo "un-maximised and moved: client area at $win_x,$win_y, board at $board_x,$board_y on the screen"
# The rings glow where the centred board has them: bluer there than the photograph.
blueness() { echo $(($3 - ($1 + $2) / 2)); }
for p in 291,96 199,143; do
    x=${p%,*} y=${p#*,}
    shown=$(blueness $(rgb "$shots/idle.png" $((board_x + x)) $((board_y + y))))
    original=$(blueness $(rgb "$photo" "$x" "$y"))
    [ $((shown - original)) -ge 15 ] || fail "no ring at $x,$y of the re-centred board: blueness $shown on screen, $original in the photograph"
done
xdotool mousemove "$dac_x" "$dac_y"
expect_shown "$dac" "pointer onto the ring of the re-centred board"
# The panel stood at 253, 304 of the client area, beside the board that stood at 134, 98.
expect_popup_at $((board_x - 134 + 253)) $((board_y - 98 + 304)) "the first popup after un-maximising and moving"
shot "$shots/popups_unmaximised.png"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=
echo "PASS: screenshots kept in $shots"
