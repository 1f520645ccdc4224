"""The input-range jumpers of the demonstration set with the keyboard only, in real windows
under Xvfb and openbox, on the simulated driver. Esc on the help dialog that opens by itself
opens the input-range popup, whose radio panel takes the keyboard: a dotted mark stands around
the closed jumper; the arrow keys move it (round at the ends) and, as in any radio group, close
the jumper they reach and open the others, and the popup's text tells the new range. Tab takes the keyboard (and
the mark) away, Shift+Tab brings both back. Alt+F, E ends the program with exit status 0.
Everything is checked in screenshots."""

import numpy

from desk import check, fail, poll, test_environment, wait_until
from desk.ours import DEMO, HELP, RANGE, RANGE_JUMPERS, exit_by_menu, jumper_at, park_pointer

# Keys pressed in turn, and what the panel shows after them: each jumper's state, with a
# star after the one that bears the mark. Each step changes what the panel shows, so that no
# step passes on the picture from before its keys.
STEPS = [
    ((), "closed* open open"),
    (("Right",), "open closed* open"),
    (("Down",), "open open closed*"),
    (("Right",), "closed* open open"),
    (("Up",), "open open closed*"),
    (("Left",), "open closed* open"),
    # Tab takes the keyboard to the popup's next control, and the mark goes with it.
    (("Tab",), "open closed open"),
    (("shift+Tab",), "open closed* open"),
    (("Left",), "closed* open open"),
    (("Left",), "open open closed*"),
]


def panel_state(pixels, rx, ry):
    """What the radio panel at rx, ry of the screen's pixels shows, as the steps write it. The
    mark is a dotted frame two pixels outside a jumper: its black dots are counted on that
    frame, where nothing else is drawn."""
    words = []
    for x in RANGE_JUMPERS:
        word = jumper_at(pixels, rx + x + 3, ry + 8 + 9)
        left, top = rx + x - 2, ry + 8 - 2
        frame = numpy.concatenate([pixels[top, left:left + 38], pixels[top + 21, left:left + 38],
                                   pixels[top:top + 22, left], pixels[top:top + 22, left + 37]])
        if int((frame == 0).all(axis=1).sum()) >= 8:
            word += "*"
        words.append(word)
    return " ".join(words)


def test_keyboard(desk, demo, driver):
    screen = desk.start(1280, 1024)
    app = desk.run([demo], env=test_environment(driver=driver))
    main = screen.window(DEMO, 60)
    # The pointer stays out of the way for good: nothing below is done with it.
    park_pointer(screen)
    help_dialog = screen.window(HELP, 30)
    wait_until(lambda: screen.is_active(help_dialog), 10, "the help dialog to have the keyboard")
    screen.key("Escape")
    popup = screen.window(RANGE, 10)
    wait_until(lambda: screen.is_active(popup), 10, f'the popup "{RANGE}" to have the keyboard')
    rx, ry = screen.geometry(popup)[:2]

    # The popup's text box, under the panel (56 high) and above the buttons: its first line.
    def first_line():
        return screen.pixels(rx + 10, ry + 56 + 12, 200, 14)

    shown = [None]

    def shows(want):
        shown[0] = panel_state(screen.pixels(), rx, ry)
        return shown[0] == want

    text_before = None
    for step, (keys, want) in enumerate(STEPS, 1):
        screen.key(*keys)
        if not poll(lambda: shows(want), 5):
            fail(f'step {step} ({" ".join(keys) or "no key"}): the panel shows "{shown[0]}", not "{want}"')
        desk.shot(f"keyboard_{step}.png")
        if text_before is None:
            text_before = first_line()
    # The steps end on another range than they began with.
    check(not numpy.array_equal(first_line(), text_before), "the popup's text does not change with the range")

    exit_by_menu(screen, app, main)
