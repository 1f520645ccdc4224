"""The desk's session never goes on without its window manager. A stand-in openbox, first on
PATH, refuses its first starts as openbox does when the display is not yet ready (it prints its
message and exits 1), then hands over to the real openbox: the session starts it again, and the
program's windows then get what only a window manager gives, being activated. A stand-in that
always refuses makes the session fail, naming the window manager and showing what it printed."""

import os
import shutil

import pytest
from Xlib import X

from desk import Failure, check, fail, test_environment
from desk.ours import HELP, SETUP

REFUSAL = "stand-in openbox: Failed to open the display from the DISPLAY environment variable"


@pytest.fixture
def stand_in(monkeypatch, tmp_path):
    """The stand-in openbox first on PATH; it refuses the first REFUSE starts, counted in the
    file it returns. Comes before the desk, so that the PATH is given back only after the
    desk's session, which keeps the environment it found, has ended."""
    real = shutil.which("openbox")
    if not real:
        pytest.fail("no openbox installed")
    counter = tmp_path / "starts"
    script = tmp_path / "openbox"
    script.write_text(f"""#!/usr/bin/env bash
n=$(($(cat "$COUNTER" 2>/dev/null || echo 0) + 1))
echo "$n" >"$COUNTER"
if [ "$n" -le "$REFUSE" ]; then
    echo "{REFUSAL} (start $n)" >&2
    exit 1
fi
exec "{real}" "$@"
""")
    script.chmod(0o755)
    monkeypatch.setenv("PATH", f"{tmp_path}:{os.environ['PATH']}")
    monkeypatch.setenv("COUNTER", str(counter))
    return counter


def starts(counter):
    return int(counter.read_text()) if counter.exists() else 0


def test_always_refused(stand_in, desk, monkeypatch):
    monkeypatch.setenv("REFUSE", "1000000")
    try:
        desk.start(640, 480)
    except Failure as failure:
        said = str(failure)
    else:
        fail("the session went on without a window manager")
    n = starts(stand_in)
    check(n > 1, "the session gave up after one start of the window manager")
    check(n <= 10, f"the session started the window manager {n} times")
    check(f"no window manager openbox after {n} starts" in said and
          f"window manager openbox, start {n}: exited with status 1" in said,
          f"the failure does not name the window manager's step: {said}")
    check(f"{REFUSAL} (start {n})" in said, f"the failure does not show the window manager's own output: {said}")


def test_refused_once(stand_in, desk, settings, monkeypatch):
    monkeypatch.setenv("REFUSE", "1")
    screen = desk.start(1280, 1024)
    check(starts(stand_in) == 2, f"the window manager was started {starts(stand_in)} times, not twice")
    check(desk.session.wm.running(), "the window manager does not run")
    supported = screen.root.get_full_property(screen.atom("_NET_SUPPORTED"), X.AnyPropertyType)
    check(supported is not None and screen.atom("_NET_ACTIVE_WINDOW") in supported.value,
          "the window manager offers no _NET_ACTIVE_WINDOW")

    # What a session without a window manager could not do: activate one window, then another.
    desk.run([settings], env=test_environment())
    main = screen.window(SETUP, 60)
    help_dialog = screen.window(HELP, 30)
    screen.activate(main)
    screen.activate(help_dialog)
