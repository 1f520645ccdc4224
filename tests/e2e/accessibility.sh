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

# Our own session bus, torn down with everything on it when this script ends.
if [ -z "${KESTREL_PRIVATE_BUS:-}" ]; then
    exec env KESTREL_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

program=$1 demo=$2 driver=$3 shots=$4
. "$here/xsession.sh"
prepare_test "$shots"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON

start_x_session 1280 1024 || fail "no X session"

# The session bus starts the accessibility bus on the first question; a screen reader
# switches it on through this property, and the programs follow it.
a11y() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" >/dev/null 2>&1; }
wait_until 100 'a11y org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true' ||
    fail "the accessibility bus cannot be switched on"
wait_until 100 'a11y org.a11y.Bus.GetAddress' || fail "the accessibility bus gives no address"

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
