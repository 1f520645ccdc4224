#!/usr/bin/env bash
# The demonstration for people with low vision, in real windows under Xvfb and openbox:
# - large text (Qt's font DPI 144 and 192, scale factor 2, on 1280 x 1024 and 1366 x 768):
#   the help dialog's header shows whole, with room on both sides; the popups' labels stay
#   inside their places; every window opens within the screen (the calibration popup,
#   larger than the screen at 200 %, is made smaller and scrolls);
# - the desktop's colours (Qt's GTK platform theme, Adwaita dark, against the light scheme):
#   the faces the program paints turn dark with the desktop, and the text on every kind of
#   surface keeps a contrast of 4.5:1, measured from the screen's pixels (the help
#   document's own colours are reported, not held to it);
# - popups from the keyboard: Esc closes a popup, Enter presses Done, and a closed popup
#   hands the keyboard back to the window that had it;
# - a message box that comes while a popup is pinned stands above it, centred on it.
# Screenshots of each window are kept.
#   low_vision.sh DEMO DRIVER_FOLDER SCREENSHOT_DIR [PARTS]
# PARTS, a list of words, runs only those parts: large (both screens), large_1280,
# large_1366, colours, keys, box. The parts share nothing but the program, so CTest runs them
# side by side: together they take minutes, mostly waiting on windows.
set -uo pipefail
demo=$1 driver=$2 shots=$3 parts=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"
prepare_test "$shots"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_QPA_PLATFORMTHEME GTK_THEME
main_name="Setup Demonstration" help_name="Instructions for Settings Utility" range_name="Input Range"
calib_name="A/D Calibration" tech_name="Technical Support" cards_name="Kestrel-16A Cards installed"
no_card_name="No card found"
want() { [ -z "$parts" ] || [[ " $parts " == *" $1 "* ]] || [[ $1 == large_* && " $parts " == *" large "* ]]; }
# Questions about a screenshot's pixels (low_vision.py), answered by one Python for the
# whole test: its start took longer than the questions. It is not a job of this shell, so
# that waiting for the session's parts at the end does not wait for it: it ends when this
# shell ends and its questions with it.
pipes=$(mktemp -d)
mkfifo "$pipes/questions" "$pipes/answers"
(/usr/bin/python3 "$here/low_vision.py" serve <"$pipes/questions" >"$pipes/answers" &)
exec {questions}>"$pipes/questions" {answers}<"$pipes/answers"
rm -rf "$pipes"
pixels() {
    local IFS=$'\t' reply
    echo "$*" >&"$questions"
    IFS= read -r reply <&"$answers" || fail "low_vision.py no longer answers"
    echo "$reply"
}
# A length in logical pixels on the screen: LENGTH (uses $ratio).
dev() { awk -v l="$1" -v r="$ratio" 'BEGIN { printf "%d\n", l * r }'; }

session() {  # WIDTH HEIGHT
    stop_x_session
    start_x_session "$1" "$2" || fail "no X session of $1 x $2"
    screen_w=$1 screen_h=$2
}
park_pointer() { xdotool mousemove 3 $((screen_h - 3)); }

# Sets gx gy gw gh (the client area on the screen) and fl fr ft fb (the frame around it).
measure() {
    read -r gx gy < <(origin "$1")
    gw=$(geometry "$1" Width) gh=$(geometry "$1" Height)
    fl=0 fr=0 ft=0 fb=0
    read -r fl fr ft fb < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ,)
}
# At a fractional scale the screen's logical size is rounded: one device pixel may go over.
on_screen() {  # ID NAME
    measure "$1"
    [ $((gx - ${fl:-0})) -ge -1 ] && [ $((gy - ${ft:-0})) -ge -1 ] &&
        [ $((gx + gw + ${fr:-0})) -le $((screen_w + 1)) ] && [ $((gy + gh + ${fb:-0})) -le $((screen_h + 1)) ] ||
        fail "\"$2\" ($case) stands beyond the screen's edges: ${gw}x$gh at $gx,$gy in a frame of $fl $fr $ft $fb, on ${screen_w}x$screen_h"
}
# Ink of a rectangle of SHOT stays inside it, at least MARGIN device pixels from both sides.
ink_inside() {  # SHOT X Y W H MARGIN WHAT
    local first last width
    read -r first last width < <(pixels ink "$1" "$2" "$3" "$4" "$5")
    [ "$first" != none ] || fail "no ink of $7 ($case) in $4x$5+$2+$3 of $1"
    [ "$first" -ge "$6" ] && [ "$last" -le $((width - 1 - $6)) ] ||
        fail "the text of $7 ($case) is cut or crowded: ink from $first to $last of $width pixels, margin $6 (screenshot $1)"
}
start_demo() {  # CARDS ENV...
    local cards=$1
    shift
    env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS="$cards" "$@" "$demo" &
    app=$!
    main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared ($case)"
    park_pointer
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself ($case)"
    settled || fail "the screen does not settle ($case)"
}
stop_demo() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=
}
# Hides the help dialog with Esc, which opens the input-range popup pinned; sets range.
start_from_help() {
    activate "$help" || fail "the help dialog cannot be activated ($case)"
    xdotool key Escape
    range=$(wait_for_window "$range_name" 100) || fail "Esc in the help dialog opens no popup \"$range_name\" ($case)"
    settled || fail "the screen does not settle ($case)"
}
open_from_menu() {  # KEY LETTER NAME; prints the window
    activate "$main" || fail "the window \"$main_name\" cannot be activated ($case)"
    choose_from_menu "$1" "$2"
    wait_for_window "$3" 100 || fail "Alt+$1, $2 opens no window \"$3\" ($case)"
}

# ---- Large text ----
large_text() {  # CASE WIDTH HEIGHT RATIO ENV...
    case=$1 ratio=$4
    local shot="$shots/$1"
    shift 4
    start_demo 2 "$@"
    shot "$shot-help.png"
    on_screen "$help" "$help_name"
    # The header: a label across the top of the client area, one line of 16 pixels.
    ink_inside "$shot-help.png" "$gx" "$gy" "$gw" "$(dev 18)" "$(dev 3)" "the help dialog's header"
    for w in $(program_windows); do on_screen "$w" "$(xdotool getwindowname "$w")"; done
    start_from_help
    shot "$shot-popup.png"
    on_screen "$range" "$range_name"
    # The range labels, 62 pixels wide each, at 10, 95 and 180 on the panel at the client's origin.
    for lx in 10 95 180; do
        ink_inside "$shot-popup.png" $((gx + $(dev "$lx"))) $((gy + $(dev 35))) "$(dev 62)" "$(dev 12)" 1 "the range label at $lx"
    done
    calib=$(open_from_menu c a "$calib_name")
    settled
    shot "$shot-calibration.png"
    on_screen "$calib" "$calib_name"
    tech=$(open_from_menu h t "$tech_name")
    settled
    shot "$shot-tech.png"
    on_screen "$tech" "$tech_name"
    echo "large text ($case): every window within the screen, the header whole"
    stop_demo
}
if want large_1280; then
    session 1280 1024
    large_text dpi144 1280 1024 1.5 QT_FONT_DPI=144
    large_text dpi192 1280 1024 2 QT_FONT_DPI=192
    large_text dark_dpi192 1280 1024 2 QT_FONT_DPI=192 QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
fi
if want large_1366; then
    session 1366 768
    large_text scale2_1366 1366 768 2 QT_SCALE_FACTOR=2
    large_text dpi120_1366 1366 768 1.25 QT_FONT_DPI=120
fi

# ---- The desktop's colours ----
ratio=1
if want colours; then
session 1280 1024
declare -A measured
surface() {  # NAME SHOT X Y W H
    local r back
    read -r r back < <(pixels contrast "$2" "$3" "$4" "$5" "$6")
    measured["$1/$case"]=$r
    measured["$1/$case/back"]=$back
}
colours() {  # CASE ENV...
    case=$1
    shift
    start_demo 2 "$@"
    local shot="$shots/colours_$case"
    shot "$shot-help.png"
    measure "$help"
    surface "dialog face (label)" "$shot-help.png" "$gx" "$gy" "$gw" 18
    surface "help document (own colours)" "$shot-help.png" $((gx + 4)) $((gy + 28)) 150 24
    cards=$(wait_for_window "$cards_name" 100) || fail "no card list ($case)"
    measure "$cards"
    shot "$shot-cards.png"
    surface "text box (card list)" "$shot-cards.png" $((gx + 10)) $((gy + 10)) 150 16
    start_from_help
    shot "$shot-popup.png"
    measure "$range"
    surface "popup panel (labels)" "$shot-popup.png" $((gx + 10)) $((gy + 33)) 62 15
    surface "popup text box" "$shot-popup.png" $((gx + 8)) $((gy + gh - 109)) 200 16
    surface "button" "$shot-popup.png" $((gx + gw - 79 + 10)) $((gy + gh - 45 + 5)) 49 16
    tech=$(open_from_menu h t "$tech_name")
    settled
    measure "$tech"
    shot "$shot-tech.png"
    surface "text box (technical support)" "$shot-tech.png" $((gx + 10)) $((gy + 10)) 200 16
    calib=$(open_from_menu c a "$calib_name")
    settled
    measure "$calib"
    shot "$shot-calibration.png"
    surface "calibration button" "$shot-calibration.png" $((gx + 12)) $((gy + 168)) 66 17
    # The chart's scale, "+10 V" left of the plot, at 260, 8 on the panel.
    surface "chart (scale)" "$shot-calibration.png" $((gx + 262)) $((gy + 9)) 40 15
    stop_demo
}
colours light
colours dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
printf '%-30s %8s %8s\n' "surface" "light" "dark"
bad=""
for s in "dialog face (label)" "popup panel (labels)" "popup text box" "button" "text box (technical support)" \
    "text box (card list)" "calibration button" "chart (scale)" "help document (own colours)"; do
    printf '%-30s %7s:1 %7s:1\n' "$s" "${measured[$s/light]}" "${measured[$s/dark]}"
    [ "$s" = "help document (own colours)" ] && continue
    for c in light dark; do
        awk -v r="${measured[$s/$c]}" 'BEGIN { exit !(r >= 4.5) }' || bad+=" $s ($c: ${measured[$s/$c]}:1)"
    done
done
[ -z "$bad" ] || fail "text below a contrast of 4.5:1:$bad (screenshots $shots/colours_*)"
# The faces that the program paints follow the dark desktop (Qt's own parts do anyway).
for s in "dialog face (label)" "popup panel (labels)"; do
    awk -v l="${measured[$s/dark/back]}" 'BEGIN { exit !(l < 0.2) }' ||
        fail "on the dark desktop, the $s is still light (luminance ${measured[$s/dark/back]}; screenshot $shots/colours_dark-*.png)"
done
fi

# ---- Popups from the keyboard ----
if want keys; then
session 1280 1024
case=keys
start_demo 2
start_from_help
activate "$range" || fail "the popup \"$range_name\" cannot be activated"
xdotool key Escape
wait_until 50 '! visible "$range_name"' || fail "Esc leaves the popup \"$range_name\" open"
help=$(open_from_menu h o "$help_name")
start_from_help
activate "$range" || fail "the popup \"$range_name\" cannot be activated"
xdotool key Return
wait_until 50 '! visible "$range_name"' || fail "Enter leaves the popup \"$range_name\" open"
# With the technical-support dialog active, the pointer opens the popup from its ring and
# pins it by going into it; Esc closes it, and the dialog has the keyboard again.
tech=$(open_from_menu h t "$tech_name")
activate "$tech" || fail "the dialog \"$tech_name\" cannot be activated"
# The photograph: what is not white in the main window below its header, right of the
# dialogs (which stand at the screen's left).
right=0
for w in $(program_windows); do
    [ "$w" = "$main" ] && continue
    measure "$w"
    [ $((gx + gw + fr)) -gt "$right" ] && right=$((gx + gw + fr))
done
measure "$main"
shot "$shots/keys_main.png"
read -r bw bh bx by < <(convert "$shots/keys_main.png" -crop "$((gx + gw - right - 8))x$((gh - 80))+$((right + 4))+$((gy + 70))" +repage \
    -fuzz 3% -trim -format "%w %h %X %Y\n" info: | tr -d +)
[ "$bw" -ge 298 ] && [ "$bw" -le 302 ] || fail "no photograph 300 pixels wide in the main window (screenshot $shots/keys_main.png)"
board_x=$((right + 4 + bx)) board_y=$((gy + 70 + by))
# The input-range ring: 62 x 44 at 126, 10 on the photograph; the tech dialog must not cover it.
ring_x=$((board_x + 157)) ring_y=$((board_y + 32))
measure "$tech"
if [ "$ring_x" -ge $((gx - fl)) ] && [ "$ring_x" -le $((gx + gw + fr)) ] && [ "$ring_y" -ge $((gy - ft)) ] && [ "$ring_y" -le $((gy + gh + fb)) ]; then
    xdotool windowmove "$tech" 0 0
    activate "$tech"
fi
xdotool mousemove "$ring_x" "$ring_y"
range=$(wait_for_window "$range_name" 100) || fail "the pointer on the ring at $ring_x,$ring_y opens no popup \"$range_name\""
measure "$range"
xdotool mousemove $((gx + gw / 2)) $((gy + gh / 2))
wait_until 50 '[ "$(xdotool getactivewindow)" = "$range" ]' || fail "the popup opened by the pointer is not active"
xdotool key Escape
wait_until 50 '! visible "$range_name"' || fail "Esc leaves the popup opened by the pointer open"
wait_until 50 '[ "$(xdotool getactivewindow)" = "$tech" ]' ||
    fail "a closed popup leaves the keyboard in \"$(xdotool getwindowname "$(xdotool getactivewindow)")\", not in \"$tech_name\", which had it"
echo "keys: Esc and Enter close a popup; the keyboard goes back to the window that had it"
stop_demo
fi

# ---- A message box over a pinned popup ----
if want box; then
session 1280 1024
case=box
start_demo 0
start_from_help
calib=$(open_from_menu c a "$calib_name")
measure "$calib"
xdotool mousemove $((gx + 45)) $((gy + 176)) click 1
box=$(wait_for_window "$no_card_name" 100) || fail "Start without a card brings no box \"$no_card_name\""
settled
shot "$shots/box_over_popup.png"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do echo $((id)); done)
above=$(echo "$stacking" | grep -n "^$box\$" | cut -d: -f1)
for w in "$calib" "$range"; do
    below=$(echo "$stacking" | grep -n "^$w\$" | cut -d: -f1)
    [ -n "$above" ] && [ -n "$below" ] && [ "$above" -gt "$below" ] ||
        fail "the box \"$no_card_name\" stands below the pinned popup \"$(xdotool getwindowname "$w")\" (screenshot $shots/box_over_popup.png)"
done
pcx=$((gx + gw / 2)) pcy=$((gy + gh / 2))
measure "$box"
bcx=$((gx + gw / 2)) bcy=$((gy + gh / 2))
[ $((bcx - pcx)) -le 30 ] && [ $((pcx - bcx)) -le 30 ] && [ $((bcy - pcy)) -le 30 ] && [ $((pcy - bcy)) -le 30 ] ||
    fail "the box is centred at $bcx,$bcy, not on the popup it speaks for, centred at $pcx,$pcy"
activate "$box" && xdotool key Return
wait_until 50 '! visible "$no_card_name"' || fail "Enter leaves the box open"
echo "box: above the pinned popups, centred on the one it speaks for"
stop_demo
fi
echo "PASS: screenshots kept in $shots"
