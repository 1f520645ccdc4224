#!/usr/bin/env bash
# The X session never goes on without its window manager. A stand-in openbox, first on PATH,
# refuses its first start as openbox does when the display is not yet ready (it prints its
# message and exits 1), then hands over to the real openbox: the session starts it again,
# and the program's windows then get what only a window manager gives, being activated.
# A stand-in that always refuses makes the session fail, naming the window manager and
# showing what it printed.
#   window_manager.sh SETTINGS_EXECUTABLE SCREENSHOT_DIR
set -uo pipefail
settings=$1 shots=$2
. "$(dirname "$0")/xsession.sh"
prepare_test "$shots"

real_openbox=$(command -v openbox) || fail "no openbox installed"
stand_in=$(mktemp -d)
trap 'rm -rf "$stand_in"' EXIT
refusal="stand-in openbox: Failed to open the display from the DISPLAY environment variable"
# The stand-in refuses the first $REFUSE starts (counted in $COUNTER), then runs the real one.
cat >"$stand_in/openbox" <<EOF
#!/usr/bin/env bash
n=\$((\$(cat "\$COUNTER" 2>/dev/null || echo 0) + 1))
echo "\$n" >"\$COUNTER"
if [ "\$n" -le "\$REFUSE" ]; then
    echo "$refusal (start \$n)" >&2
    exit 1
fi
exec "$real_openbox" "\$@"
EOF
chmod +x "$stand_in/openbox"
export PATH="$stand_in:$PATH" COUNTER="$stand_in/starts"

# ---- Always refused: the session fails and says why ----
(
    export REFUSE=1000000
    start_x_session 640 480
    echo "returned $?"
) >"$stand_in/out" 2>&1
out=$(cat "$stand_in/out")
grep -qx "returned 1" <<<"$out" || fail "the session went on without a window manager: $out"
starts=$(cat "$COUNTER")
[ "$starts" -gt 1 ] || fail "the session gave up after one start of the window manager"
[ "$starts" -le 10 ] || fail "the session started the window manager $starts times"
grep -q "^FAIL: no X session after $starts starts: the window manager openbox exited with status 1" <<<"$out" ||
    fail "the failure does not name the window manager's step: $out"
grep -qF "$refusal (start $starts)" <<<"$out" || fail "the failure does not show the window manager's own output: $out"
echo "Always refused: the session failed after $starts starts and said:"
grep "^FAIL" <<<"$out"

# ---- Refused once: the session starts it again and works ----
rm -f "$COUNTER"
export REFUSE=1
start_x_session 1280 1024 || fail "no X session, though the window manager refused only its first start"
trap 'stop_x_session; rm -rf "$stand_in"' EXIT
[ "$(cat "$COUNTER")" = 2 ] || fail "the window manager was started $(cat "$COUNTER") times, not twice"
kill -0 "$WM_PID" 2>/dev/null || fail "the window manager does not run"
xprop -root _NET_SUPPORTED | grep -qw _NET_ACTIVE_WINDOW || fail "the window manager offers no _NET_ACTIVE_WINDOW"

# What a test without a window manager could not do: activate one window, then another.
"$settings" &
app=$!
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
help=$(wait_for_window "Instructions for Settings Utility" 300) || fail "the help dialog did not open by itself"
activate "$main" || fail "the window \"Setup\" cannot be activated"
activate "$help" || fail "the help dialog cannot be activated"
kill "$app"
wait "$app" 2>/dev/null
app=
echo "Refused once: the session started the window manager again, and windows are activated"
echo "PASS"
