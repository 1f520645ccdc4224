"""The demonstration's calibration popup as its tests read it: how the demonstration is
started and opened up to it, where the parts of its panel stand, what their pixels say (the
readout list, the button's face, the red error label, the chart's plot, legend and range
marks), and the clipboard that the chart copies its readings to. Nothing here waits for a
time: what must happen is awaited with wait_until."""

import os
import subprocess

import numpy
from PIL import Image

from .ours import (CALIBRATION, SAVE_READINGS, close_opening_help, open_calibration_popup, open_menu_by,
                   park_pointer)
from .program import test_environment
from .wait import check, fail, holds_for, poll, wait_until

# The palette of the chart's traces on the white plot of a light desktop, channel 0 first:
# Okabe and Ito's eight, the orange, the sky blue and the yellow darkened to stand 3:1 from
# the white; a channel that is not chosen while another is shows its colour three quarters
# of the way to white.
TRACE_COLOURS = [(0, 114, 178), (213, 94, 0), (0, 158, 115), (204, 121, 167), (198, 137, 0), (74, 155, 201),
                 (64, 64, 64), (158, 150, 44)]
FADED_COLOURS = [tuple((v + 3 * 255) // 4 for v in colour) for colour in TRACE_COLOURS]

# What the chart puts first on the clipboard, before a line a pass: the columns of a recording.
READINGS_COLUMNS = ["Time of day", "Seconds", "Card serial", "Input range (V)"] + [f"Channel {n} (V)" for n in range(8)]
READINGS_HEADER = "\t".join(READINGS_COLUMNS)


def run_demo(desk, demo, driver, cards=None, dead=None, wrapper=None, home=None):
    """The demonstration on the stand-in driver with CARDS cards and DEAD channels (driver
    None: no driver at all); wrapper (argv before the program's) sets limits on it; home is
    the user's home folder (a new one when None)."""
    env = test_environment(driver=driver, cards=cards, dead=dead, home=home)
    return desk.run((wrapper or []) + [demo], env=env, name=os.path.basename(demo))


def start_demo_with_calibration(desk, demo, driver, cards, dead=None, wrapper=None):
    """The demonstration's opening (the help dialog closed, the input-range popup pinned) and
    then its calibration popup: returns the program, its main window and a Calibration."""
    screen = desk.screen
    app = run_demo(desk, demo, driver, cards=cards, dead=dead, wrapper=wrapper)
    main = close_opening_help(screen)
    calib = Calibration(screen, open_calibration_popup(screen, app, main))
    return app, main, calib


# ---- Pictures ----

def differing(a, b):
    """How many pixels of two pictures differ; None when they differ in size and cannot be
    compared (which must never pass for a change)."""
    if a is None or b is None or a.shape != b.shape:
        return None
    return int((a != b).any(axis=2).sum())


def differs(a, b):
    n = differing(a, b)
    return n is not None and n > 0


def picture_when(take, condition, seconds, what):
    """take() until condition(picture) holds of the picture it gives; that picture."""
    found = []

    def taken():
        picture = take()
        if condition(picture):
            found.append(picture)
            return True
        return False

    wait_until(taken, seconds, what)
    return found[-1]


def start_and_see_it_move(desk, calib, take, name, what):
    """Presses Start and waits until take() (a part of the popup, named what) differs from
    before, then again while the run goes on; keeps the pictures before and after as
    name_empty.png and name_1.png. Returns the first picture of the run."""
    empty = take()
    keep(desk, f"{name}_empty.png", empty)
    calib.press()
    first = picture_when(take, lambda now: differs(empty, now), 10, f"Start to change {what}")
    keep(desk, f"{name}_1.png", first)
    wait_until(lambda: differs(first, take()), 10, f"{what} to change while the run is on")
    return first


def stop_and_stand_still(desk, screen, calib, take, name, what):
    """Presses the A/D button during a run, waits until its face has changed, and then take()
    (a part of the popup, kept as name) stands still for a second. A pass may be on its way when
    Stop is pressed: once the popup has drawn it, nothing moves any more. Returns that picture."""
    stop_face = calib.face()
    calib.press()
    wait_until(lambda: differs(stop_face, calib.face()), 10, "the button to change when pressed during the run")
    screen.settled(calib.window)
    frozen = take()
    keep(desk, name, frozen)
    holds_for(lambda: differing(frozen, take()) == 0, 1, f"{what} standing still after Stop")
    return frozen


def keep(desk, name, pixels):
    """A picture kept in the test's folder, for a message to name; returns its path."""
    path = desk.path(name)
    if pixels is not None and pixels.size:
        Image.fromarray(pixels).save(path)
    return path


def keep_text(desk, name, text):
    """A text kept in the test's folder, for a message to name; returns its path."""
    path = desk.path(name)
    with open(path, "w", newline="") as out:
        out.write(text or "")
    return path


def grey_levels(pixels):
    """The grey of each pixel, from 0 to 1: Rec. 709 luma of the stored values, the grey that
    the thresholds of ink were chosen on."""
    p = pixels.astype(float) / 255
    return 0.212656 * p[:, :, 0] + 0.715158 * p[:, :, 1] + 0.072186 * p[:, :, 2]


def ink(pixels, threshold):
    """Where a picture is dark: grey at or below the threshold (a fraction of white)."""
    return grey_levels(pixels) <= threshold


def ink_lines(pixels, threshold=0.5):
    """Runs of rows that hold dark ink: the lines of text of a picture."""
    rows = ink(pixels, threshold).any(axis=1)
    return int(numpy.count_nonzero(rows[1:] & ~rows[:-1]) + (1 if len(rows) and rows[0] else 0))


def red_pixels(pixels):
    """Pixels of a strong red: the error label's text."""
    r, g, b = (pixels[:, :, i].astype(int) for i in range(3))
    return int(((r >= 180) & (g <= 80) & (b <= 80)).sum())


def red_lines(pixels):
    """Runs of rows with red ink: the error label's lines of text. The edges of letters are a
    paler red, and a row through a letter may hold only those: a run goes on over one row
    without any."""
    r, g, b = (pixels[:, :, i].astype(int) for i in range(3))
    red = ((r >= 140) & (r - g >= 60) & (r - b >= 60)).any(axis=1)
    return sum(1 for y in range(len(red)) if red[y] and not (y >= 1 and red[y - 1]) and not (y >= 2 and red[y - 2]))


def count_colour(pixels, rgb):
    return int((pixels == numpy.array(rgb, numpy.uint8)).all(axis=2).sum())


# ---- The calibration popup ----

class Calibration:
    """The calibration popup, whose panel lies at its client origin: the readout list at
    (8,8) 244x148, the button at (8,164) 75x25 with the error label right of it, the chart at
    (260,8) 432x181 (its plot 48 pixels in from its left and 8 from its top, 372x153, its
    value labels left of that, its legend's strokes in a column 387 pixels in), the text box
    below them and the popup's own buttons at the bottom."""

    PLOT = (260 + 48, 8 + 8, 372, 153)

    def __init__(self, screen, window):
        self.screen = screen
        self.window = window
        self.measure()

    def measure(self):
        """Where the popup's client area stands now, and its size."""
        place = self.screen.geometry(self.window)
        if place is None:
            fail(f'the popup "{CALIBRATION}" is gone')
        self.x, self.y, self.width, self.height = place

    def at(self, x, y):
        return self.x + x, self.y + y

    def pixels(self, x, y, width, height):
        return self.screen.pixels(self.x + x, self.y + y, width, height)

    def shown(self):
        return any(w.id == self.window.id for w in self.screen.windows(CALIBRATION))

    # The button, its face and its left end, where no caption stands.
    @property
    def button(self):
        return self.at(8 + 37, 164 + 12)

    def press(self):
        self.screen.click(*self.button)

    def face(self):
        return self.pixels(8, 164, 75, 25)

    def button_end(self):
        return self.pixels(8, 164, 12, 25)

    def readout(self):
        """The readout list's inside, less its frame."""
        return self.pixels(10, 10, 240, 144)

    def label(self, x=92, y=164, width=160, height=25):
        """The error label's place right of the button (or another rectangle of the panel)."""
        return self.pixels(x, y, width, height)

    # The chart.
    @property
    def plot_place(self):
        x, y, w, h = self.PLOT
        return self.x + x, self.y + y, w, h

    def plot(self):
        return self.screen.pixels(*self.plot_place)

    def in_plot(self, x=100, y=60):
        """A point of the plot, well inside it."""
        px, py, _, _ = self.plot_place
        return px + x, py + y

    def axis(self):
        """The value labels left of the plot."""
        return self.pixels(260, 8, 44, 170)

    def legend_column(self):
        return self.pixels(260 + 387, 8 + 8, 1, 170)

    def legend(self):
        """The legend read through its strokes: a character a stroke, top to bottom (the
        channel's digit where its colour is full, "." where it is faded), and the middle row
        of each stroke."""
        return read_legend(self.legend_column())

    def legend_point(self, row):
        """Where a click reaches the legend entry whose stroke's middle is row."""
        return self.at(260 + 400, 8 + 8 + row)

    # The popup's own buttons at the bottom: Previous, Next, Done, 69x26, 45 pixels above the
    # bottom of the client area.
    def popup_button(self, name):
        left = {"Previous": 10, "Next": (self.width - 69) // 2, "Done": self.width - 79}[name]
        return self.at(left + 34, self.height - 45 + 13)

    def close_box(self):
        """The close box, at the right end of the title bar."""
        _, right, top, _ = self.screen.frame_extents(self.window)
        return self.x + self.width + right - 10, self.y - top // 2


def read_legend(column):
    """The legend's strokes in a column of pixels: (marks, middle rows), as Calibration.legend
    says."""
    full = {c: str(n) for n, c in enumerate(TRACE_COLOURS)}
    faded = {c: "." for c in FADED_COLOURS}
    marks, rows = "", []
    previous, first = "", 0
    for y, pixel in enumerate(column[:, 0]):
        rgb = tuple(int(v) for v in pixel)
        mark = full.get(rgb) or faded.get(rgb) or ""
        if mark and not previous:
            marks += mark
            first = y
        if not mark and previous:
            rows.append((first + y - 1) // 2)
        previous = mark
    return marks, rows


def mark_column(plot):
    """The plot's first column that is black for more than half its height (no trace is
    black: it is a range mark); None without one."""
    black = (plot == 0).all(axis=2)
    # As a column averaged to one 8-bit grey reads it: more than 128 of 255.
    share = numpy.round(black.sum(axis=0) * 255 / plot.shape[0])
    columns = numpy.flatnonzero(share > 128)
    return int(columns[0]) if len(columns) else None


# ---- The clipboard ----

def clipboard():
    """The clipboard's text; None when nothing answers for it. xclip waits without end for an
    owner that does not answer: it is given up after a few seconds, and the caller asks
    again."""
    try:
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, timeout=5)
    except subprocess.TimeoutExpired:
        print("the clipboard did not answer within 5 s")
        return None
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else None


NOTHING_YET = "nothing yet"


def put_on_clipboard(text):
    """Puts a text of the test's on the clipboard. xclip goes on in the background to serve it
    until another program takes the clipboard, or the session ends. It takes the clipboard
    only after it has gone into the background: what the program copies before then would be
    taken over, so the text is waited for."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=20, check=True)
    wait_until(lambda: clipboard() == text, 10, "the test's own text on the clipboard")


def clear_clipboard():
    """A text of the test's on the clipboard, so that what comes next is known to be new."""
    put_on_clipboard(NOTHING_YET)


def clipboard_owner(screen):
    """The window that holds the clipboard now (0: none)."""
    owner = screen.d.get_selection_owner(screen.atom("CLIPBOARD"))
    return getattr(owner, "id", owner) or 0


def pass_lines(text):
    """The lines of a text of readings after its first that begin with a time: a line a pass."""
    if text is None:
        return []
    return [line for line in text.rstrip("\n").split("\n")[1:] if _starts_with_time(line)]


def _starts_with_time(line):
    """A line that begins with a time of day, as 2026-12-18T11:20:31.100+00:00."""
    head, tab, _ = line.partition("\t")
    return bool(tab) and len(head) == 29 and head[4] == "-" and head[10] == "T" and head[-3] == ":"


def readings_lines(text):
    """The lines of passes in a text of readings; None when it has not the chart's header."""
    if text is None or text.split("\n", 1)[0] != READINGS_HEADER:
        return None
    return pass_lines(text)


def holds_readings(passes):
    """The clipboard holds the chart's readings: the header, then at least PASSES lines."""
    lines = readings_lines(clipboard())
    return lines is not None and len(lines) >= passes


def copy_from_chart(screen, calib):
    """A click on the plot gives the chart the keyboard, Ctrl+C copies its readings: the
    clipboard's text once it begins as the chart's readings do; None when it does not within
    20 seconds."""
    clear_clipboard()
    screen.click(*calib.in_plot())
    screen.key("ctrl+c")

    def copied():
        text = clipboard()
        return text if text is not None and text.startswith(READINGS_HEADER) else None

    return poll(copied, 20)


def save_through_dialog(screen, app, calib, path, offered, entry="s", title=SAVE_READINGS):
    """"Save readings…" (or the menu entry whose letter is entry, whose dialog is titled title)
    from the chart's menu (Shift+F10), the name put into the save dialog's field, and Return
    once the dialog will take it. offered: whether a file of that name is in its folder
    already.

    The name is pasted, as one edit, not typed a key at a time. Each prefix of a typed path
    that names something (a folder on the way; "full", which the dialog completes with its
    suffix to the existing "full.csv") is chosen by the dialog as it comes, and opens the
    completer's list, which takes the keys; the rest of the name, typed while the list is
    open, does not always take that choice back. Return then went into the chosen folder
    instead of saving, or the dialog wrote the chosen name into the field half-way through
    ("full.csv.csv" was saved): a Return pressed again did save.

    Where a file of the name is there, the completer offers it once the dialog has read the
    folder, which on a loaded machine may come after Return: the offer is waited for and
    closed by Esc (which takes nothing from it), or it would take the keys meant for the
    dialog's question."""
    screen.activate(calib.window)
    screen.click(*calib.in_plot())
    open_menu_by(screen, app, lambda: screen.key("shift+F10"), "Shift+F10 on the chart")
    screen.key(entry)
    dialog = screen.window(title, 10)
    # The pointer away from where the completer's list opens: the line under it would be the
    # list's choice.
    park_pointer(screen)
    screen.activate(dialog)
    screen.settled(dialog)
    before = {w.id for w in screen.windows_of(app.pid)}
    put_on_clipboard(path)
    ours = clipboard_owner(screen)
    # The name is read back from the field, through the clipboard, before Return. The program
    # pastes from the test's clipboard before it copies the field: once the clipboard is the
    # program's, it holds the field.
    screen.key("ctrl+a", "ctrl+v", "ctrl+a", "ctrl+c")
    wait_until(lambda: clipboard_owner(screen) not in (0, ours), 10, "the save dialog's name field to be copied")
    field = clipboard()
    # The dialog may show a name in its own folder without the folder.
    check(field in (path, os.path.basename(path)), f'the save dialog\'s name field holds "{field}", not "{path}"')
    if offered:
        offer = wait_until(lambda: next((w for w in screen.windows_of(app.pid) if w.id not in before), None), 10,
                           f'the save dialog to offer "{os.path.basename(path)}" in a list')
        screen.key("Escape")
        wait_until(lambda: not screen.shown(offer), 10, "Esc to close the save dialog's list")
    screen.key("Return")
    return dialog
