"""The highlights of the real program under Xvfb and openbox: two blue rings glow over the
photograph; the pointer on a connector opens its popup window, moving off closes it; a click
pins it, Options then shows the entry ticked, and choosing the entry from the keyboard closes
the popup."""

import numpy
from PIL import Image

from desk import check, holds_for, wait_until
from desk.ours import (ADC, DAC, OFF_RINGS, RINGS, SETUP, Board, blueness, choose_from_menu, distance,
                       exit_by_menu, hide_help, open_menu)


def test_highlights(desk, settings, photo):
    screen = desk.start(1280, 1024)
    app = desk.run([settings])
    main = screen.window(SETUP, 60)
    wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in screen.states(main), 10, 'the window "Setup" to be maximised')

    # The help dialog opens by itself shortly after start; Esc hides it.
    hide_help(screen)

    board = Board(screen, main)
    picture = numpy.asarray(Image.open(photo).convert("RGB"))
    off = board.at(OFF_RINGS)
    screen.point(*off)

    # The rings: at the four crests of each ellipse the screen is bluer than the photograph.
    def rings_blue():
        shown = screen.pixels()
        return all(blueness(shown[y, x]) - blueness(picture[py, px]) >= 15
                   for ring in RINGS.values() for px, py in ring.crests for x, y in [board.at((px, py))])

    wait_until(rings_blue, 5, "blue rings over the photograph at the crests of both ellipses")
    idle = desk.shot("highlights.png")
    # Outside the ellipse, in the corner of a highlight's box, the photograph shows unchanged.
    for ring in RINGS.values():
        x, y = board.at(ring.corner)
        check(distance(idle[y, x], picture[ring.corner[1], ring.corner[0]]) <= 300,
              f"the corner {ring.corner} of a highlight's box is not the photograph: {tuple(idle[y, x])}, "
              f"not {tuple(picture[ring.corner[1], ring.corner[0]])}")

    # Hovering opens the popup at once; moving off onto the board closes it. The ADC
    # connector's popup: the 242 x 9 panel with a 120 pixel text box asks for a 242 x 183
    # client area, which the window manager's frame makes large enough that nothing is
    # enlarged; its ring, hovered, looks otherwise than idle.
    for name in (ADC, DAC):
        screen.point(*board.at(RINGS[name].middle))
        popup = screen.window(name, 10)
        if name == ADC:
            adc_place = screen.geometry(popup)
            check(adc_place[2:] == (242, 183), f"the popup's client area is {adc_place[2:]}, not (242, 183)")
            hovered = desk.shot("highlight_hovered.png")
            x, y = board.at(RINGS[ADC].crests[0])
            check(distance(hovered[y, x], idle[y, x]) >= 900, f"the hovered ring looks as it did idle: {tuple(hovered[y, x])}")
        screen.point(*off)
        screen.gone(name, 5)

    # The popup opens again where it was, as large as it was; a click pins it: it stays open
    # when the pointer moves off.
    screen.point(*board.at(RINGS[ADC].middle))
    popup = screen.window(ADC, 10)
    check(screen.geometry(popup) == adc_place,
          f"the reopened popup stands at {screen.geometry(popup)}, not where and as large as it was: {adc_place}")
    screen.click()
    wait_until(lambda: screen.is_active(popup), 5, "a click on the highlight to make its popup the active window")
    screen.point(*off)
    holds_for(lambda: screen.windows(ADC), 1, "a clicked popup stays open when the pointer moves off")

    # The Options menu, opened from the keyboard: its entry of the pinned popup is ticked. The
    # tick stands in the left part of the first entry's row; the menu is photographed with the
    # popup pinned and again after the entry closed it, and only that part differs.
    def options_tick_areas(name):
        screen.activate(main)
        menu = open_menu(screen, app, "alt+o")
        desk.shot(f"options_{name}.png")
        mx, my, _, mh = screen.geometry(menu)
        return screen.pixels(mx, my, 24, mh // 2), screen.pixels(mx, my + mh // 2, 24, mh // 2)

    ticked_upper, ticked_lower = options_tick_areas("ticked")
    # "&ADC DIO Connector" is chosen by its underlined letter: the ticked entry closes the popup.
    screen.key("a")
    screen.gone(ADC, 5)
    unticked_upper, unticked_lower = options_tick_areas("unticked")
    screen.key("Escape")

    def differing(a, b):
        check(a.shape == b.shape, f"the menu's tick areas are of different sizes: {a.shape} and {b.shape}")
        return int((a != b).any(axis=2).sum())

    upper, lower = differing(ticked_upper, unticked_upper), differing(ticked_lower, unticked_lower)
    check(upper >= 10, f"the pinned popup's entry shows no tick: {upper} pixels of its tick area differ")
    check(lower == 0, f"the other entry changed its tick area: {lower} pixels differ")

    # The entry, unticked, opens the popup pinned again.
    screen.activate(main)
    choose_from_menu(screen, app, "o", "a")
    screen.window(ADC, 10)

    # Alt+F, E ends the program while a popup is pinned, with exit status 0.
    exit_by_menu(screen, app, main)
