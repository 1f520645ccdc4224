"""A private desktop for one test: an X server (Xvfb) with a window manager, and on request
a session bus of its own with the accessibility bus that a screen reader switches on.

A session is made of parts that start on their own and may not be ready, or may fail at once,
on a loaded machine. Each part is waited for until it answers, started again a few times, and
otherwise the session fails naming the part and showing its output: a test never goes on
without what it started."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from .wait import fail, poll

ATTEMPTS = int(os.environ.get("XSESSION_ATTEMPTS", "4"))
# Seconds one start of a part may take to answer, on a loaded machine.
PATIENCE = float(os.environ.get("XSESSION_PATIENCE", "30"))


class Part:
    """A process of the session, with its output in a file of its own."""

    def __init__(self, name, argv, logs, env=None, **popen):
        self.name = name
        self.log = os.path.join(logs, name.replace(" ", "_") + ".log")
        with open(self.log, "wb") as out:
            self.process = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, env=env,
                                            start_new_session=True, **popen)

    def running(self):
        return self.process.poll() is None

    def output(self):
        try:
            with open(self.log, errors="replace") as text:
                return text.read().strip()
        except OSError:
            return ""

    def stop(self):
        if self.running():
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()


def start_part(name, start, ready, why):
    """start() makes a Part; ready(part) says it answers. Tried ATTEMPTS times, each given
    PATIENCE seconds; returns the part that answers, or fails naming it with its output."""
    reports = []
    for attempt in range(1, ATTEMPTS + 1):
        part = start()
        answered = poll(lambda: ready(part) or not part.running(), PATIENCE, pause=0.1)
        if answered and part.running() and ready(part):
            return part
        state = f"exited with status {part.process.poll()}" if not part.running() else why
        reports.append(f"{name}, start {attempt}: {state}\n--- output of {name}:\n{part.output()}\n--- end")
        part.stop()
    fail(f"no {name} after {ATTEMPTS} starts\n" + "\n".join(reports))


class Session:
    """An X display of WIDTH x HEIGHT with a window manager (openbox, or xfwm4); DISPLAY is
    set for this process and every program started from it. Ends everything on close."""

    def __init__(self, width=1280, height=1024, window_manager="openbox"):
        self.width, self.height = width, height
        self.logs = tempfile.mkdtemp(prefix="desk-")
        self.parts = []
        self.saved_env = dict(os.environ)
        try:
            self.xvfb = start_part("Xvfb", self._start_xvfb, self._x_answers, "takes no connections")
            self.parts.append(self.xvfb)
            self.wm = start_part(f"window manager {window_manager}", lambda: self._start_wm(window_manager),
                                 lambda part: self._wm_ready(), "did not offer _NET_ACTIVE_WINDOW")
            self.parts.append(self.wm)
        except BaseException:
            self.close()
            raise

    def _start_xvfb(self):
        # -displayfd: Xvfb picks a free display and names it. -noreset: an X server resets
        # when its last client leaves, and turns away a client that connects meanwhile.
        read, write = os.pipe()
        part = Part("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.width}x{self.height}x24",
                             "-nolisten", "tcp", "-noreset"], self.logs, pass_fds=(write,))
        os.close(write)
        number = b""
        end = time.monotonic() + PATIENCE
        while not number.endswith(b"\n") and time.monotonic() < end and part.running():
            if select.select([read], [], [], 0.2)[0]:
                chunk = os.read(read, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        part.display = ":" + number.decode().strip() if number.strip() else None
        if part.display:
            os.environ["DISPLAY"] = part.display
        return part

    def _x_answers(self, part):
        if not part.display:
            return False
        from Xlib import display, error
        try:
            display.Display(part.display).close()
            return True
        except (error.DisplayError, ConnectionError, OSError):
            return False

    def _start_wm(self, name):
        if not shutil.which(name):
            fail(f"no window manager {name} on this machine")
        return Part(f"window manager {name}", [name], self.logs)

    def _wm_ready(self):
        from Xlib import X, display
        d = display.Display()
        try:
            root = d.screen().root
            check = root.get_full_property(d.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType)
            supported = root.get_full_property(d.intern_atom("_NET_SUPPORTED"), X.AnyPropertyType)
            return bool(check and supported and d.intern_atom("_NET_ACTIVE_WINDOW") in supported.value)
        finally:
            d.close()

    def start_session_bus(self):
        """A session bus of this test's own, in a runtime folder of its own (the accessibility
        bus puts its socket there); sets DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR."""
        runtime = tempfile.mkdtemp(prefix="desk-runtime-")
        os.chmod(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        address_file = os.path.join(self.logs, "bus-address")

        def start():
            read, write = os.pipe()
            part = Part("session bus", ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                        self.logs, pass_fds=(write,))
            os.close(write)
            address = b""
            end = time.monotonic() + PATIENCE
            while not address.endswith(b"\n") and time.monotonic() < end and part.running():
                if select.select([read], [], [], 0.2)[0]:
                    chunk = os.read(read, 256)
                    if not chunk:
                        break
                    address += chunk
            os.close(read)
            part.address = address.decode().strip()
            if part.address:
                os.environ["DBUS_SESSION_BUS_ADDRESS"] = part.address
                with open(address_file, "w") as out:
                    out.write(part.address)
            return part

        def answers(part):
            return bool(part.address) and subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                 "org.freedesktop.DBus.GetId"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

        self.bus = start_part("session bus", start, answers, "does not answer")
        self.parts.append(self.bus)
        self.runtime = runtime

    def close(self):
        for part in reversed(self.parts):
            part.stop()
        self.parts = []
        shutil.rmtree(self.logs, ignore_errors=True)
        if getattr(self, "runtime", None):
            shutil.rmtree(self.runtime, ignore_errors=True)
        os.environ.clear()
        os.environ.update(self.saved_env)
