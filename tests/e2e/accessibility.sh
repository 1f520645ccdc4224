#!/usr/bin/env bash
# The settings program and the demonstration as a screen reader sees them, on a private
# session bus with its own accessibility bus, in real windows under Xvfb and openbox.
# Accessibility is switched on the way a screen reader does it (org.a11y.Status
# IsEnabled), before each program starts; accessibility.py then walks the tree, presses
# and toggles through the actions, and ends the program by its Exit entry, which must
# leave with exit status 0.
#   accessibility.sh PROGRAM DEMO DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

. "$here/xsession.sh"
. "$here/buses.sh"

# Our own session bus, torn down with everything on it when this script ends.
if [ -z "${KESTREL_PRIVATE_BUS:-}" ]; then
    run_on_private_bus "$0" "$@"
    exit $?
fi
on_private_bus

program=$1 demo=$2 driver=$3 shots=$4
prepare_test "$shots"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

start_x_session 1280 1024 || fail "no X session"

# A screen reader switches accessibility on through the accessibility bus's IsEnabled
# property, and the programs follow it.
start_accessibility_bus

# Runs PROGRAM (the rest of the arguments) until its window NAME shows, then the checks in
# MODE; the checks end the program by its Exit entry.
check_program() {
    local mode=$1 name=$2
    shift 2
    "$@" &
    app=$!
    # A sanitizer build starts slowly; give it time.
    wait_for_window "$name" 600 >/dev/null || fail "no window named \"$name\" appeared"
    # Keep the pointer off the photograph, where it would open a highlight's popup.
    xdotool mousemove 5 1019
    /usr/bin/python3 "$here/accessibility.py" "$mode" "$app" || fail "the $mode program, as assistive technology sees it"
    wait_until 300 '! kill -0 "$app" 2>/dev/null' || fail "the $mode program is still running after its Exit entry"
    wait "$app"
    local status=$?
    app=
    [ "$status" -eq 0 ] || fail "the $mode program ended with exit status $status, not 0"
}

check_program main "Setup" "$program"
check_program demo "Setup Demonstration" env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$demo"
echo "PASS"
