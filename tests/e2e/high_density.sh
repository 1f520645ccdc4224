#!/usr/bin/env bash
# The program and the demonstration on screens of higher density (Qt's scale factor 2 and
# 1.5) under Xvfb and openbox. The header's text is sharp: its edges have fewer grey pixels
# for their ink than the same text drawn at ratio 1 has, which no scaled-up picture of it
# can have. The pointer on a ring where the ring is drawn opens its popup. A click on a
# jumper's drawn border closes that jumper; a click just beside the jumper does nothing.
#   high_density.sh SETTINGS DEMO DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
settings=$1 demo=$2 driver=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xsession.sh"

prepare_test "$shots"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
# The photograph, read a pixel at a time below, as PNG: the probe reads it far quicker.
convert "$here/../../resources/board.jpg" "$shots/board.png" || fail "the photograph cannot be read"
photo=$shots/board.png
help_name="Instructions for Settings Utility"

start_x_session 1280 1024 || fail "no X session"
read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')

# A device pixel of a logical coordinate: ORIGIN LOGICAL RATIO, the pixel whose centre the
# logical pixel's centre falls in.
device() { awk -v o="$1" -v l="$2" -v r="$3" 'BEGIN { printf "%d\n", o + int((l + 0.5) * r) }'; }
blueness() { echo $(($3 - ($1 + $2) / 2)); }

# Hides the help dialog that opens by itself, and waits until it is gone.
hide_help() {
    local help
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself (ratio $1)"
    activate "$help" || fail "the help dialog cannot be activated (ratio $1)"
    xdotool key Escape
    wait_until 50 '! visible "$help_name"' || fail "Esc leaves the help dialog open"
}

# Starts the program at a ratio and sets main, win_x, win_y, win_w, win_h and bar (device
# pixels); the pointer rests in the screen's corner, off the photograph.
start_settings() {
    QT_SCALE_FACTOR=$1 "$settings" &
    app=$!
    main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared (ratio $1)"
    wait_until 100 'xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ' ||
        fail "the window \"Setup\" is not maximised (ratio $1)"
    xdotool mousemove 5 $((screen_h - 5))
    hide_help "$1"
    win_x=$(geometry "$main" "Absolute upper-left X") win_y=$(geometry "$main" "Absolute upper-left Y")
    win_w=$(geometry "$main" "Width") win_h=$(geometry "$main" "Height")
    screenshot="$shots/settings_$1.png"
    wait_until 100 'measure_menu_bar "$screenshot"' || fail "no menu bar above a white client area (ratio $1)"
}

stop_program() {
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=
}

# Of the header's text: pixels between ink and paper for each pixel of ink. A sharp
# rendering at ratio R has about 1/R of what ratio 1 has; any picture scaled up from ratio 1
# keeps at least the proportion of ratio 1 (scaling up pixel for pixel keeps it, smoothing
# adds to it). Prints the proportion; the header band is cut into $shots/header_RATIO.png.
header_edges() {
    local ratio=$1 band="$shots/header_$1.png" ink edges
    convert "$shots/settings_$ratio.png" -crop "${win_w}x$(awk -v r="$ratio" 'BEGIN { print int(50 * r) }')+${win_x}+$((win_y + bar))" \
        +repage -fuzz 10% -trim +repage "$band" || return 1
    ink=$(convert "$band" -colorspace gray -threshold 25% -negate -format "%[fx:round(mean*w*h)]" info:)
    edges=$(convert "$band" -colorspace gray -threshold 75% -negate -format "%[fx:round(mean*w*h)]" info:)
    [ "$ink" -gt 0 ] || return 1
    awk -v i="$ink" -v e="$edges" 'BEGIN { printf "%.4f\n", (e - i) / i }'
}

# ---- Text at ratio 1, for comparison ----
start_settings 1
edges_1=$(header_edges 1) || fail "no header text at ratio 1 (screenshot: $shots/settings_1.png)"
echo "ratio 1: $edges_1 grey edge pixels per ink pixel in the header"
stop_program

for ratio in 2 1.5; do
    start_settings "$ratio"
    shot="$shots/settings_$ratio.png"
    edges=$(header_edges "$ratio") || fail "no header text at ratio $ratio (screenshot: $shot)"
    echo "ratio $ratio: $edges grey edge pixels per ink pixel in the header"
    # Sharp text at ratio R has about 1/R of ratio 1's proportion; allow for hinting.
    awk -v a="$edges" -v b="$edges_1" -v r="$ratio" 'BEGIN { exit !(a < b * (1 + 1 / r) / 2) }' ||
        fail "the header's text at ratio $ratio is not sharper than at ratio 1: $edges against $edges_1 (see $shots/header_*.png)"

    # The photograph: the non-white part of the client area below the header (less the last
    # device pixels, which a window of a fractional logical size may leave unpainted).
    top=$((win_y + bar + $(awk -v r="$ratio" 'BEGIN { print int(60 * r) }')))
    read -r board_w board_h board_x board_y < <(convert "$shot" -crop "$((win_w - 4))x$((win_y + win_h - top - 4))+${win_x}+${top}" \
        +repage -fuzz 3% -trim -format "%w %h %X %Y\n" info: | tr -d +)
    board_x=$((win_x + board_x)) board_y=$((top + board_y))
    echo "ratio $ratio: photograph of $board_w x $board_h at $board_x,$board_y"
    want_w=$(awk -v r="$ratio" 'BEGIN { print int(300 * r) }')
    [ $((board_w - want_w)) -ge -1 ] && [ $((board_w - want_w)) -le 1 ] ||
        fail "the photograph is $board_w pixels wide at ratio $ratio, not $want_w (screenshot: $shot)"

    # Each ring's crest, where the ring is drawn bluer than the photograph, opens its popup.
    for spot in "ADC DIO Connector:291:96" "DAC Connector:143:143"; do
        IFS=: read -r name lx ly <<<"$spot"
        x=$(device "$board_x" "$lx" "$ratio") y=$(device "$board_y" "$ly" "$ratio")
        shown=$(blueness $(rgb "$shot" "$x" "$y"))
        original=$(blueness $(rgb "$photo" "$lx" "$ly"))
        [ $((shown - original)) -ge 15 ] ||
            fail "no ring drawn at $x,$y at ratio $ratio: blueness $shown there, $original in the photograph (screenshot: $shot)"
        xdotool mousemove "$x" "$y"
        wait_for_window "$name" 100 >/dev/null ||
            fail "the pointer on the ring of \"$name\" where it is drawn ($x,$y, ratio $ratio) opens no popup"
        xdotool mousemove 5 $((screen_h - 5))
        wait_until 50 "! visible \"$name\"" || fail "moving off the ring leaves \"$name\" open (ratio $ratio)"
    done
    stop_program
done

# ---- The demonstration's jumpers ----
# The input-range popup opens pinned when the help dialog is hidden; its panel lies at the
# popup's client origin with the jumpers of J4 at 24, 109 and 194, 8, each 34 x 18. A closed
# jumper's cap is maroon, an open one's base grey, both with a black border.
for ratio in 2 1.5; do
    env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=2 QT_SCALE_FACTOR=$ratio "$demo" &
    app=$!
    wait_for_window "Setup Demonstration" 600 >/dev/null || fail "no demonstration window appeared (ratio $ratio)"
    xdotool mousemove 5 $((screen_h - 5))
    wait_for_window "Kestrel-16A Cards installed" 300 >/dev/null || fail "the card list did not open by itself (ratio $ratio)"
    hide_help "$ratio"
    range=$(wait_for_window "Input Range" 100) || fail "hiding the help dialog opens no popup \"Input Range\" (ratio $ratio)"
    rx=$(geometry "$range" "Absolute upper-left X") ry=$(geometry "$range" "Absolute upper-left Y")
    shot="$shots/jumpers_$ratio.png"
    mid_y=$(device "$ry" 17 "$ratio")
    jumper_states() {
        shot "$shot" || return 1
        local lx states=""
        for lx in 24 109 194; do
            states+="$(jumper_at "$shot" "$(device "$rx" $((lx + 17)) "$ratio")" "$mid_y") "
        done
        echo "${states% }"
    }
    expect_jumpers() {
        want=$1
        wait_until 50 '[ "$(jumper_states)" = "$want" ]' || fail "$2 at ratio $ratio: the jumpers are $(jumper_states), not $want (screenshot: $shot)"
    }
    expect_jumpers "closed open open" "as the popup opens"
    # The third jumper's border as drawn: the first black pixel along its middle row.
    from=$(device "$rx" 190 "$ratio")
    border=$(convert "$shot" -crop "$(awk -v r="$ratio" 'BEGIN { print int(12 * r) }')x1+${from}+${mid_y}" +repage -depth 8 txt:- |
        awk -F'[,:]' '/#000000/ { print $1; exit }')
    [ -n "$border" ] || fail "no border of the third jumper along row $mid_y from $from (ratio $ratio, screenshot: $shot)"
    border=$((from + border))
    # Beside it: a logical pixel and one device pixel left of its border is outside its area.
    beside=$((border - $(awk -v r="$ratio" 'BEGIN { print (r == int(r)) ? r : int(r) + 1 }') - 1))
    echo "ratio $ratio: popup client at $rx,$ry; the third jumper's border at $border, beside it $beside (row $mid_y)"
    read -r br bg bb < <(rgb "$shot" "$beside" "$mid_y")
    [ "$br $bg $bb" = "240 240 240" ] || fail "at $beside,$mid_y, beside the third jumper, the panel shows $br $bg $bb (ratio $ratio)"
    xdotool mousemove "$beside" "$mid_y" click 1
    holds_for 5 '[ "$(jumper_states)" = "closed open open" ]' ||
        fail "after a click just beside the third jumper at ratio $ratio: the jumpers are $(jumper_states), not closed open open (screenshot: $shot)"
    xdotool mousemove "$border" "$mid_y" click 1
    expect_jumpers "open open closed" "after a click on the third jumper's drawn border"
    xdotool mousemove "$(device "$rx" 126 "$ratio")" "$mid_y" click 1
    expect_jumpers "open closed open" "after a click on the second jumper"
    cp "$shot" "$shots/jumpers_${ratio}_end.png"
    stop_program
done
echo "PASS: screenshots kept in $shots"
