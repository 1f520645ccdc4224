# Sourced by the demonstration's end-to-end tests after xsession.sh: its windows reached the
# way a person reaches them.

# The windows' names, and an X session of 1280 x 1024 whose height is in screen_h.
main_name="Setup Demonstration" help_name="Instructions for Settings Utility"
range_name="Input Range" calib_name="A/D Calibration"
start_demo_session() {
    start_x_session 1280 1024 || fail "no X session"
    read -r screen_h < <(xwininfo -root | awk -F: '/Height/ { print $2 + 0 }')
}

# The main window, then the help dialog that opens by itself at the first idle moment, with
# the pointer out of the way of the photograph's highlights; Esc closes it. Sets main.
close_opening_help() {
    main=$(wait_for_window "$main_name" 600) || fail "no window named \"$main_name\" appeared"
    xdotool mousemove 5 $((screen_h - 5))
    local help
    help=$(wait_for_window "$help_name" 300) || fail "the help dialog did not open by itself"
    activate "$help" || fail "the help dialog cannot be activated"
    xdotool key Escape
    wait_until 50 '! visible "$help_name"' || fail "Esc leaves the help dialog open"
    # Hiding it opens the first highlight's popup, pinned, which takes the activation: the
    # next step waits for it, or the popup could take the activation back from that step.
    wait_for_window "$range_name" 100 >/dev/null ||
        fail "hiding the help dialog opens no popup \"$range_name\""
}

# The calibration popup from the main window's menu (Alt+C, A), once it stands still. Sets
# calib, and cx and cy to its client area's screen position.
open_calibration_popup() {
    # The pinned popup may still be taking the activation when it appears: try again then.
    wait_until 3 'activate "$main"' || fail "the window \"$main_name\" cannot be activated"
    choose_from_menu c a
    calib=$(wait_for_window "$calib_name" 100) || fail "Alt+C, A opens no popup \"$calib_name\""
    settled "$calib" || fail "the popup does not settle"
    read -r cx cy < <(origin "$calib")
}
