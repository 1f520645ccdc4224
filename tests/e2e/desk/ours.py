"""What the tests know of our own windows: their names, where a jumper's cap stands, the menu
bar's band, where the photograph stands and its highlights' rings, and the ways a person opens
the demonstration's pages. Nothing of the session."""

from collections import namedtuple

import numpy

from .sight import content, crop
from .wait import wait_until

SETUP = "Setup"
HELP = "Instructions for Settings Utility"
TECH = "Technical Support"
DEMO = "Setup Demonstration"
RANGE = "Input Range"
CALIBRATION = "A/D Calibration"
ADC = "ADC DIO Connector"
DAC = "DAC Connector"
# The demonstration's other windows: the card list that opens by itself, the boxes that a run
# of the calibration brings, the chart's save dialog (its question before it replaces a file
# has the same name), the box that says a save failed, the dialog that asks where to record a
# run and the box that says a recording stopped.
CARDS = "Kestrel-16A Cards installed"
FAILURE = "Total A/D failure"
NO_CARD = "No card found"
SAVE_READINGS = "Save readings"
SAVE_PICTURE = "Save picture"
NOT_SAVED = "Not saved"
RECORD_READINGS = "Record readings"
RECORDING_STOPPED = "Recording stopped"

# The highlights of the settings program's photograph, in its pixels: the middle of each
# ring, the four crests of the ring (right, left, top, bottom), where its blue is drawn,
# and the top left corner of its box, outside the ring, where the photograph shows.
Ring = namedtuple("Ring", "middle crests corner")
RINGS = {
    ADC: Ring((260, 96), ((291, 96), (229, 96), (260, 26), (260, 166)), (225, 17)),
    DAC: Ring((171, 143), ((199, 143), (143, 143), (171, 101), (171, 185)), (140, 96)),
}
# A spot of the photograph that no highlight covers.
OFF_RINGS = (40, 40)


def blueness(rgb):
    """How much bluer than grey a colour is: its blue less the mean of its red and green. A
    ring is bluer than the photograph under it."""
    return int(rgb[2]) - (int(rgb[0]) + int(rgb[1])) // 2


def distance(a, b):
    """The squared distance of two colours."""
    return sum((int(p) - int(q)) ** 2 for p, q in zip(a, b))

# The cap of a closed jumper is maroon, the base of an open one grey.
JUMPER_LOOKS = {(128, 0, 0): "closed", (128, 128, 128): "open"}


def jumper_at(pixels, x, y):
    """"closed" or "open" for the input-range jumper whose cap has its middle at x, y of
    pixels (rows of red, green, blue); the colour found otherwise."""
    rgb = tuple(int(v) for v in pixels[y, x])
    return JUMPER_LOOKS.get(rgb, str(rgb))


# The jumpers of J4 stand at these x of the input-range popup's radio panel, which lies at the
# popup's client origin, at y 8, 34 x 18 each.
RANGE_JUMPERS = (24, 109, 194)


def range_jumpers(screen):
    """The input-range popup's jumpers, left to right, as "closed open open"."""
    x, y, _, _ = screen.geometry(screen.window(RANGE, 10))
    return " ".join(jumper_at(screen.pixels(x + jx + 3, y + 8 + 9, 1, 1), 0, 0) for jx in RANGE_JUMPERS)


def expect_range_jumpers(desk, want, when, name):
    """Waits until the input-range popup's jumpers are as wanted; keeps a screenshot."""
    wait_until(lambda: range_jumpers(desk.screen) == want, 10,
               lambda: f"the jumpers {when} to be {want}: they are {range_jumpers(desk.screen)}")
    desk.shot(name)


def click_range_jumper(screen, index):
    """A click on the middle of the input-range popup's jumper index (from 0)."""
    x, y, _, _ = screen.geometry(screen.window(RANGE, 10))
    screen.click(x + RANGE_JUMPERS[index] + 17, y + 8 + 9)


def menu_bar_height(pixels):
    """The height of the grey band above the white client area of a window's pixels, read at
    its right edge, where no caption stands; None without one."""
    column = pixels[:80, -3]
    white = numpy.flatnonzero((column == 255).all(axis=1))
    return int(white[0]) if len(white) and 0 < white[0] < 80 else None


class Board:
    """Where the photograph stands on the screen: centred on the main window's outer size, in
    client coordinates below the menu bar, which is waited for."""

    WIDTH, HEIGHT = 300, 186

    def __init__(self, screen, main):
        self.window_x, self.window_y, width, height = screen.geometry(main)
        left, right, top, bottom = screen.frame_extents(main)
        self.menu_bar = wait_until(lambda: menu_bar_height(screen.window_pixels(main)), 10,
                                   "a menu bar above a white client area")
        self.x = self.window_x + (width + left + right - self.WIDTH) // 2
        self.y = self.window_y + self.menu_bar + (height + top + bottom - self.HEIGHT) // 2

    def at(self, point):
        """The screen position of a point (x, y) of the photograph."""
        return self.x + point[0], self.y + point[1]


def open_menu_by(screen, app, action, what):
    """Does action() and waits until a new window of the program, the menu, is shown and
    drawn; returns it. what names the action in a failure."""
    before = {w.id for w in screen.windows_of(app.pid)}
    action()
    menu = wait_until(lambda: next((w for w in screen.windows_of(app.pid) if w.id not in before), None), 10,
                      f"{what} to open a menu")
    screen.settled(menu)
    return menu


def open_menu(screen, app, keys):
    """Presses keys (Alt and a letter) and waits until the menu is shown and drawn; returns it."""
    return open_menu_by(screen, app, lambda: screen.key(keys), keys)


def choose_from_menu(screen, app, key, letter):
    """Alt+key, then letter: an entry of a menu chosen from the keyboard, once the menu is open."""
    open_menu(screen, app, f"alt+{key}")
    screen.key(letter)


def exit_by_menu(screen, app, window):
    """Alt+F, E in the window: the program ends by itself with exit status 0, so with no
    sanitizer report on the way."""
    screen.activate(window)
    choose_from_menu(screen, app, "f", "e")
    app.ends(60, what="the program after Alt+F, E")


def park_pointer(screen):
    """The pointer off the photograph, where it would open a highlight's popup."""
    screen.point(5, screen.height - 5)


def hide_help(screen, seconds=30):
    """Waits for the help dialog and hides it with Esc, as a user does; returns it."""
    help_dialog = screen.window(HELP, seconds)
    screen.activate(help_dialog)
    screen.key("Escape")
    screen.gone(HELP)
    return help_dialog


def close_opening_help(screen):
    """The demonstration's main window, then the help dialog that opens by itself at the first
    idle moment; Esc closes it, which opens the first highlight's popup, pinned. Returns the
    main window."""
    main = screen.window(DEMO, 60)
    park_pointer(screen)
    hide_help(screen)
    # The popup takes the activation: the next step waits for it, or the popup could take the
    # activation back from that step.
    popup = screen.window(RANGE, 10)
    wait_until(lambda: screen.is_active(popup), 10, f'the popup "{RANGE}" to be active')
    return main


def open_calibration_popup(screen, app, main):
    """The calibration popup from the main window's menu (Alt+C, A), once it stands still."""
    screen.activate(main)
    choose_from_menu(screen, app, "c", "a")
    calib = screen.window(CALIBRATION, 10)
    screen.settled(calib)
    return calib


def popup_buttons_whole(screen, popup, ratio):
    """None when a popup's row of buttons (Previous, Next, Done: 10 logical pixels in from
    either side, 45 above the bottom, 26 high) shows whole across its client area, as it does
    when the window has no scroll bars of its own; else what is wrong. ratio: device pixels a
    logical one."""
    inside = screen.window_pixels(popup)
    if inside is None:
        return "the popup is gone"
    height, width = inside.shape[:2]
    # The buttons' faces and edges, against the window's own surface at the band's corners:
    # on a dark desktop their edges stand out too little to count as ink.
    band = crop(inside, 0, height - round(45 * ratio) + 3, width, round(26 * ratio) - 6)
    found = content(band, 0.03)
    span = (found[0], found[0] + found[2] - 1) if found else None
    margin = round(10 * ratio)
    if span and abs(span[0] - margin) <= 2 and abs(span[1] - (width - 1 - margin)) <= 2:
        return None
    return f"its buttons run from {span}, not from {margin} to {width - 1 - margin}"
