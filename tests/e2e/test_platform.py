"""Unless the user chose a window system, the program asks for X first (XWayland on a Wayland
desktop), where popups can stand where they are placed, and for Wayland only after X failed.
A platform the user names, in QT_QPA_PLATFORM or with -platform, is taken as it is. None of it
ends in an abort.

Without any display the program does not ask Qt at all: its own message names X before
Wayland. A socket that takes connections and drops them at once stands for a compositor that
answers but dies, which gets the program past its own check, so that the order of Qt's
attempts shows the choice."""

import os
import re
import socket
import threading

import pytest

from desk import check, test_environment, wait_until

ABORTED = 134


@pytest.fixture
def runtime(tmp_path):
    folder = tmp_path / "runtime"
    folder.mkdir(mode=0o700)
    return str(folder)


def run(desk, settings, variables=None, arguments=()):
    """The program with those variables and arguments, with no display of its own; its output
    (both streams, in order) and exit status."""
    env = test_environment(extra=variables)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"):
        if name not in (variables or {}):
            env.pop(name, None)
    # What is checked is the choice of a window system, in runs that end because none
    # starts: what a platform that failed to start leaves allocated is Qt's, not ours.
    env["ASAN_OPTIONS"] += ":detect_leaks=0"
    app = desk.run([settings, *arguments], env=env)
    wait_until(lambda: not app.running(), 60, f"the program with {variables or {}} {list(arguments)} to end")
    out, status = app.output(), app.process.returncode
    check(status != ABORTED and status != -6, f"the program aborted: {out}")
    return out, status


def line_of(out, pattern):
    """The number of the first line that matches pattern (a regular expression), from 1; None
    without one."""
    return next((n for n, line in enumerate(out.split("\n"), 1) if re.search(pattern, line)), None)


def test_no_display_names_x_first(desk, settings, runtime):
    out, status = run(desk, settings, {"XDG_RUNTIME_DIR": runtime, "XDG_SESSION_TYPE": "wayland",
                                       "WAYLAND_DISPLAY": "kestrel-none"})
    check(status == 1, f"without a display the status is {status}, not 1")
    check(line_of(out, "platform plugin") is None, "Qt was asked although no display answers")
    x, wayland = out.find("DISPLAY is not set"), out.find("WAYLAND_DISPLAY='kestrel-none'")
    check(x >= 0 and wayland >= 0, f"the message does not name both X and Wayland: {out}")
    check(x < wayland, f"Wayland is named before X: {out}")


@pytest.fixture
def dying_compositor(runtime):
    """A socket in the runtime folder that takes each connection and closes it at once."""
    path = os.path.join(runtime, "kestrel-dies")
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)

    def serve():
        while True:
            try:
                server.accept()[0].close()
            except OSError:  # closed: the test is over
                return

    thread = threading.Thread(target=serve, daemon=True)
    thread.start()
    yield "kestrel-dies"
    server.shutdown(socket.SHUT_RDWR)
    server.close()
    thread.join(10)


def test_x_before_wayland(desk, settings, runtime, dying_compositor):
    out, status = run(desk, settings, {"XDG_RUNTIME_DIR": runtime, "XDG_SESSION_TYPE": "wayland",
                                       "WAYLAND_DISPLAY": dying_compositor})
    xcb, wayland = line_of(out, 'platform plugin "xcb"'), line_of(out, "(?i)wayland")
    check(xcb is not None, f"X was not tried: {out}")
    check(wayland is not None, f"Wayland was not tried once X had failed: {out}")
    check(xcb < wayland, f"Wayland was tried before X: {out}")
    check(status != 0, f"the program ended well without any window: {out}")


@pytest.mark.parametrize("how", ["variable", "argument"])
def test_the_users_platform(desk, settings, how):
    if how == "variable":
        out, status = run(desk, settings, {"QT_QPA_PLATFORM": "kestrel-chosen"})
    else:
        out, status = run(desk, settings, arguments=["-platform", "kestrel-chosen"])
    check(line_of(out, 'platform plugin "kestrel-chosen"') is not None,
          f"the platform the user chose ({how}) was not tried: {out}")
    check(line_of(out, 'platform plugin "xcb"') is None and line_of(out, 'platform plugin "wayland"') is None,
          f"another platform than the user's ({how}) was tried: {out}")
    check(status == 1, f"a platform ({how}) that does not start gives status {status}, not 1")
    check(line_of(out, "cannot open a window: the window system 'kestrel-chosen' did not start") is not None,
          f"the program does not say which platform ({how}) did not start: {out}")
    check(line_of(out, "^Available platform plugins are: .*xcb") is not None,
          f"the platforms Qt has are not listed ({how}): {out}")
    check(not re.search("(?i)reinstall", out), f"the message ({how}) speaks of reinstalling: {out}")
