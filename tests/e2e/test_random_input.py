"""Random pointer and keyboard actions in the real windows of the program and of the
demonstration, under Xvfb and openbox: moves, clicks, double and right clicks anywhere in a
window of the program, and keys (Tab, Enter, Esc, arrows, menu keys). Every run of a program
must end without a sanitizer report and without a crash. A program that ends by itself with
status 0 (a random Exit) is started again.

KESTREL_RANDOM_ACTIONS actions per program (200 by default) and KESTREL_RANDOM_SEED (1 by
default) make a longer or another run by hand; the same seed gives the same actions, as far as
the windows they land in came the same. The actions taken are written beside the programs'
output, in the test's folder."""

import os
import random
import time

from Xlib import X
from Xlib.protocol import event

from desk import SANITIZER_REPORT, check, poll, test_environment
from desk.ours import DEMO, SETUP
from desk.wait import attach

ACTIONS = int(os.environ.get("KESTREL_RANDOM_ACTIONS", "200"))
SEED = int(os.environ.get("KESTREL_RANDOM_SEED", "1"))
KEYS = ("Escape", "Return", "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right", "alt+s", "alt+o", "alt+c",
        "alt+h", "a", "t", "n")
# The pace of the random stream, not a wait for anything: a user's actions come about this far
# apart at the quickest.
PACE = 0.02


class Run:
    """The random actions on one program, started again whenever it ends well."""

    def __init__(self, desk, screen, name, argv, env, main_name):
        self.desk, self.screen, self.name, self.argv, self.env, self.main_name = (
            desk, screen, name, argv, env, main_name)
        self.random = random.Random(SEED)
        self.actions = open(desk.path(f"{name}.actions"), "w")
        self.app = None

    def log(self, line):
        self.actions.write(line + "\n")
        self.actions.flush()

    def start(self):
        self.app = self.desk.run(self.argv, env=self.env, name=self.name)
        # A sanitizer build starts slowly.
        self.screen.window(self.main_name, 60)

    def ended(self):
        """The program ended: status 0 (a random Exit) is fine, anything else is a crash."""
        self.app.process.wait()
        check(not SANITIZER_REPORT.search(self.app.output()), f"a sanitizer report (see {self.app.log})")
        status = self.app.process.returncode
        check(status >= 0, f"the program was ended by signal {-status} (see {self.app.log})")
        check(status == 0, f"the program ended with status {status} (see {self.app.log})")

    def act(self):
        """One random action in a random window of the program."""
        windows = self.screen.windows_of(self.app.pid)
        if not windows:
            return
        window = windows[self.random.randrange(len(windows))]
        place = self.screen.geometry(window)
        if place is None or place[2] <= 0 or place[3] <= 0:
            return
        wx, wy, ww, wh = place
        x, y = wx + self.random.randrange(ww), wy + self.random.randrange(wh)
        kind = self.random.randrange(100)
        if kind < 40:
            self.log(f"move {x} {y}")
            self.screen.point(x, y)
        elif kind < 65:
            self.log(f"click {x} {y}")
            self.screen.click(x, y)
        elif kind < 70:
            self.log(f"double click {x} {y}")
            self.screen.click(x, y, times=2)
        elif kind < 75:
            self.log(f"right click {x} {y}")
            self.screen.click(x, y, button=3)
        else:
            key = KEYS[self.random.randrange(len(KEYS))]
            self.log(f"key {key}")
            self.screen.key(key)

    def program_windows(self):
        return {w.id for w in self.screen.windows_of(self.app.pid)}

    def ask_activation(self, window):
        """Asks the window manager to activate a window, as a pager does; a modal box of the
        program may keep it from being the active one, which is no failure here."""
        data = (32, [2, X.CurrentTime, 0, 0, 0])
        message = event.ClientMessage(window=window, client_type=self.screen.atom("_NET_ACTIVE_WINDOW"), data=data)
        self.screen.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.screen.d.flush()
        return poll(lambda: self.screen.is_active(window), 10)

    def finish(self):
        """Closes boxes and menus with Esc, then Alt+F, E ends the program. A program held by
        something the keys cannot close is ended here, which is no failure of its own: every
        wait on the way may run out, and then the next step is taken."""
        for _ in range(5):
            before = self.program_windows()
            self.screen.key("Escape")
            if not poll(lambda: self.program_windows() != before, 3):
                break
        main = poll(lambda: (self.screen.windows(self.main_name) or [None])[0], 10)
        if main is not None and self.ask_activation(main):
            before = self.program_windows()
            self.screen.key("alt+f")
            if poll(lambda: self.program_windows() - before, 10):
                self.screen.key("e")
        if poll(lambda: not self.app.running(), 30):
            self.log("ended by Esc and Alt+F, E")
            self.ended()
        else:
            self.log("held by something the keys cannot close; ended")
            self.app.kill()
            check(not SANITIZER_REPORT.search(self.app.output()), f"a sanitizer report (see {self.app.log})")

    def run(self):
        count = 0
        try:
            self.start()
            while count < ACTIONS:
                if not self.app.running():
                    self.log("ended by itself; started again")
                    self.ended()
                    self.start()
                self.act()
                count += 1
                time.sleep(PACE)
            if self.app.running():
                self.finish()
            else:
                self.ended()
        finally:
            self.actions.close()
        print(f"{self.name}: {count} actions, seed {SEED}")


def random_run(desk, name, argv, main_name, **kinds):
    screen = desk.start(1280, 1024)
    # After the start: the programs' environment names the session's display.
    env = test_environment(**kinds)
    # Every failure names the seed, and where the actions and the programs' output are.
    detach = attach(lambda: [f"(seed {SEED}, {ACTIONS} actions; the actions and the programs' output in {desk.shots})"])
    try:
        Run(desk, screen, name, argv, env, main_name).run()
    finally:
        detach()


def test_settings(desk, settings):
    random_run(desk, "settings", [settings], SETUP)


def test_demo(desk, demo, driver):
    random_run(desk, "demo", [demo], DEMO, driver=driver, cards=1)
