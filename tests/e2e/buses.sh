# Sourced by the end-to-end tests that need D-Bus: a private session bus for the calling
# script, and the accessibility bus that the session bus starts, each waited for until it
# answers, started again a few times, and otherwise failing with its name. Needs xsession.sh
# (for fail, wait_until and the patience) sourced first.
#   run_on_private_bus SCRIPT ARGUMENT...   runs SCRIPT on a session bus and in a runtime
#                                           folder of its own, with KESTREL_PRIVATE_BUS
#                                           set; returns its status
#   start_accessibility_bus                 switches accessibility on as a screen reader
#                                           does and waits until its bus and registry answer

# The session bus answers.
session_bus_answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1
}

run_on_private_bus() {
    local script=$1 attempt status started runtime
    shift
    # A runtime folder of its own as well: the accessibility bus puts its socket there, or
    # else in the home folder, where another test's (or another session's) would replace it.
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    started="$runtime/started"
    for attempt in $(seq 1 "$xsession_attempts"); do
        rm -f "$started"
        # The script marks that it began, so that a bus that never came up is told apart
        # from a test that failed on it.
        XDG_RUNTIME_DIR=$runtime KESTREL_PRIVATE_BUS=$started dbus-run-session -- bash "$script" "$@"
        status=$?
        [ -e "$started" ] && break
        echo "Session bus, start $attempt: dbus-run-session ended with status $status before the test began" >&2
    done
    if [ ! -e "$started" ]; then
        echo "FAIL: no session bus after $xsession_attempts starts" >&2
        status=1
    fi
    rm -rf "$runtime"
    return $status
}

# In the script that run_on_private_bus runs: checks that the session bus answers and
# marks that the test began.
on_private_bus() {
    wait_until "$xsession_patience" session_bus_answers || fail "the private session bus does not answer"
    : >"$KESTREL_PRIVATE_BUS"
}

# The accessibility bus's launcher, asked on the session bus (which starts it on demand).
a11y() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@" 2>&1; }
# The accessibility registry, which lists the programs to a screen reader, answers on the
# accessibility bus at ADDRESS (the accessibility bus starts it on demand).
registry_answers() {
    # dbus-send cannot join a bus given by its address; GIO can.
    /usr/bin/python3 - "$1" >/dev/null 2>&1 <<'END'
import sys
from gi.repository import Gio, GLib
bus = Gio.DBusConnection.new_for_address_sync(
    sys.argv[1], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties",
              "Get", GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount")), None,
              Gio.DBusCallFlags.NONE, 20000)
END
}

start_accessibility_bus() {
    local address= last=
    # The bus is started on the first question and again on a later one when it fails:
    # each poll is a start as well as a check.
    wait_until "$xsession_patience" \
        'last=$(a11y org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true)' ||
        fail "the accessibility bus cannot be switched on (the session bus says: $last)"
    wait_until "$xsession_patience" \
        'last=$(a11y org.a11y.Bus.GetAddress) && address=$(sed -n "s/^ *string \"\(.*\)\"$/\1/p" <<<"$last") && [ -n "$address" ]' ||
        fail "the accessibility bus gives no address (the session bus says: $last)"
    wait_until "$xsession_patience" 'registry_answers "$address"' ||
        fail "the accessibility registry does not answer on the accessibility bus $address"
}
