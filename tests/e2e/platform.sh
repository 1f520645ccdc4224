#!/usr/bin/env bash
# Unless the user chose a window system, the program asks for X first (XWayland on a
# Wayland desktop), where popups can stand where they are placed, and for Wayland only
# after X failed. A platform the user names, in QT_QPA_PLATFORM or with -platform, is taken
# as it is. None of it ends in an abort.
#
# Without any display the program does not ask Qt at all: its own message names X before
# Wayland. A socket that takes connections and drops them at once stands for a compositor
# that answers but dies, which gets the program past its own check, so that the order of
# Qt's attempts shows the choice.
#   platform.sh SETTINGS_EXECUTABLE
set -uo pipefail
settings=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM

runtime=$(mktemp -d)
chmod 700 "$runtime"
fake=
cleanup() {
    [ -n "$fake" ] && kill "$fake" 2>/dev/null && wait "$fake" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

# run [VARIABLE=VALUE...] [-- ARGUMENT...]: the program with those settings and
# arguments; sets out and status.
run() {
    local -a variables=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        variables+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    out=$(env "${variables[@]}" timeout 60 "$settings" "$@" 2>&1)
    status=$?
    echo "$out"
    [ "$status" -ne 134 ] || fail "the program aborted: $out"
    [ "$status" -ne 124 ] || fail "the program did not end: $out"
}
line_of() { grep -n -- "$1" <<<"$out" | head -n 1 | cut -d: -f1; }

# ---- No display: the program's own message, X first ----
run XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kestrel-none
[ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
[ -z "$(line_of 'platform plugin')" ] || fail "Qt was asked although no display answers"
x=$(line_of "DISPLAY is not set") wayland=$(line_of "WAYLAND_DISPLAY='kestrel-none'")
[ -n "$x" ] && [ -n "$wayland" ] || fail "the message does not name both X and Wayland"
[ "$(grep -bo "DISPLAY is not set" <<<"$out" | head -n 1 | cut -d: -f1)" -lt \
  "$(grep -bo "WAYLAND_DISPLAY='kestrel-none'" <<<"$out" | head -n 1 | cut -d: -f1)" ] ||
    fail "Wayland is named before X"

# ---- A compositor that answers, then dies: Qt tries X, then Wayland ----
python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(8)
while True:
    s.accept()[0].close()
' "$runtime/kestrel-dies" &
fake=$!
for _ in $(seq 1 100); do
    [ -S "$runtime/kestrel-dies" ] && break
    sleep 0.1
done
[ -S "$runtime/kestrel-dies" ] || fail "the stand-in compositor did not open its socket"
run XDG_RUNTIME_DIR="$runtime" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kestrel-dies
xcb=$(line_of 'platform plugin "xcb"') wayland=$(grep -n -i wayland <<<"$out" | head -n 1 | cut -d: -f1)
[ -n "$xcb" ] || fail "X was not tried"
[ -n "$wayland" ] || fail "Wayland was not tried once X had failed"
[ "$xcb" -lt "$wayland" ] || fail "Wayland was tried before X"
[ "$status" -ne 0 ] || fail "the program ended well without any window"

# ---- The user's platform, by variable and by argument ----
for how in variable argument; do
    if [ $how = variable ]; then run QT_QPA_PLATFORM=kestrel-chosen
    else run -- -platform kestrel-chosen; fi
    [ -n "$(line_of 'platform plugin "kestrel-chosen"')" ] || fail "the platform the user chose ($how) was not tried"
    [ -z "$(line_of 'platform plugin "xcb"')$(line_of 'platform plugin "wayland"')" ] ||
        fail "another platform than the user's ($how) was tried"
    [ "$status" -eq 1 ] || fail "a platform ($how) that does not start gives status $status, not 1"
    [ -n "$(line_of "cannot open a window: the window system 'kestrel-chosen' did not start")" ] ||
        fail "the program does not say which platform ($how) did not start"
    [ -n "$(line_of "^Available platform plugins are: .*xcb")" ] || fail "the platforms Qt has are not listed ($how)"
    grep -qi reinstall <<<"$out" && fail "the message ($how) speaks of reinstalling"
done
echo "PASS"
