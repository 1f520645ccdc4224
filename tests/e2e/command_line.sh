#!/usr/bin/env bash
# Both programs on the command line with no display at all, as built and as installed
# (cmake --install into a folder of our own; the demonstration through its launcher):
# --help and --version on standard output with status 0; a mistake in one line with
# status 2, whatever the bytes or the length of the argument; a display that is not there
# in two lines with status 1 and no abort; --list-cards with the stand-in driver at 0, 1
# and 3 cards (status 0 or 3), without a driver library, with one that lacks an entry
# point and with one the loader refuses (status 4). The manual pages name every option and
# every exit status that --help gives.
#   command_line.sh SETTINGS DEMO BUILD_FOLDER VERSION WORK_FOLDER
set -uo pipefail
settings=$1 demo=$2 build=$3 version=$4 work=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/runtime" "$work/junk"
chmod 700 "$work/runtime"
echo "not a shared object" >"$work/junk/HWLINK.dll"
# No display of any kind, no compositor in the runtime folder, no driver, no choice of
# platform: each check sets what it needs.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM KESTREL_SIM_CARDS KESTREL_SIM_DEAD_CHANNELS LD_LIBRARY_PATH
export XDG_RUNTIME_DIR=$work/runtime

# run COMMAND...: sets out, err and status.
run() {
    out=$("$@" 2>"$work/err")
    status=$?
    err=$(cat "$work/err")
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }
expect_status() {  # STATUS WHAT
    [ "$status" -eq "$1" ] || fail "$2: status $status, not $1 (stdout: $out) (stderr: $err)"
}

# ---- What needs no driver: help, version, mistakes, no display ----
check_program() {  # NAME LABEL COMMAND...
    local name=$1 label=$2
    shift 2
    run "$@" --help
    expect_status 0 "$label --help"
    [ -z "$err" ] || fail "$label --help writes to the error stream: $err"
    [ "$(head -n 1 <<<"$out")" = "Usage: $name [OPTION]..." ] || fail "$label --help begins \"$(head -n 1 <<<"$out")\""
    for option in --list-cards --help --version; do
        grep -qE "^ +$option +[a-z]" <<<"$out" || fail "$label --help does not describe $option"
    done
    for code in 0 1 2 3 4; do
        grep -qE "^ $code  [a-z]" <<<"$out" || fail "$label --help does not give exit status $code"
    done
    grep -q "^Report problems at " <<<"$out" || fail "$label --help says nowhere where to report problems"
    help=$out

    run "$@" --version
    expect_status 0 "$label --version"
    [ "$(head -n 1 <<<"$out")" = "$name $version" ] || fail "$label --version begins \"$(head -n 1 <<<"$out")\""
    grep -q "^License MIT" <<<"$out" || fail "$label --version gives no licence"

    local -a mistakes=(--frobnicate "--list-cards --list-cards" "--help=all" "-platform" "stray"
        "--$(printf 'a%.0s' {1..100000})" $'--\n\e[2J\x7f\xc3')
    for mistake in "${mistakes[@]}"; do
        # shellcheck disable=SC2086  # the repeated option is two words on purpose
        if [ "$mistake" = "--list-cards --list-cards" ]; then run "$@" $mistake; else run "$@" "$mistake"; fi
        expect_status 2 "$label ${mistake:0:40}"
        [ -z "$out" ] || fail "$label ${mistake:0:40} writes to standard output: $out"
        [ "$(lines "$err")" -eq 1 ] || fail "$label ${mistake:0:40} gives $(lines "$err") lines: $err"
        [ ${#err} -lt 400 ] || fail "$label ${mistake:0:40} gives an error of ${#err} characters"
        [[ $err == "$name: "*"; see '$name --help'" ]] || fail "$label ${mistake:0:40}: \"$err\" does not point to --help"
        LC_ALL=C grep -q '[^[:print:]]' <<<"$err" && fail "$label ${mistake:0:40}: the error holds unprintable bytes"
    done
    run "$@" --frobnicate
    [ "$err" = "$name: unknown option '--frobnicate'; see '$name --help'" ] || fail "$label: \"$err\""

    # A display that is not there: X, then Wayland, each named, and what to do.
    run env DISPLAY=:9371 WAYLAND_DISPLAY=kestrel-none "$@"
    expect_status 1 "$label with DISPLAY at nothing"
    [ "$(lines "$err")" -eq 2 ] || fail "$label with DISPLAY at nothing says $(lines "$err") lines: $err"
    [[ $err == "$name: cannot open a window: no X server answers at DISPLAY=':9371'; no Wayland compositor answers at WAYLAND_DISPLAY='kestrel-none'."* ]] ||
        fail "$label with DISPLAY at nothing: $err"
    grep -q "set DISPLAY to a running X server" <<<"$err" || fail "$label says not what to do: $err"
    grep -qiE "plugin|reinstall" <<<"$err" && fail "$label with DISPLAY at nothing speaks of Qt's plugins: $err"
    run "$@"
    expect_status 1 "$label with no DISPLAY"
    [[ $err == "$name: cannot open a window: DISPLAY is not set; "* ]] || fail "$label with no DISPLAY: $err"
    echo "$label: help, version, mistakes and no display"
}

# ---- The cards ----
list_cards() {  # LABEL EXPECTED_STATUS COMMAND...: runs --list-cards, every line one fact
    local label=$1 expected=$2
    shift 2
    run "$@" --list-cards
    expect_status "$expected" "$label"
    [ -z "$err" ] || fail "$label writes to the error stream: $err"
    [ "$(head -n 1 <<<"$out")" = "driver library: HWLINK.dll, looked for through the dynamic loader's normal search" ] ||
        fail "$label begins \"$(head -n 1 <<<"$out")\""
    grep -vqE '^[A-Za-z_ ]+( [0-9]+)?: ' <<<"$out" && fail "$label has a line that is not one fact: $(grep -vE '^[A-Za-z_ ]+( [0-9]+)?: ' <<<"$out")"
    grep -qx "searched: /usr/lib" <<<"$out" || fail "$label does not say that it searched /usr/lib: $out"
}
expect_line() {  # LABEL LINE
    grep -qxF -- "$2" <<<"$out" || fail "$1 lacks the line \"$2\": $out"
}
expect_cards() {  # LABEL N: N card lines as the demonstration's list shows them
    expect_line "$1" "cards: $2"
    [ "$(grep -cE '^Card [0-9]+: Kestrel-16A, serial [0-9]+, bus [0-9]+ slot [0-9]+, base [0-9A-F]{4}h$' <<<"$out")" -eq "$2" ] ||
        fail "$1 lists not $2 cards: $out"
}

check_cards() {  # LABEL COMMAND...: the program found by its command, with the built stand-ins
    local label=$1
    shift
    local sim=$build/driver/sim
    for cards in 0 1 3; do
        expected=$([ "$cards" -gt 0 ] && echo 0 || echo 3)
        list_cards "$label, $cards cards" "$expected" env KESTREL_SIM_CARDS=$cards LD_LIBRARY_PATH="$sim/full" "$@"
        expect_line "$label, $cards cards" "LD_LIBRARY_PATH: $sim/full"
        expect_line "$label, $cards cards" "searched: $sim/full"
        expect_line "$label, $cards cards" "driver: loaded from $sim/full/HWLINK.dll"
        expect_line "$label, $cards cards" "entry points: all 33 found"
        expect_cards "$label, $cards cards" $cards
    done
    list_cards "$label, no driver" 4 "$@"
    expect_line "$label, no driver" "LD_LIBRARY_PATH: not set"
    expect_line "$label, no driver" "driver: not found"
    expect_line "$label, no driver" "loader: HWLINK.dll: cannot open shared object file: No such file or directory"
    list_cards "$label, no GetNumCards" 4 env LD_LIBRARY_PATH="$sim/no-getnumcards" "$@"
    expect_line "$label, no GetNumCards" "missing entry point: GetNumCards"
    expect_line "$label, no GetNumCards" "entry points: 32 of 33 found"
    list_cards "$label, no RelOutPortDWord" 4 env KESTREL_SIM_CARDS=2 LD_LIBRARY_PATH="$sim/no-reloutportdword" "$@"
    expect_line "$label, no RelOutPortDWord" "missing entry point: RelOutPortDWord"
    expect_cards "$label, no RelOutPortDWord" 2
    list_cards "$label, refused" 4 env LD_LIBRARY_PATH="$work/junk" "$@"
    expect_line "$label, refused" "driver: found at $work/junk/HWLINK.dll, but the loader cannot load it"
    grep -q "^loader: $work/junk/HWLINK.dll: " <<<"$out" || fail "$label, refused gives not the loader's reason: $out"
    echo "$label: --list-cards"
}

# ---- The build tree ----
check_program kestrel16a-settings "settings (built)" "$settings"
check_cards "settings (built)" "$settings"
check_program kestrel16a-settings-demo "demonstration (built)" "$demo"
check_cards "demonstration (built)" "$demo"

# ---- Installed ----
root=$work/root
cmake --install "$build" --prefix "$root" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
installed=$root/bin/kestrel16a-settings launcher=$root/bin/kestrel16a-settings-demo
check_program kestrel16a-settings "settings (installed)" "$installed"
check_cards "settings (installed)" "$installed"
check_program kestrel16a-settings-demo "demonstration (installed)" "$launcher"
# The launcher points the loader at the private stand-in, whatever the caller's path says.
stand_in=$(find "$root" -name HWLINK.dll)
[ "$(wc -l <<<"$stand_in")" -eq 1 ] || fail "not one stand-in installed: $stand_in"
for cards in 0 1 3; do
    expected=$([ "$cards" -gt 0 ] && echo 0 || echo 3)
    list_cards "demonstration (installed), $cards cards" "$expected" env KESTREL_SIM_CARDS=$cards LD_LIBRARY_PATH=/nonexistent "$launcher"
    loaded=$(sed -n 's/^driver: loaded from //p' <<<"$out")
    [ "$(readlink -f "$loaded")" = "$(readlink -f "$stand_in")" ] ||
        fail "the installed demonstration loaded \"$loaded\", not the stand-in $stand_in"
    expect_cards "demonstration (installed), $cards cards" $cards
done

# The manual pages tell what --help tells.
for name in kestrel16a-settings kestrel16a-settings-demo; do
    page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$root/share/man/man1/$name.1.gz" 2>/dev/null) ||
        fail "no manual page for $name"
    for option in list-cards help version; do
        grep -qE -- "^ +--$option( |$)" <<<"$page" || fail "the manual page of $name does not describe --$option"
    done
    for code in 0 1 2 3 4; do
        grep -qE "^ +$code +[A-Z]" <<<"$page" || fail "the manual page of $name does not give exit status $code"
    done
done
echo "PASS"
