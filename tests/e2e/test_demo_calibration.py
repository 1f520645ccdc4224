"""The demonstration's calibration page as a new user meets it, in real windows under Xvfb
and openbox, on the stand-in driver:
- with two healthy cards, a run ends whichever way its popup is closed (Done, Previous, Next,
  the close box, the ticked menu entry): the readings stop changing and the button offers
  Start again;
- with one card and no working channel, a popup closed right after Start brings no "Total A/D
  failure" box;
- with no card (none simulated, or no driver at all), Start brings one box that says so, and
  no run starts;
- with channels 0, 3 and 5 dead, the red error label shows, in two lines inside its panel,
  and no failure box comes;
- the photograph shows J4's pins inside the input-range highlight.
Two tests, so that CTest runs them side by side: test_ways (the healthy cards and the
photograph) and test_faults (the cards that fail)."""

import os
import signal

from Xlib import X

from desk import check, holds_for, wait_until
from desk.chart import Calibration, differing, differs, keep, red_lines, red_pixels, run_demo
from desk.ours import (CALIBRATION, FAILURE, NO_CARD, RANGE, Board, choose_from_menu, close_opening_help,
                       exit_by_menu, park_pointer)

WAYS = ("Done", "Previous", "Next", "closebox", "menu")


class MapWatch:
    """Whether a window has been hidden and shown again since the watch began: a popup that
    hides and shows itself again at once may never be seen hidden by a poll."""

    def __init__(self, screen, window):
        self.screen, self.window = screen, window
        self.seen = []
        window.change_attributes(event_mask=X.StructureNotifyMask)
        screen.d.sync()

    def hidden_and_shown(self):
        while self.screen.d.pending_events():
            e = self.screen.d.next_event()
            if getattr(getattr(e, "window", None), "id", None) == self.window.id:
                self.seen.append(e.type)
        return X.UnmapNotify in self.seen and X.MapNotify in self.seen[self.seen.index(X.UnmapNotify):]

    def close(self):
        self.window.change_attributes(event_mask=X.NoEventMask)
        self.screen.d.sync()


class Demo:
    """The demonstration as these tests drive it, with the button's two faces at rest (Start
    and Stop) once button_faces has seen them."""

    def __init__(self, desk, demo, driver):
        self.desk, self.demo, self.driver = desk, demo, driver
        self.screen = desk.screen
        self.start_face = self.stop_face = None

    def start(self, cards, dead, driver=True):
        """The demonstration on CARDS simulated cards with DEAD channels (driver False: with no
        driver at all), its opening done and the input-range popup, which hiding the help
        dialog opens, closed: it is not wanted here."""
        screen = self.screen
        self.app = run_demo(self.desk, self.demo, self.driver if driver else None, cards=cards, dead=dead)
        self.main = close_opening_help(screen)
        range_popup = screen.window(RANGE, 10)
        screen.activate(range_popup)
        screen.key("alt+F4")
        screen.gone(RANGE)

    def exit(self):
        exit_by_menu(self.screen, self.app, self.main)

    def park(self):
        park_pointer(self.screen)

    def open_calibration(self, settle=False):
        """The calibration popup from its menu entry, "&Calibration", "&A/D Calibration", when
        it is not open already."""
        screen = self.screen
        if not screen.windows(CALIBRATION):
            screen.activate(self.main)
            choose_from_menu(screen, self.app, "c", "a")
        self.calib = Calibration(screen, screen.window(CALIBRATION, 10))
        if settle:
            screen.settled(self.calib.window)
        return self.calib

    def press(self):
        """The button pressed with the pointer, which then goes away."""
        self.calib.press()
        self.park()

    def at_rest(self):
        """The button is neither lit by the pointer nor pressed: its left end, where no caption
        stands, looks as it did before the pointer first came. A busy program may take longer
        than a settled screen's tenth of a second to see that the pointer has left, and while a
        run goes on the popup never settles (its readings change ten times a second)."""
        return differing(self.calib.button_end(), self.end_at_rest) == 0

    def button_state(self):
        """What the button shows: "start" or "stop", the nearer of its two faces at rest."""
        now = self.calib.face()
        to_start, to_stop = differing(now, self.start_face), differing(now, self.stop_face)
        if to_start is None or to_stop is None:
            return None
        return "start" if to_start < to_stop else "stop"

    def expect_button(self, state, what):
        def seen():
            keep(self.desk, "button_now.png", self.calib.face())
            return f"{what}: the button shows {self.button_state()} (picture: button_now.png)"

        wait_until(lambda: self.button_state() == state, 10, seen)

    def button_faces(self):
        """Two healthy cards, and the button's two faces kept at rest, with the keyboard on it
        and the pointer away: Stop during a run, Start once it has been stopped."""
        self.start(2, "")
        calib = self.open_calibration(settle=True)
        self.park()
        fresh = calib.face()
        self.end_at_rest = calib.button_end()
        empty = calib.readout()
        self.press()
        # Start changes the caption before the first pass: once a reading is drawn, so is the
        # caption. The button then also has the keyboard, which a fresh face did not.
        wait_until(lambda: differs(empty, calib.readout()), 10, "Start to start a run that shows readings")
        wait_until(self.at_rest, 10, "the button to look at rest with the pointer away")
        self.stop_face = calib.face()
        check(differs(fresh, self.stop_face), "the button does not change when Start is pressed")
        self.press()
        # Stop keeps the keyboard on the button: at rest, only the caption tells the faces apart.
        wait_until(lambda: self.at_rest() and differs(self.stop_face, calib.face()), 10,
                   "the button to change when Stop is pressed, and to look at rest with the pointer away")
        self.start_face = calib.face()
        keep(self.desk, "button_stop.png", self.stop_face)
        keep(self.desk, "button_start.png", self.start_face)

    def close_calibration(self, way, after_start=False):
        """Closes the calibration popup by way: Done, Previous, Next, closebox or menu (not
        after_start). after_start: the button is pressed first, and both clicks reach the
        program together, as they do while it is busy: the program is held meanwhile, so that
        the first pass, 100 ms after Start, cannot come between them."""
        screen, calib = self.screen, self.calib
        if way == "menu":
            screen.activate(self.main)
            choose_from_menu(screen, self.app, "c", "a")
            return
        point = calib.close_box() if way == "closebox" else calib.popup_button(way)
        if after_start:
            os.kill(self.app.pid, signal.SIGSTOP)
            try:
                screen.click(*calib.button)
                screen.click(*point)
            finally:
                os.kill(self.app.pid, signal.SIGCONT)
        else:
            screen.click(*point)

    def close_and_expect(self, way, after_start=False):
        """Closes the popup by way, and waits for what that does: Previous and Next hide the
        only calibration popup and show it again at once; the other ways leave it hidden."""
        watch = MapWatch(self.screen, self.calib.window)
        try:
            self.close_calibration(way, after_start)
            if way in ("Previous", "Next"):
                wait_until(watch.hidden_and_shown, 10, f'{way} to hide the popup "{CALIBRATION}" and show it again')
                self.screen.window(CALIBRATION, 10)
            else:
                self.screen.gone(CALIBRATION, 10)
        finally:
            watch.close()


def test_ways(desk, demo, driver):
    """Two healthy cards: every way of closing ends the run; then the photograph."""
    screen = desk.start(1280, 1024)
    d = Demo(desk, demo, driver)
    d.button_faces()
    for way in WAYS:
        calib = d.open_calibration()
        before = calib.readout()
        keep(desk, f"readout_before_{way}.png", before)
        d.press()
        d.expect_button("stop", f"Start to start a run (before {way})")
        wait_until(lambda: differs(before, calib.readout()), 10,
                   f"the readings to change during the run (before {way})")
        d.close_and_expect(way)
        d.park()
        calib = d.open_calibration()
        d.expect_button("start", f"the button to offer Start after the popup was closed by {way}")
        # A reading on its way as the popup closed may still land; once drawn, the list stays
        # still.
        screen.settled(calib.window)
        frozen = calib.readout()
        keep(desk, f"frozen_1_{way}.png", frozen)
        holds_for(lambda: differing(frozen, calib.readout()) == 0, 1,
                  f"the readings standing still after the popup was closed by {way} (picture: frozen_1_{way}.png)")
    desk.shot("healthy_end.png")

    # ---- The photograph: J4 inside the input-range highlight ----
    # The popup stays on top: out of the way first, so that nothing covers the photograph.
    if screen.windows(CALIBRATION):
        screen.activate(d.calib.window)
        screen.key("alt+F4")
    screen.gone(CALIBRATION)
    d.park()
    for window in screen.windows_of(d.app.pid):
        if window.id != d.main.id:
            # Its frame to the bottom left corner, where openbox keeps it on the screen.
            window.configure(x=0, y=screen.height - 40)
            wait_until(lambda: (screen.geometry(window) or (0, 0))[1] >= screen.height - 40, 10,
                       f'the window "{screen.name(window)}" to move to the bottom of the screen')
    board = Board(screen, d.main)

    def j4():
        """J4 stands in the middle of the input-range highlight, (126,10) 62x44 on the
        photograph, which tints what it circles a little: six gilt pins, with the black strip
        between them, darker than the green board around."""
        photo = screen.pixels(board.x, board.y, Board.WIDTH, Board.HEIGHT).astype(int)
        gilt = sum(1 for x in (151, 157, 162) for y in (29, 34)
                   if photo[y, x, 0] > 130 and photo[y, x, 0] > photo[y, x, 2] + 50)
        strip, around = photo[32, 154, 1], photo[32, 140, 1]
        return gilt, strip, around

    def j4_shown():
        gilt, strip, around = j4()
        return gilt == 6 and strip < around - 40

    wait_until(j4_shown, 10, lambda: "J4 inside the input-range highlight: {} of 6 pins gilt, strip green {}, board "
                                     "green {}".format(*j4()))
    desk.shot("photo.png")
    d.exit()


def test_faults(desk, demo, driver):
    screen = desk.start(1280, 1024)
    d = Demo(desk, demo, driver)
    d.button_faces()
    d.exit()

    # ---- One card, no working channel: a popup closed at once brings no failure box ----
    d.start(1, "all")
    for way in ("Done", "Previous", "Next", "closebox"):
        d.open_calibration()
        d.close_and_expect(way, after_start=True)
        d.park()
        holds_for(lambda: not screen.windows(FAILURE), 1.5,
                  f'no box "{FAILURE}" after the popup was closed by {way} right after Start')
        d.open_calibration()
        d.expect_button("start", f"the button to offer Start after Start and {way} at once")
    # The same popup left open does bring the box: the run was a real one.
    d.calib.press()
    box = screen.window(FAILURE, 10)
    screen.activate(box)
    screen.key("Escape")
    screen.gone(FAILURE)
    d.exit()

    # ---- No card: one box says so, no run starts ----
    def no_card(name):
        calib = d.open_calibration(settle=True)
        # The list, first on the page, has the keyboard, and marks its first line for it; Start
        # pressed with the pointer takes the keyboard, and keeps it after the box. The picture
        # before is taken with the keyboard where it will be then.
        screen.activate(calib.window)
        marked = calib.readout()
        screen.key("Tab")
        wait_until(lambda: differing(marked, calib.readout()) != 0, 10,
                   f"Tab to take the keyboard and its mark from the list ({name})")
        screen.settled(calib.window)
        before = calib.readout()
        keep(desk, f"no_card_list_{name}.png", before)
        calib.press()
        box = screen.window(NO_CARD, 10)
        desk.shot(f"no_card_{name}.png")

        def one_box():
            return len(screen.windows(NO_CARD)) == 1 and not screen.windows(FAILURE)

        holds_for(one_box, 1, lambda: f'one box "{NO_CARD}" and no "{FAILURE}" after Start without a card ({name}): '
                                      f'{len(screen.windows(NO_CARD))} and {len(screen.windows(FAILURE))}')
        screen.activate(box)
        screen.key("Return")
        screen.gone(NO_CARD)
        d.park()
        d.expect_button("start", f"the button to offer Start after the box ({name})")

        # Once the place where the box stood is drawn again, the list is as it was before
        # Start, and stays so: no reading comes.
        def as_before():
            return differing(before, calib.readout()) == 0

        wait_until(as_before, 10, f"the readout list without a card ({name}) to be as it was before Start")
        holds_for(lambda: not screen.windows(FAILURE) and not screen.windows(NO_CARD) and as_before(), 1,
                  f"no run after the box without a card ({name})")

    d.start(0, "")
    no_card("no_simulated_card")
    d.exit()
    d.start(2, "", driver=False)
    no_card("no_driver")
    d.exit()

    # ---- Channels 0, 3 and 5 dead: the label counts them, no failure box ----
    d.start(1, "0,3,5")
    calib = d.open_calibration()
    d.press()
    # The label, at (92,162) 160 wide on the panel, ends inside the panel (260 x 196).
    wait_until(lambda: red_pixels(calib.label(92, 160, 168, 36)) > 0, 10, "an error label with three dead channels")
    desk.shot("three_dead.png")
    holds_for(lambda: not screen.windows(FAILURE), 1.5, f'no box "{FAILURE}" while five channels read')
    lines = red_lines(calib.label(92, 160, 168, 36))
    check(lines == 2, f"the error label shows {lines} lines, not two (screenshot: three_dead.png)")
    check(red_pixels(calib.label(252, 160, 8, 36)) == 0,
          "the error label runs to the panel's right edge (screenshot: three_dead.png)")
    d.press()
    d.expect_button("start", "Stop to end the run with three dead channels")
    d.exit()
