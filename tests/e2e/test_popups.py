"""The highlights' popups under Xvfb and openbox, driven by real pointer and keyboard input,
walked through every row of their state table:

    state            popup    pinned  closes when the pointer leaves it  entry
    NoPopup          none     -       -                                  no tick
    Hidden           hidden   -       -                                  no tick
    Open             shown    no      -                                  no tick
    PinnedByPointer  shown    yes     yes                                ticked
    Pinned           shown    yes     no                                 ticked

and through what a real desktop adds: a menu's pointer grab, the window manager's frame, its
focus rules, its title-bar buttons, and a window that is un-maximised and moved."""

import time

import numpy
from PIL import Image
from Xlib import X

from desk import check, holds_for, wait_until
from desk.ours import (ADC, DAC, HELP, OFF_RINGS, RINGS, SETUP, Board, blueness, choose_from_menu, distance,
                       exit_by_menu, open_menu, open_menu_by)

# What must not happen, where no event says that it will not: the program is given this long
# to do the wrong thing, watched all the while.
WATCH = 0.7


class Desktop:
    """The settings program on the desk, ready for input, and what the walk asks of it: its
    rings, its popups and the ticks of its Options menu, each check failing with what a user
    would see."""

    def __init__(self, desk, settings):
        self.desk = desk
        self.screen = screen = desk.screen
        self.app = desk.run([settings])
        self.main = screen.window(SETUP, 60)
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in screen.states(self.main), 10,
                   'the window "Setup" to be maximised')
        help_dialog = screen.window(HELP, 30)
        screen.activate(help_dialog)
        # Start is the help dialog's default button. The main window names no first highlight,
        # so Start only hides the dialog.
        screen.key("Return")
        screen.gone(HELP)
        check(not screen.windows(ADC) and not screen.windows(DAC),
              "Start opened a popup, though no first highlight is named")
        self.locate_board()

    def locate_board(self):
        """Where the board stands, and the screen as it is with the pointer off the rings."""
        screen = self.screen
        self.board = Board(screen, self.main)
        self.off = self.board.at(OFF_RINGS)
        self.middle = {name: self.board.at(ring.middle) for name, ring in RINGS.items()}
        screen.point(*self.off)
        screen.settled()
        self.idle = self.desk.shot("idle.png")

    # ---- Rings ----

    def lit(self, name):
        """The ring's crest differs clearly from the idle screen."""
        x, y = self.board.at(RINGS[name].crests[0])
        return distance(self.screen.rgb(x, y), self.idle[y, x]) >= 900

    def expect_lit(self, name, what):
        wait_until(lambda: self.lit(name), 3, f'{what}: the ring of "{name}" to be lit')

    def expect_idle(self, name, what):
        wait_until(lambda: not self.lit(name), 3, f'{what}: the ring of "{name}" to be idle')

    # ---- Popups ----

    def expect_shown(self, name, what):
        """Returns the popup's window."""
        self.popup = wait_until(lambda: (self.screen.windows(name) or [None])[0], 10, f'{what}: a window "{name}"')
        return self.popup

    def expect_hidden(self, name, what):
        wait_until(lambda: not self.screen.windows(name), 5, f'{what}: "{name}" to close')

    def expect_stays_shown(self, name, what):
        holds_for(lambda: self.screen.windows(name), WATCH, f'{what}: "{name}" is open')

    def expect_stays_hidden(self, name, what):
        holds_for(lambda: not self.screen.windows(name), WATCH, f'{what}: "{name}" is closed')

    def place(self):
        """x, y, width, height of the popup's client area."""
        return self.screen.geometry(self.popup)

    def expect_popup_at(self, x, y, what):
        """The outer top left of the popup's frame, as the window manager placed it, is x, y. The
        window is shown before the window manager has put its frame around it: until then the
        inside stands where the frame is to go."""

        def frame():
            left, _, top, _ = self.screen.frame_extents(self.popup)
            px, py, _, _ = self.place()
            return px - left, py - top

        wait_until(lambda: frame() == (x, y), 10, lambda: f"{what} to stand at {x}, {y}: it stands at {frame()}")

    def button(self, caption):
        """x, y of Previous, Next or Done of the popup, on the screen."""
        px, py, pw, ph = self.place()
        left = {"Previous": 10, "Next": (pw - 69) // 2, "Done": pw - 79}[caption]
        return px + left, py + ph - 45

    def button_pixels(self, caption):
        return self.screen.pixels(*self.button(caption), 69, 26)

    def click_button(self, caption):
        """Previous, Next or Done of the popup, with the pointer."""
        x, y = self.button(caption)
        self.screen.click(x + 34, y + 13)

    def pin_by_click(self):
        """A click where the pointer stands, on a ring: its popup becomes the active window."""
        self.screen.click()
        popup = self.popup
        wait_until(lambda: self.screen.is_active(popup), 5, "a click on the ring to make its popup the active window")

    # ---- The Options menu ----

    def open_options(self):
        """The Options menu, opened from the keyboard; returns its window."""
        self.screen.activate(self.main)
        return open_menu(self.screen, self.app, "alt+o")

    def close_menu(self, menu):
        self.screen.key("Escape")
        wait_until(lambda: not self.screen.shown(menu), 5, "Escape to close the menu")

    def tick_areas(self):
        """The tick areas of both entries: the left 24 pixels of the open menu."""
        menu = self.open_options()
        x, y, _, height = self.screen.geometry(menu)
        area = self.screen.pixels(x, y, 24, height)
        self.close_menu(menu)
        return area

    def remember_plain_ticks(self):
        """The menu as it is before anything was ticked: the reference for an entry without a
        tick."""
        self.plain = self.tick_areas()
        Image.fromarray(self.plain).save(self.desk.path("ticks_plain.png"))

    def expect_ticks(self, adc, dac, what):
        """Reads the ticks of both entries against the menu before anything was ticked. An
        entry that was ticked and unticked again must look like one never ticked, with no empty
        box."""
        area = self.tick_areas()
        Image.fromarray(area).save(self.desk.path("ticks.png"))
        check(area.shape == self.plain.shape,
              f"the menu's tick areas cannot be compared: {area.shape} against {self.plain.shape} before")
        half = area.shape[0] // 2
        read = []
        for name, rows in ((ADC, slice(0, half)), (DAC, slice(half, None))):
            differing = int((area[rows] != self.plain[rows]).any(axis=2).sum())
            check(differing == 0 or differing >= 10,
                  f"the entry {name}'s tick area is neither plain nor ticked ({differing} pixels differ)")
            read.append("ticked" if differing >= 10 else "plain")
        check(read == [adc, dac], f'{what}: the entries read "{" ".join(read)}", not "{adc} {dac}"')


def test_state_table(desk, settings):
    screen = desk.start(1280, 1024)
    d = Desktop(desk, settings)
    board, off, adc_ring = d.board, d.off, d.middle[ADC]
    d.remember_plain_ticks()
    screen.point(*off)

    # --- NoPopup -> Open -> Hidden -> Open: the pointer onto and off a ring ---
    screen.point(*adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    d.expect_lit(ADC, "pointer onto the ring")
    adc_place = d.place()
    # Maximised, the popup's frame stands where its panel was laid out in the main window
    # (465, 200 of the client area, beside the board that stood at 134, 98), moved with the
    # centred board.
    d.expect_popup_at(board.x - 134 + 465, board.y - 98 + 200, "the first popup of the maximised window")
    screen.point(*off)
    d.expect_hidden(ADC, "pointer off the ring onto the board")
    d.expect_idle(ADC, "pointer off the ring onto the board")
    screen.point(*adc_ring)
    d.expect_shown(ADC, "pointer onto the ring again")
    check(d.place() == adc_place, f"the popup reopened at {d.place()}, not where it was closed ({adc_place})")
    d.expect_ticks("plain", "plain", "an open popup")
    # And every time after: while openbox takes a window shown again back into a frame, the
    # server may have it at the screen's corner for a moment, which must not become its place
    # (it did about once in thirty showings on a loaded machine).
    for turn in range(20):
        screen.point(*off)
        d.expect_hidden(ADC, f"pointer off the ring, turn {turn}")
        screen.point(*adc_ring)
        d.expect_shown(ADC, f"pointer onto the ring, turn {turn}")
        wait_until(lambda: d.place() == adc_place and screen.frame_extents(d.popup)[2] > 0, 5,
                   lambda: f"the popup to reopen where it was closed ({adc_place}), turn {turn}: it stands at {d.place()}")

    # --- Open -> PinnedByPointer -> Hidden: into the popup by its client, out by its side ---
    screen.point(*adc_ring)
    px, py, pw, ph = d.place()
    screen.point(px + pw // 2, py + 20)
    d.expect_stays_shown(ADC, "pointer from the ring into the popup")
    d.expect_ticks("ticked", "plain", "pointer from the ring into the popup")
    # The menu activated the main window; back into the popup, between its controls.
    screen.point_via((px + pw // 2, py + 20), (px + 40, py + ph - 32))
    d.expect_stays_shown(ADC, "pointer onto a button of the popup")
    screen.point(px + pw + 30, py + ph // 2)
    d.expect_hidden(ADC, "pointer out of the popup by its right side")
    d.expect_idle(ADC, "pointer out of the popup by its right side")
    d.expect_ticks("plain", "plain", "pointer out of the popup")

    # --- PinnedByPointer -> Hidden out through the title bar, whichever edge ---
    screen.point_via(off, adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    px, py, pw, ph = d.place()
    screen.point(px + pw // 2, py + ph // 2)
    d.expect_stays_shown(ADC, "pointer from the ring into the popup")
    screen.point(px + pw // 2, py - 8)
    d.expect_stays_shown(ADC, "pointer from the popup onto its title bar")
    screen.point(px + pw // 2, py - 60)
    d.expect_hidden(ADC, "pointer out of the popup upward through its title bar")
    d.expect_idle(ADC, "pointer out through the title bar")

    # Into the popup by its frame: straight from the ring onto the title bar, then away.
    screen.point_via(off, adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    screen.point(px + pw // 2, py - 8)
    d.expect_stays_shown(ADC, "pointer from the ring onto the popup's title bar")
    screen.point(px + pw // 2, py - 60)
    d.expect_hidden(ADC, "pointer from the title bar out of the popup")

    # --- Open -> Pinned by a click; Pinned stays through leaves of ring and popup ---
    screen.point_via(off, adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    d.pin_by_click()
    screen.point(*off)
    d.expect_stays_shown(ADC, "pointer off a clicked ring")
    d.expect_lit(ADC, "a pinned popup")
    px, py, pw, ph = d.place()
    screen.point_via((px + pw // 2, py + 20), (px + pw + 30, py + ph // 2))
    d.expect_stays_shown(ADC, "pointer into and out of a pinned popup")
    screen.point_via(adc_ring, off)
    d.expect_stays_shown(ADC, "pointer onto and off the ring of a pinned popup")
    d.expect_ticks("ticked", "plain", "a pinned popup")
    # Pinned, clicked again: only the focus moves back to the popup. The menu left the main
    # window active; the ring shows when the program has the popup active again (its crest
    # turns white), and only then do keys go to it.
    screen.point(*adc_ring)
    crest = d.board.at(RINGS[ADC].crests[0])
    inactive = screen.rgb(*crest)
    d.pin_by_click()
    wait_until(lambda: distance(screen.rgb(*crest), inactive) >= 900, 5, "the ring to show its popup active")
    d.expect_stays_shown(ADC, "a second click on the ring")

    # The keyboard works in the popup at once: Done has it (the panel has no control to take
    # it), Shift+Tab goes to Next, and Space presses it, which walks to the other entry's popup.
    # Pinned by the pointer, the popup draws no focus yet; the first key from the keyboard
    # shows it.
    following = d.button_pixels("Next")
    screen.key("shift+Tab")
    wait_until(lambda: (d.button_pixels("Next") != following).any(), 5, "Shift+Tab to draw the focus on Next")
    screen.key("space")
    d.expect_shown(DAC, "Tab and Space in a freshly pinned popup")
    d.expect_hidden(ADC, "Tab and Space in a freshly pinned popup")
    d.expect_ticks("plain", "ticked", "Previous")

    # --- Previous, Next, Done, the close box: each ends the popup's visit ---
    d.click_button("Next")
    d.expect_shown(ADC, "Next")
    d.expect_hidden(DAC, "Next")
    d.expect_ticks("ticked", "plain", "Next")
    d.click_button("Previous")
    d.expect_shown(DAC, "Previous")
    d.expect_hidden(ADC, "Previous")
    d.click_button("Done")
    d.expect_hidden(DAC, "Done")
    d.expect_idle(DAC, "Done")
    d.expect_ticks("plain", "plain", "Done")
    # The close box stands at the right end of the title bar.
    screen.point_via(off, adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    d.pin_by_click()
    px, py, pw, ph = d.place()
    _, right, top, _ = screen.frame_extents(d.popup)
    screen.click(px + pw + right - 10, py - top // 2)
    d.expect_hidden(ADC, "the close box")
    d.expect_ticks("plain", "plain", "the close box")

    # --- The menu entries: chosen by keyboard and by pointer ---
    d.open_options()
    screen.key("a")
    d.expect_shown(ADC, "the unticked entry chosen from the keyboard")
    screen.point(*off)
    d.expect_stays_shown(ADC, "an entry opens its popup pinned")
    d.expect_ticks("ticked", "plain", "the unticked entry chosen")
    d.open_options()
    screen.key("a")
    d.expect_hidden(ADC, "the ticked entry chosen from the keyboard")
    # The pointer opens the menu by its title, which stands just right of where the menu drops
    # down, and chooses the first entry, in the menu's upper half.
    menu = d.open_options()
    title = (screen.geometry(menu)[0] + 12, board.window_y + board.menu_bar // 2)
    d.close_menu(menu)
    # The first Escape closes the menu, the second leaves the menu bar.
    screen.key("Escape")

    def choose_first_entry_by_pointer():
        menu = open_menu_by(screen, d.app, lambda: screen.click(*title), "a click on Options")
        mx, my, _, mh = screen.geometry(menu)
        screen.click(mx + 40, my + mh // 4)

    choose_first_entry_by_pointer()
    d.expect_shown(ADC, "the unticked entry chosen by pointer")
    screen.point(*off)
    d.expect_stays_shown(ADC, "an entry chosen by pointer opens its popup pinned")
    choose_first_entry_by_pointer()
    d.expect_hidden(ADC, "the ticked entry chosen by pointer")

    # --- A menu's pointer grab is no leave of the ring ---
    # Pinned by a click with the pointer resting on the ring; the ticked entry chosen from the
    # keyboard closes it, and it stays closed with the ring idle until the pointer leaves the
    # ring and enters it again.
    screen.point_via(off, adc_ring)
    d.expect_shown(ADC, "pointer onto the ring")
    d.pin_by_click()
    screen.activate(d.main)
    choose_from_menu(screen, d.app, "o", "a")
    d.expect_hidden(ADC, "the ticked entry chosen with the pointer on the ring")
    d.expect_stays_hidden(ADC, "the menu closed with the pointer resting on the ring")
    d.expect_idle(ADC, "the menu closed with the pointer resting on the ring")
    screen.point_via(off, adc_ring)
    popup = d.expect_shown(ADC, "leaving and entering the ring after the menu")
    d.expect_lit(ADC, "leaving and entering the ring after the menu")

    # --- A popup closed while the pointer rests on its ring, then a click on the ring ---
    # The close box and the window manager's close key run the same close; the click shows the
    # popup pinned, with its tick, as a first click would.
    screen.activate(popup)
    screen.key("alt+F4")
    d.expect_hidden(ADC, "the window manager's close")
    screen.click()
    popup = d.expect_shown(ADC, "a click on a ring whose popup was closed")
    screen.point(*off)
    d.expect_stays_shown(ADC, "a click on a ring whose popup was closed pins it")
    d.expect_ticks("ticked", "plain", "a click on a ring whose popup was closed")

    # --- The tool window's frame: only a close box is asked for ---
    def property_of(name):
        value = popup.get_full_property(screen.atom(name), X.AnyPropertyType)
        check(value is not None, f"the popup has no {name}")
        return list(value.value)

    flags, functions, decorations = property_of("_MOTIF_WM_HINTS")[:3]
    check(flags & 3 == 3, "the popup's frame hints say nothing of functions and decorations")
    # Functions: all 1, resize 2, move 4, minimise 8, maximise 16, close 32.
    check(functions == 2 | 4 | 32, f"the popup's frame offers functions {functions}, not resize, move and close")
    # Decorations: all 1, minimise 32, maximise 64.
    check(decorations & (1 | 32 | 64) == 0,
          f"the popup's frame asks for decorations {decorations}, minimise or maximise among them")
    types = [screen.d.get_atom_name(a) for a in property_of("_NET_WM_WINDOW_TYPE")]
    check(types[:1] == ["_NET_WM_WINDOW_TYPE_UTILITY"], f"the popup is no utility window: {types}")
    check(property_of("WM_TRANSIENT_FOR")[:1] == [d.main.id], "the popup does not belong to the main window")

    # Alt+F, E ends the program with exit status 0.
    exit_by_menu(screen, d.app, d.main)


def test_unmaximised_and_moved(desk, settings, photo):
    """Un-maximised and moved away from the screen's corner, the board centres itself on the
    new size, and a popup opened for the first time afterwards stands where the panel was
    placed, moved with the board and with the window."""
    screen = desk.start(1280, 1024)
    d = Desktop(desk, settings)
    main = d.main
    x, y, width, _ = screen.geometry(main)
    left, right, _, _ = screen.frame_extents(main)
    screen.point(x + (width + left + right) // 2, y - 8)
    screen.click()
    time.sleep(0.08)
    screen.click()
    wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" not in screen.states(main), 10,
               "a double click on the title bar to un-maximise the window")
    screen.settled()

    # Dragged by its title bar, 200 pixels right and 150 down of where the window manager put
    # it; the pauses pace the drag as a hand does.
    before_x, before_y = screen.geometry(main)[:2]
    screen.point(before_x + 60, before_y - 8)
    screen.press()
    for step in ((before_x + 160, before_y + 60), (before_x + 260, before_y + 142)):
        time.sleep(0.2)
        screen.point(*step)
    time.sleep(0.2)
    screen.release()
    wanted = (before_x + 200, before_y + 150)
    wait_until(lambda: screen.geometry(main)[:2] == wanted, 5, f"the window dragged by its title bar to stand at {wanted}")
    screen.settled()

    d.locate_board()
    board = d.board
    # The rings glow where the centred board has them: bluer there than the photograph.
    picture = numpy.asarray(Image.open(photo).convert("RGB"))
    for ring in RINGS.values():
        (cx, cy), (sx, sy) = ring.crests[0], board.at(ring.crests[0])
        shown, original = blueness(d.idle[sy, sx]), blueness(picture[cy, cx])
        check(shown - original >= 15,
              f"no ring at {cx}, {cy} of the re-centred board: blueness {shown} on screen, {original} in the photograph")

    screen.point(*d.middle[DAC])
    d.expect_shown(DAC, "pointer onto the ring of the re-centred board")
    # The panel stood at 253, 304 of the client area, beside the board that stood at 134, 98.
    d.expect_popup_at(board.x - 134 + 253, board.y - 98 + 304, "the first popup after un-maximising and moving")
    desk.shot("popups_unmaximised.png")
