"""What the tests know of our own windows: their names, where a jumper's cap stands, the menu
bar's band, and the ways a person opens the demonstration's pages. Nothing of the session."""

import numpy

from .wait import check, fail, wait_until

SETUP = "Setup"
HELP = "Instructions for Settings Utility"
TECH = "Technical Support"
DEMO = "Setup Demonstration"
RANGE = "Input Range"
CALIBRATION = "A/D Calibration"

# The cap of a closed jumper is maroon, the base of an open one grey.
JUMPER_LOOKS = {(128, 0, 0): "closed", (128, 128, 128): "open"}


def jumper_at(pixels, x, y):
    """"closed" or "open" for the input-range jumper whose cap has its middle at x, y of
    pixels (rows of red, green, blue); the colour found otherwise."""
    rgb = tuple(int(v) for v in pixels[y, x])
    return JUMPER_LOOKS.get(rgb, str(rgb))


def menu_bar_height(pixels):
    """The height of the grey band above the white client area of a window's pixels, read at
    its right edge, where no caption stands; None without one."""
    column = pixels[:80, -3]
    white = numpy.flatnonzero((column == 255).all(axis=1))
    return int(white[0]) if len(white) and 0 < white[0] < 80 else None


def open_menu(screen, app, keys):
    """Presses keys (Alt and a letter) and waits until a new window of the program, the menu,
    is shown and drawn; returns it."""
    before = {w.id for w in screen.windows_of(app.pid)}
    screen.key(keys)
    menu = wait_until(lambda: next((w for w in screen.windows_of(app.pid) if w.id not in before), None), 10,
                      f"{keys} to open a menu")
    screen.settled(menu)
    return menu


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


def close_opening_help(screen):
    """The demonstration's main window, then the help dialog that opens by itself at the first
    idle moment; Esc closes it, which opens the first highlight's popup, pinned. Returns the
    main window."""
    main = screen.window(DEMO, 60)
    park_pointer(screen)
    help_dialog = screen.window(HELP, 30)
    screen.activate(help_dialog)
    screen.key("Escape")
    screen.gone(HELP)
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
