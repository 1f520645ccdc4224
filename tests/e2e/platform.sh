#!/usr/bin/env bash
# Unless the user chose a window system, the program asks for X first (XWayland on a
# Wayland desktop), where popups can stand where they are placed, and for Wayland only
# after X failed. Without any display both fail; the order of the attempts shows the
# choice. A platform the user names is taken as it is.
#   platform.sh SETTINGS_EXECUTABLE
set -uo pipefail
settings=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

out=$(env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=kestrel-none XDG_SESSION_TYPE=wayland \
    timeout 60 "$settings" 2>&1)
echo "$out"
attempt() { echo "$out" | grep -n "platform plugin \"$1\"" | head -n 1 | cut -d: -f1; }
xcb=$(attempt xcb) wayland=$(attempt wayland)
[ -n "$xcb" ] || fail "X was not tried"
[ -n "$wayland" ] || fail "Wayland was not tried once X had failed"
[ "$xcb" -lt "$wayland" ] || fail "Wayland was tried before X"

out=$(env -u DISPLAY QT_QPA_PLATFORM=kestrel-chosen timeout 60 "$settings" 2>&1)
[ -n "$(attempt kestrel-chosen)" ] || fail "the platform the user chose was not tried: $out"
[ -z "$(attempt xcb)$(attempt wayland)" ] || fail "another platform than the user's was tried: $out"
echo "PASS"
