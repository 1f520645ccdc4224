#!/usr/bin/env bash
# Random pointer and keyboard actions in the real windows of the program and of the
# demonstration, under Xvfb and openbox: moves, clicks, double and right clicks anywhere
# in a window of the program, and keys (Tab, Enter, Esc, arrows, menu keys). Every run of
# a program must end without a sanitizer report and without a crash. A program that ends
# by itself with status 0 (a random Exit) is started again.
#   random_input.sh SETTINGS DEMO DRIVER_FOLDER LOG_DIR [ACTIONS [SEED [PROGRAMS]]]
# ACTIONS per program (default 200, or KESTREL_RANDOM_ACTIONS) and SEED (default 1, or
# KESTREL_RANDOM_SEED) make a longer or another run by hand; the same seed gives the same
# actions. The actions taken are written to LOG_DIR.
# PROGRAMS, "settings demo" by default, names the programs to try, in turn.
set -uo pipefail
settings=$1 demo=$2 driver=$3 logs=$4
actions_wanted=${5:-${KESTREL_RANDOM_ACTIONS:-200}}
seed=${6:-${KESTREL_RANDOM_SEED:-1}}
programs=${7:-settings demo}
. "$(dirname "$0")/xsession.sh"
prepare_test "$logs"
RANDOM=$seed
keys=(Escape Return Tab shift+Tab space Up Down Left Right alt+s alt+o alt+c alt+h a t n)

# Failures name the seed; the screenshot of a failure is kept with the logs.
shots=$logs fail_note="seed $seed; actions and program output in $logs"

# What a sanitizer writes when it finds something.
reported() { grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$1"; }

# Starts NAME (settings or demo), waits for its main window; sets app, log and main_name.
start_program() {
    log="$logs/$1.$((++starts)).log"
    if [ "$1" = demo ]; then
        main_name="Setup Demonstration"
        env LD_LIBRARY_PATH="$driver${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" KESTREL_SIM_CARDS=1 "$demo" 2>"$log" &
    else
        main_name="Setup"
        "$settings" 2>"$log" &
    fi
    app=$!
    # A sanitizer build starts slowly; give it time.
    wait_for_window "$main_name" 600 >/dev/null || fail "no window named \"$main_name\" appeared"
}

# The program ended: status 0 (a random Exit) is fine, anything else is a crash.
ended() {
    wait "$app"
    local status=$?
    app=
    reported "$log" && fail "a sanitizer report (see $log)"
    [ "$status" -eq 0 ] || fail "the program ended with status $status (see $log)"
}

# One random action in a random window of the program.
act() {
    local windows w x y wx wy ww wh r
    mapfile -t windows < <(screen_probe windows-of "$app" 2>/dev/null)
    [ ${#windows[@]} -gt 0 ] || return 0
    w=${windows[RANDOM % ${#windows[@]}]}
    read -r wx wy ww wh < <(screen_probe geometry "$w" 2>/dev/null)
    [ "${ww:-0}" -gt 0 ] && [ "${wh:-0}" -gt 0 ] || return 0
    x=$((wx + RANDOM % ww)) y=$((wy + RANDOM % wh))
    r=$((RANDOM % 100))
    if [ $r -lt 40 ]; then
        echo "move $x $y" >>"$actions"
        xdotool mousemove "$x" "$y"
    elif [ $r -lt 65 ]; then
        echo "click $x $y" >>"$actions"
        xdotool mousemove "$x" "$y" click 1
    elif [ $r -lt 70 ]; then
        echo "double click $x $y" >>"$actions"
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 80 1
    elif [ $r -lt 75 ]; then
        echo "right click $x $y" >>"$actions"
        xdotool mousemove "$x" "$y" click 3
    else
        local key=${keys[RANDOM % ${#keys[@]}]}
        echo "key $key" >>"$actions"
        xdotool key "$key"
    fi
}

# The given number of random actions, starting the program again whenever it ends well.
run_program() {
    local name=$1 count=0
    actions="$logs/$name.actions"
    : >"$actions"
    start_program "$name"
    while [ $count -lt "$actions_wanted" ]; do
        if ! kill -0 "$app" 2>/dev/null; then
            echo "ended by itself; started again" >>"$actions"
            ended
            start_program "$name"
        fi
        act
        count=$((count + 1))
        # The pace of the random stream, not a wait for anything: a user's actions come
        # about this far apart at the quickest.
        sleep 0.02
    done
    # Closing boxes and menus with Esc, then Alt+F, E ends the program; a program held by
    # something the keys cannot close is ended here, which is no failure of its own.
    kill -0 "$app" 2>/dev/null || { ended; echo "$name: $count actions, seed $seed"; return; }
    local before
    for _ in 1 2 3 4 5; do
        before=$(program_windows)
        xdotool key Escape
        wait_until 3 '[ "$(program_windows)" != "$before" ]' || break
    done
    if main=$(wait_for_window "$main_name" 10); then
        activate "$main"
        open_menu_by "xdotool key alt+f" && xdotool key e
    fi
    if wait_until 300 '! kill -0 "$app" 2>/dev/null'; then
        ended
    else
        kill "$app"
        wait "$app" 2>/dev/null
        app=
        reported "$log" && fail "a sanitizer report (see $log)"
    fi
    echo "$name: $count actions, seed $seed"
}

starts=0
start_x_session 1280 1024 || fail "no X session"
for program in $programs; do
    case $program in
        settings | demo) run_program "$program" ;;
        *) fail "no program \"$program\": settings or demo" ;;
    esac
done
echo "PASS: no sanitizer report and no crash (logs in $logs)"
