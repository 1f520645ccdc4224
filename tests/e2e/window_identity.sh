#!/usr/bin/env bash
# How the desktop knows the program's windows, under Xvfb and openbox. Every window that the
# settings program opens (the main window, the help dialog, a highlight's popup) bears the
# X window class that its desktop entry names as StartupWMClass, and the icon that its
# package installs, taken from the icon theme; where no theme has it, the icon compiled into
# the program, the same picture. The demonstration bears the same icon and a class of its
# own, since it has no desktop entry.
#   window_identity.sh SETTINGS DEMO DRIVER_FOLDER SCREENSHOT_DIR
set -uo pipefail
settings=$1 demo=$2 driver=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
. "$here/xsession.sh"
prepare_test "$shots"
entry=$source_dir/packaging/org.ordan.Kestrel16ASettings.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$wm_class" ] && [ -n "$icon" ] || fail "the desktop entry names no StartupWMClass or no Icon"

# The icons where the package puts them, in a data folder of their own, beside the theme's
# index that every desktop has; and a data folder without them.
data=$(mktemp -d) bare=$(mktemp -d)
mkdir -p "$data/icons"
cp -r "$source_dir/packaging/icons/hicolor" "$data/icons/"
cp /usr/share/icons/hicolor/index.theme "$data/icons/hicolor/" || fail "no index of the hicolor icon theme"

start_x_session 1280 1024 || fail "no X session"
trap 'stop_x_session; rm -rf "$data" "$bare"' EXIT

class_of() { xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p'; }
# WINDOW_ID NAME CLASS: the window bears this class and the installed icon.
check_window() {
    local class out
    class=$(class_of "$1")
    [ "$class" = "$3" ] || fail "the window \"$2\" has the class \"$class\", not \"$3\""
    out=$(/usr/bin/python3 "$here/window_icon.py" "$1" "$data/icons/hicolor" "$icon") ||
        fail "the window \"$2\": $out"
    echo "\"$2\": class $class; $out"
    icon_report=$out
}

# ---- The settings program, its icon from the theme ----
XDG_DATA_DIRS=$data HOME=$bare "$settings" &
app=$!
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
check_window "$main" Setup "$wm_class"
# The theme has the icon at many sizes; the program compiles in only one.
[[ $icon_report == *,* ]] || fail "the main window's icon comes at one size only: not the theme's"
help=$(wait_for_window "Instructions for Settings Utility" 300) || fail "the help dialog did not open by itself"
check_window "$help" "Instructions for Settings Utility" "$wm_class"
activate "$help" || fail "the help dialog cannot be activated"
xdotool key Escape
wait_until 50 '! visible "Instructions for Settings Utility"' || fail "Esc leaves the help dialog open"
activate "$main" || fail "the main window cannot be activated"
choose_from_menu o a
popup=$(wait_for_window "ADC DIO Connector" 100) || fail "Alt+O, A opens no popup"
check_window "$popup" "ADC DIO Connector" "$wm_class"
shot "$shots/window_identity.png"
exit_by_menu "$main" Setup

# ---- The settings program where no theme has its icon ----
XDG_DATA_DIRS=$bare HOME=$bare "$settings" &
app=$!
main=$(wait_for_window Setup 600) || fail "no window named \"Setup\" appeared"
check_window "$main" Setup "$wm_class"
help=$(wait_for_window "Instructions for Settings Utility" 300) || fail "the help dialog did not open by itself"
check_window "$help" "Instructions for Settings Utility" "$wm_class"
exit_by_menu "$main" Setup

# ---- The demonstration: the same icon, its own class ----
XDG_DATA_DIRS=$data HOME=$bare LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$demo" &
app=$!
main=$(wait_for_window "Setup Demonstration" 600) || fail "no window named \"Setup Demonstration\" appeared"
demo_class=$(class_of "$main")
[ -n "$demo_class" ] && [ "$demo_class" != "$wm_class" ] ||
    fail "the demonstration's class \"$demo_class\" is the settings program's, whose desktop entry would claim its windows"
check_window "$main" "Setup Demonstration" "$demo_class"
cards=$(wait_for_window "Kestrel-16A Cards installed" 300) || fail "the demonstration's card list did not open"
check_window "$cards" "Kestrel-16A Cards installed" "$demo_class"
exit_by_menu "$main" "Setup Demonstration"
echo "PASS"
