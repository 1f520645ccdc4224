"""The read-only text box of a highlight's popup, reached with Tab, shows that it has the
keyboard as a text box does in any desktop program (a caret), in real windows under Xvfb and
openbox; the next Tab takes the keyboard on and the text box looks as it did. Checked in
screenshots."""

import numpy
from PIL import Image

from desk import check, holds_for, poll, wait_until
from desk.ours import ADC, SETUP, choose_from_menu, exit_by_menu, hide_help, park_pointer

# A caret blinks: what it shows is watched for longer than one blink (Qt's is a second, half
# of it shown).
BLINK = 1.2


def test_text_box_focus(desk, settings):
    screen = desk.start(1280, 1024)
    app = desk.run([settings])
    main = screen.window(SETUP, 60)
    # The pointer stays out of the way: nothing below is done with it.
    park_pointer(screen)
    hide_help(screen)
    screen.activate(main)
    choose_from_menu(screen, app, "o", "a")
    popup = screen.window(ADC, 10)
    wait_until(lambda: screen.is_active(popup), 10, "the popup to have the keyboard")
    screen.settled(popup)

    # The text box stands 6 pixels in from the left, its bottom 51 pixels above the client
    # area's, 120 high; the caret stands at the start of its first line, in its top left corner.
    px, py, _, ph = screen.geometry(popup)

    def corner():
        return screen.pixels(px + 7, py + ph - 51 - 120 + 1, 40, 24)

    unfocused = corner()
    Image.fromarray(unfocused).save(desk.path("text_box_unfocused.png"))
    seen = [unfocused]

    def looks_focused():
        seen[0] = corner()
        return not numpy.array_equal(seen[0], unfocused)

    tabs = 0
    while not poll(looks_focused, BLINK):
        tabs += 1
        check(tabs <= 6, "six presses of Tab never showed the focus in the text box")
        screen.key("Tab")
    Image.fromarray(seen[0]).save(desk.path("text_box_focused.png"))
    check(tabs >= 1, "the text box showed the focus before any Tab")

    screen.key("Tab")

    def looks_unfocused():
        return numpy.array_equal(corner(), unfocused)

    # Longer than a blink, so that a caret between two flashes is not taken for none.
    wait_until(looks_unfocused, 3, "the next Tab to leave the text box looking as it did unfocused")
    holds_for(looks_unfocused, BLINK, "the text box looks unfocused after the next Tab")
    exit_by_menu(screen, app, main)
