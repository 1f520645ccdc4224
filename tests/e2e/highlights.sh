#!/usr/bin/env bash
# The highlights of the real program under Xvfb and openbox: two blue rings glow over the
# photograph; the pointer on a connector opens its popup window, moving off closes it; a
# click pins it, Options then shows the entry ticked, and choosing the entry from the
# keyboard closes the popup.
#   highlights.sh SETTINGS_EXECUTABLE BOARD_JPG SCREENSHOT_DIR
set -uo pipefail
settings=$1 photo=$2 shots=$3
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"
# The photograph, read a pixel at a time below, as PNG: the probe reads it far quicker.
convert "$photo" "$shots/board.png" || fail "the photograph $photo cannot be read"
photo=$shots/board.png
adc_name="ADC DIO Connector" dac_name="DAC Connector"



# "R G B" of one pixel of an image.

start_x_session 1280 1024 || fail "no X session"
"$settings" &
app=$!

# A sanitizer build starts slowly; give it time.
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
maximised() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
wait_until 100 maximised || fail "the window \"Setup\" is not maximised"

# The help dialog opens by itself shortly after start; Esc hides it.
if help=$(wait_for_window "Instructions for Settings Utility" 300); then
    activate "$help" || fail "the help dialog cannot be activated"
    xdotool key Escape
    wait_until 50 '! visible "Instructions for Settings Utility"' || fail "Esc leaves the help dialog open"
fi

# Screen positions from the window's client geometry: the board is centred on the window's
# outer size, in client coordinates below the menu bar.
win_x=$(geometry "$main" "Absolute upper-left X") win_y=$(geometry "$main" "Absolute upper-left Y")
win_w=$(geometry "$main" "Width") win_h=$(geometry "$main" "Height")
read -r frame_l frame_r frame_t frame_b < <(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
outer_w=$((win_w + frame_l + frame_r)) outer_h=$((win_h + frame_t + frame_b))
shot="$shots/highlights.png"
wait_until 100 'measure_menu_bar "$shot"' || fail "no menu bar above a white client area (screenshot: $shot)"
board_x=$((win_x + (outer_w - 300) / 2)) board_y=$((win_y + bar + (outer_h - 186) / 2))
echo "board at $board_x,$board_y on the screen"
# Places on the board: the middle of each highlight, and a spot that no highlight covers.
adc_x=$((board_x + 224 + 73 / 2)) adc_y=$((board_y + 16 + 161 / 2))
dac_x=$((board_x + 139 + 65 / 2)) dac_y=$((board_y + 95 + 97 / 2))
off_x=$((board_x + 40)) off_y=$((board_y + 40))
xdotool mousemove "$off_x" "$off_y"

# The rings: at the four crests of each ellipse the screen is bluer than the photograph.
blueness() { echo $(($3 - ($1 + $2) / 2)); }
crests="291,96 229,96 260,26 260,166 199,143 143,143 171,101 171,185"
rings_blue() {
    shot "$shot" || return 1
    local p x y shown original
    for p in $crests; do
        x=${p%,*} y=${p#*,}
        shown=$(blueness $(rgb "$shot" $((board_x + x)) $((board_y + y))))
        original=$(blueness $(rgb "$photo" "$x" "$y"))
        [ $((shown - original)) -ge 15 ] || { echo "at $x,$y of the board: blueness $shown on screen, $original in the photograph"; return 1; }
    done
}
wait_until 50 rings_blue || fail "no blue rings over the photograph (screenshot: $shot)"
# Outside the ellipse, in the corner of a highlight's box, the photograph shows unchanged.
for p in 225,17 140,96; do
    x=${p%,*} y=${p#*,}
    read -r r g b < <(rgb "$shot" $((board_x + x)) $((board_y + y)))
    read -r pr pg pb < <(rgb "$photo" "$x" "$y")
    d=$(((r - pr) * (r - pr) + (g - pg) * (g - pg) + (b - pb) * (b - pb)))
    [ "$d" -le 300 ] || fail "the corner $x,$y of a highlight's box is not the photograph: $r $g $b, not $pr $pg $pb"
done
echo "rings shown: screenshot kept at $shot"

# Hovering opens the popup at once; moving off onto the board closes it.
for spot in adc dac; do
    name_var=${spot}_name x_var=${spot}_x y_var=${spot}_y
    name=${!name_var}
    xdotool mousemove "${!x_var}" "${!y_var}"
    popup=$(wait_for_window "$name" 100) || fail "the pointer on the highlight opens no window \"$name\""
    if [ "$spot" = adc ]; then
        adc_place=$(xwininfo -id "$popup" | grep -E "Absolute|Width|Height" | tr -s ' ')
        # The 242 x 9 panel with a 120 pixel text box asks for a 242 x 183 client area,
        # which the window manager's frame makes large enough that nothing is enlarged.
        [ "$(geometry "$popup" "Width")x$(geometry "$popup" "Height")" = "242x183" ] ||
            fail "the popup's client area is $(geometry "$popup" "Width")x$(geometry "$popup" "Height"), not 242x183"
        shot "$shots/highlight_hovered.png"
        read -r r g b < <(rgb "$shots/highlight_hovered.png" $((board_x + 291)) $((board_y + 96)))
        read -r ir ig ib < <(rgb "$shot" $((board_x + 291)) $((board_y + 96)))
        [ $(((r - ir) * (r - ir) + (g - ig) * (g - ig) + (b - ib) * (b - ib))) -ge 900 ] ||
            fail "the hovered ring looks as it did idle: $r $g $b"
    fi
    xdotool mousemove "$off_x" "$off_y"
    wait_until 50 "! visible \"$name\"" || fail "moving off the highlight leaves \"$name\" open"
done

# The popup opens again where it was, as large as it was; a click pins it: it stays open
# when the pointer moves off.
xdotool mousemove "$adc_x" "$adc_y"
popup=$(wait_for_window "$adc_name" 100) || fail "the pointer on the highlight opens no window \"$adc_name\""
[ "$(xwininfo -id "$popup" | grep -E "Absolute|Width|Height" | tr -s ' ')" = "$adc_place" ] ||
    fail "the reopened popup is not where and as large as it was: $(xwininfo -id "$popup" | grep -E "Absolute|Width|Height" | tr -s ' ' | tr '\n' ' ')"
xdotool click 1
wait_until 50 '[ "$(xdotool getactivewindow)" = "$popup" ]' || fail "a click on the highlight does not make its popup the active window"
xdotool mousemove "$off_x" "$off_y"
holds_for 10 'visible "$adc_name"' || fail "a clicked popup closes when the pointer moves off"

# The Options menu, opened from the keyboard: its entry of the pinned popup is ticked. The
# tick stands in the left part of the first entry's row; the menu is photographed with the
# popup pinned and again after the entry closed it, and only that part differs.
open_options() {
    activate "$main" || fail "the window \"Setup\" cannot be activated"
    open_menu_by "xdotool key alt+o" || fail "Alt+O opens no menu"
}
menu_strip() {  # SHOT HALF(0 upper, 1 lower) OUT: the left 24 pixels of one entry's row
    local mx my mw mh
    mx=$(geometry "$menu" "Absolute upper-left X") my=$(geometry "$menu" "Absolute upper-left Y")
    mw=$(geometry "$menu" "Width") mh=$(geometry "$menu" "Height")
    convert "$1" -crop "24x$((mh / 2))+${mx}+$((my + $2 * mh / 2))" +repage "$3"
}

open_options
shot "$shots/options_ticked.png"
menu_strip "$shots/options_ticked.png" 0 "$shots/ticked_upper.png"
menu_strip "$shots/options_ticked.png" 1 "$shots/ticked_lower.png"
# "&ADC DIO Connector" is chosen by its underlined letter: the ticked entry closes the popup.
xdotool key a
wait_until 50 "! visible \"$adc_name\"" || fail "choosing the ticked entry leaves \"$adc_name\" open"

open_options
shot "$shots/options_unticked.png"
menu_strip "$shots/options_unticked.png" 0 "$shots/unticked_upper.png"
menu_strip "$shots/options_unticked.png" 1 "$shots/unticked_lower.png"
xdotool key Escape
upper=$(differing "$shots/ticked_upper.png" "$shots/unticked_upper.png")
lower=$(differing "$shots/ticked_lower.png" "$shots/unticked_lower.png")
echo "tick area: $upper pixels differ in the ADC entry's row, $lower in the DAC entry's"
[ "${upper:-0}" -ge 10 ] || fail "the pinned popup's entry shows no tick (screenshots: $shots/options_*.png)"
[ "${lower:-1}" -eq 0 ] || fail "the other entry changed its tick area (screenshots: $shots/options_*.png)"

# The entry, unticked, opens the popup pinned again.
activate "$main" || fail "the window \"Setup\" cannot be activated"
choose_from_menu o a
wait_for_window "$adc_name" 100 >/dev/null || fail "choosing the unticked entry opens no window \"$adc_name\""

# Alt+F, E ends the program while a popup is pinned, with exit status 0.
exit_by_menu "$main" "Setup"
echo "PASS: screenshots kept in $shots"
