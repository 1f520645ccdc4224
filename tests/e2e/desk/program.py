"""The programs under test, started as a user's desktop starts them: in the test's session,
with their output kept for the failure report, and ended with the test."""

import os
import signal
import subprocess
import tempfile

from .wait import check, wait_until

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def private_home():
    """A new home folder of a user of our own, with its configuration folder, in the test's
    folder when there is one."""
    parent = os.environ.get("KESTREL_SHOTS")
    if parent:
        parent = os.path.join(parent, "homes")
        os.makedirs(parent, exist_ok=True)
    home = tempfile.mkdtemp(prefix="home-", dir=parent)
    os.makedirs(os.path.join(home, ".config"))
    return home


def test_environment(extra=None, driver=None, cards=None, dead=None, home=None):
    """The environment of a program under test: the sanitizer's suppressions for the
    libraries' own reports, the real window system rather than a platform chosen outside,
    the stand-in driver (when given) at its defaults, and a home and configuration folder of
    its own (HOME), new unless given, so that no choice a program keeps reaches another
    test. Caches stay where they were: they are no choice of anybody's."""
    env = dict(os.environ)
    home = home or private_home()
    env.setdefault("XDG_CACHE_HOME", os.path.join(os.path.expanduser("~"), ".cache"))
    env["HOME"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), f"suppressions={HERE}/asan.supp"]))
    for name in ("QT_QPA_PLATFORM", "KESTREL_SIM_CARDS", "KESTREL_SIM_DEAD_CHANNELS"):
        env.pop(name, None)
    if driver:
        env["LD_LIBRARY_PATH"] = ":".join(filter(None, [driver, env.get("LD_LIBRARY_PATH")]))
    if cards is not None:
        env["KESTREL_SIM_CARDS"] = str(cards)
    if dead is not None:
        env["KESTREL_SIM_DEAD_CHANNELS"] = str(dead)
    env.update(extra or {})
    return env


# Not a test, though its name says so to pytest when a test module imports it.
test_environment.__test__ = False


class Program:
    def __init__(self, argv, log, env, cwd=None):
        self.argv = argv
        self.log = log
        with open(log, "wb") as out:
            self.process = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, env=env, cwd=cwd,
                                            start_new_session=True)
        self.pid = self.process.pid

    def running(self):
        return self.process.poll() is None

    def output(self):
        try:
            with open(self.log, errors="replace") as text:
                return text.read()
        except OSError:
            return ""

    def ends(self, seconds=30, status=0, what="the program"):
        """Waits until the program has ended by itself with this exit status (0: no
        sanitizer report on the way either)."""
        wait_until(lambda: not self.running(), seconds, f"{what} to end")
        check(self.process.returncode == status,
              f"{what} ended with exit status {self.process.returncode}, not {status}")

    def kill(self):
        if self.running():
            try:
                os.killpg(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(self.pid, signal.SIGKILL)
                self.process.wait()
