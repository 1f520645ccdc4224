#!/usr/bin/python3
"""The settings utility beside a plain Qt program of the same content (bench/BareWindow.cpp: a
maximised window "Setup" with the menus File, Options and Help, the header line and the same
photograph centred, and a help dialog after the first idle moment), on a real X server (Xvfb
1280 x 1024 with openbox), taking turns in one run. For each it measures the time from start
until the window "Setup" is mapped, and the peak resident memory (VmHWM) once the window has
settled with its help dialog hidden again. Prints the medians and the ratios utility / bare
window, each with its budget. A benchmark: never run as a test.

    bench/compare_bare_window.py [BUILD_FOLDER] [RUNS]

BUILD_FOLDER is a release build (default build/release), RUNS the number of turns (7)."""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from desk import Failure, poll  # noqa: E402
from desk.program import Program  # noqa: E402
from desk.screen import Screen  # noqa: E402
from desk.session import Session  # noqa: E402

BUDGET = 1.05
HELP = "Instructions for Settings Utility"


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise Failure(f"no {key} for process {pid}")


def measure(screen, argv, logs, env):
    """One start: (milliseconds to the window mapped, peak resident kB, resident kB)."""
    start = time.monotonic()
    program = Program(argv, os.path.join(logs, "program.log"), env)
    try:
        # As often as the server answers, so that the time is the window's, not the polling's.
        while not screen.windows("Setup"):
            if not program.running():
                raise Failure(f"{argv[0]} ended before its window appeared:\n{program.output()}")
            if time.monotonic() - start > 20:
                raise Failure(f"{argv[0]}: no window after 20 s")
        mapped = (time.monotonic() - start) * 1000
        help_window = poll(lambda: (screen.windows(HELP) or [None])[0], 10)
        if help_window is None:
            raise Failure(f"{argv[0]}: no help dialog appeared")
        screen.activate(help_window)
        screen.key("Escape")
        if not poll(lambda: not screen.windows(HELP), 5):
            raise Failure(f"{argv[0]}: the help dialog stays open")
        # Settled: the peak no longer grows for half a second.
        previous, peak = -1, status_kb(program.pid, "VmHWM")
        while peak != previous:
            previous = peak
            time.sleep(0.5)
            peak = status_kb(program.pid, "VmHWM")
        return mapped, peak, status_kb(program.pid, "VmRSS")
    finally:
        program.kill()


def main(arguments):
    build = os.path.abspath(arguments[0] if arguments else os.path.join(ROOT, "build", "release"))
    runs = int(arguments[1]) if len(arguments) > 1 else 7
    subprocess.run(["cmake", "--build", build, "--target", "settings", "bench_bare_window"], check=True,
                   stdout=subprocess.DEVNULL)
    programs = {"utility": [os.path.join(build, "app", "settings")],
                "bare": [os.path.join(build, "bench", "bench_bare_window")]}
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS")}
    session = Session(1280, 1024)
    env["DISPLAY"] = os.environ["DISPLAY"]
    screen = Screen()
    figures = {which: [] for which in programs}
    try:
        # Once each first: fonts and libraries come into the page cache for both.
        for which in programs:
            measure(screen, programs[which], session.logs, env)
        for run in range(1, runs + 1):
            order = ["utility", "bare"] if run % 2 else ["bare", "utility"]
            for which in order:
                m, h, r = measure(screen, programs[which], session.logs, env)
                figures[which].append((m, h, r))
                print(f"run {run} {which}: mapped after {m:.0f} ms, peak resident {h} kB, resident {r} kB")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        screen.close()
        session.close()

    def median(which, i):
        return statistics.median(f[i] for f in figures[which])

    print()
    print(f"{'median of %d runs' % runs:<28} {'utility':>12} {'bare Qt':>12} {'ratio':>8} {'budget':>8}")
    for i, what, budget in ((0, "ms to window mapped", BUDGET), (1, "peak resident kB (VmHWM)", BUDGET),
                            (2, "resident kB (VmRSS)", None)):
        ours, bare = median("utility", i), median("bare", i)
        print(f"{what:<28} {ours:>12.0f} {bare:>12.0f} {ours / bare:>8.3f} {budget if budget else '':>8}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
