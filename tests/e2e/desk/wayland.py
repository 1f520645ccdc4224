"""A Wayland desktop for one test, in place of the X session: a private session bus, and
weston with its headless backend on a socket of its own in the bus's runtime folder, with
XWayland on request.

    weston = wayland.start(desk)                      the session bus; no compositor yet
    screen = weston.start("kestrel-x", xwayland=True)  DISPLAY and WAYLAND_DISPLAY set
    weston.stop()                                      and the next one started on the same bus

Weston, and XWayland in it, are parts of the session like the others: each waited for until it
answers, started again a few times, and otherwise the test fails naming it with its log."""

import os
import re
import shutil
import subprocess
import tempfile

from Xlib import X
from Xlib.protocol import event as xevent
from Xlib.protocol.display import Display as XDisplay
from Xlib.ext import xtest

from .screen import Screen
from .session import ATTEMPTS, PATIENCE, Part, Session, start_part
from .wait import fail, poll

# Weston's line once its X server takes connections; XWayland itself starts at the first of them.
LISTENING = re.compile(r"xserver listening on display (:[0-9]+)")


class Weston(Session):
    """The session of a desk with weston instead of Xvfb and a window manager: close() ends
    weston and the bus, and gives the process its environment back, as for an X session."""

    def __init__(self, logs, width=1280, height=1024):
        # Not Session.__init__, which starts an X server: here weston makes the display.
        self.width, self.height = width, height
        self.logs = tempfile.mkdtemp(prefix="desk-")
        self.parts = []
        self.saved_env = dict(os.environ)
        # Weston's logs are kept with the test's screenshots, as the programs' output is.
        self.kept = logs
        self.weston = None
        self.screen = None
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            os.environ.pop(name, None)
        try:
            self.start_session_bus()
        except BaseException:
            self.close()
            raise

    def _answers(self, socket):
        if not os.path.exists(os.path.join(self.runtime, socket)):
            return False
        env = dict(os.environ, WAYLAND_DISPLAY=socket)
        try:
            return subprocess.run(["weston-info"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=20).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _start_weston(self, socket, *options):
        if not shutil.which("weston"):
            fail("no weston on this machine")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        argv = ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--no-config", "--idle-time=0",
                f"--width={self.width}", f"--height={self.height}", *options]
        part = start_part(f"weston on {socket}", lambda: Part(f"weston on {socket}", argv, self.kept, env=env),
                          lambda part: self._answers(socket), f"takes no connections on {socket}")
        self.parts.append(part)
        return part

    def start(self, socket, xwayland=False):
        """Weston on socket, WAYLAND_DISPLAY set to it. With XWayland: DISPLAY set to its
        display once that answers, and a Screen on it returned (weston started again, a few
        times, when its XWayland does not come up)."""
        self.stop()
        if not xwayland:
            self.weston = self._start_weston(socket)
            os.environ["WAYLAND_DISPLAY"] = socket
            return None
        reports = []
        for attempt in range(1, ATTEMPTS + 1):
            # The debug protocol lets weston-debug print the scene graph: where each surface is
            # shown on the screen.
            self.weston = self._start_weston(socket, "--xwayland", "--debug")
            found = poll(lambda: LISTENING.search(self.weston.output()) or not self.weston.running(), PATIENCE)
            if found is True:
                why = f"weston exited with status {self.weston.process.poll()}"
            elif found:
                display = found.group(1)
                if poll(lambda: x_answers(display), PATIENCE):
                    os.environ["WAYLAND_DISPLAY"] = socket
                    os.environ["DISPLAY"] = display
                    _forget_event_numbers()
                    self.screen = Screen(display)
                    return self.screen
                why = f"no X server answers on {display}"
            else:
                why = "weston offers no X display"
            reports.append(f"XWayland, start {attempt}: {why}\n--- output of weston:\n{self.weston.output()}\n--- end")
            self.stop()
        fail(f"no XWayland display after {ATTEMPTS} starts of weston on {socket}\n" + "\n".join(reports))

    def stop(self):
        """Ends the weston that runs, and XWayland with it."""
        if self.screen is not None:
            self.screen.close()
            self.screen = None
            _forget_event_numbers()
        if self.weston is not None:
            self.weston.stop()
            self.parts.remove(self.weston)
            self.weston = None
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            os.environ.pop(name, None)

    def close(self):
        self.stop()
        super().close()

    def scene(self):
        """Where weston shows its surfaces: (x1, y1, x2, y2) of each, from its scene graph."""
        try:
            out = subprocess.run(["weston-debug", "-o", "-", "scene-graph"], capture_output=True, text=True,
                                 timeout=10).stdout
        except subprocess.TimeoutExpired:
            return []
        return [tuple(int(v) for v in m.groups())
                for m in re.finditer(r"^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", out, re.M)]


def _forget_event_numbers():
    # python-xlib keeps the extensions' event numbers in one table for all the connections of
    # a process, and XWayland numbers them otherwise than Xvfb: a connection to the one after
    # one to the other (in an earlier test of the process) would fail to open. The table starts
    # afresh when no connection to the other is open.
    XDisplay.event_classes = xevent.event_class.copy()


def x_answers(display):
    # In a process of its own and bounded: the first client starts XWayland, and a connection to
    # an X server that never comes up would wait for its answer for ever.
    try:
        return subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=PATIENCE).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start(desk, width=1280, height=1024):
    """A Wayland session for the desk, in place of its X session: the private session bus;
    weston comes with Weston.start. Ends with the desk."""
    desk.end_session()
    desk.session = Weston(desk.shots, width, height)
    return desk.session


def point_by(screen, dx, dy):
    """Moves the pointer by dx, dy: XWayland without a seat takes only relative motion, and an
    absolute move brings it down."""
    xtest.fake_input(screen.d, X.MotionNotify, detail=1, x=int(dx), y=int(dy))
    screen.d.sync()


def uses_library(pid, name):
    """The process has a shared library whose path holds name mapped."""
    with open(f"/proc/{pid}/maps") as maps:
        return name in maps.read()
