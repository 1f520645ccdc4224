#!/usr/bin/env bash
# The settings utility beside a plain Qt program of the same content (bench/BareWindow.cpp:
# a maximised window "Setup" with the menus File, Options and Help, the header line and the
# same photograph centred, and a help dialog after the first idle moment), on a real X
# server (Xvfb 1280 x 1024 with openbox), taking turns in one run. For each it measures the
# time from start until the window "Setup" is mapped, and the peak resident memory (VmHWM)
# once the window has settled with its help dialog hidden again. Prints the medians and the
# ratios utility / bare window; the budget for both is 1.1. A benchmark: never run as a test.
#   bench/CompareBareWindow.sh [BUILD_FOLDER] [RUNS]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${2:-7}
. "$root/tests/e2e/xsession.sh"

cmake --build "$build" --target settings bench_bare_window >/dev/null || exit 1
declare -A program=([utility]="$build/app/settings" [bare]="$build/bench/bench_bare_window")
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
start_x_session 1280 1024 || exit 1
help_name="Instructions for Settings Utility"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# One start: prints "MILLISECONDS_TO_MAPPED HWM_KB RSS_KB".
measure() {
    local which=$1 start mapped pid help hwm previous
    start=$(now_ms)
    "${program[$which]}" >/dev/null 2>&1 &
    pid=$!
    # As often as xdotool can ask, so the time is that of the window, not of the polling.
    until xdotool search --onlyvisible --name '^Setup$' >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$which ended before its window appeared" >&2; return 1; }
        [ $(($(now_ms) - start)) -lt 20000 ] || { echo "$which: no window after 20 s" >&2; kill "$pid"; return 1; }
    done
    mapped=$(($(now_ms) - start))
    if help=$(wait_for_window "$help_name" 100); then
        activate "$help" >/dev/null 2>&1
        xdotool key Escape
        wait_until 50 '! visible "$help_name"' || echo "$which: the help dialog stays open" >&2
    else
        echo "$which: no help dialog appeared" >&2
    fi
    # Settled: the peak no longer grows for half a second.
    previous=-1
    hwm=$(status_kb "$pid" VmHWM)
    while [ "$hwm" != "$previous" ]; do
        previous=$hwm
        sleep 0.5
        hwm=$(status_kb "$pid" VmHWM)
    done
    echo "$mapped $hwm $(status_kb "$pid" VmRSS)"
    kill "$pid"
    wait "$pid" 2>/dev/null
    return 0
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A maps hwms rsss
map_ms=() hwm_kb=() rss_kb=()
# Once each first: fonts and libraries come into the page cache for both.
measure utility >/dev/null && measure bare >/dev/null || exit 1
for run in $(seq 1 "$runs"); do
    order="utility bare"
    [ $((run % 2)) -eq 0 ] && order="bare utility"
    for which in $order; do
        read -r m h r < <(measure "$which") || exit 1
        maps[$which]+="$m " hwms[$which]+="$h " rsss[$which]+="$r "
        echo "run $run $which: mapped after $m ms, peak resident $h kB, resident $r kB"
    done
done

for which in utility bare; do
    map_ms[${#map_ms[@]}]=$(tr ' ' '\n' <<<"${maps[$which]}" | grep . | median)
    hwm_kb[${#hwm_kb[@]}]=$(tr ' ' '\n' <<<"${hwms[$which]}" | grep . | median)
    rss_kb[${#rss_kb[@]}]=$(tr ' ' '\n' <<<"${rsss[$which]}" | grep . | median)
done
echo
printf "%-28s %12s %12s %8s\n" "median of $runs runs" utility "bare Qt" ratio
printf "%-28s %12s %12s %8.3f\n" "ms to window mapped" "${map_ms[0]}" "${map_ms[1]}" "$(awk -v a="${map_ms[0]}" -v b="${map_ms[1]}" 'BEGIN { print a / b }')"
printf "%-28s %12s %12s %8.3f\n" "peak resident kB (VmHWM)" "${hwm_kb[0]}" "${hwm_kb[1]}" "$(awk -v a="${hwm_kb[0]}" -v b="${hwm_kb[1]}" 'BEGIN { print a / b }')"
printf "%-28s %12s %12s %8.3f\n" "resident kB (VmRSS)" "${rss_kb[0]}" "${rss_kb[1]}" "$(awk -v a="${rss_kb[0]}" -v b="${rss_kb[1]}" 'BEGIN { print a / b }')"
echo "budget: both ratios at most 1.1"
