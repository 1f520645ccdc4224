"""The program and the demonstration on screens of higher density (Qt's scale factor 2 and 1.5)
under Xvfb and openbox. The header's text is sharp: its edges have fewer grey pixels for their
ink than the same text drawn at ratio 1 has, which no scaled-up picture of it can have. The
pointer on a ring where the ring is drawn opens its popup. A click on a jumper's drawn border
closes that jumper; a click just beside the jumper does nothing."""

import numpy
from PIL import Image

from desk import check, holds_for, test_environment, wait_until
from desk.ours import ADC, CARDS, DAC, HELP, RANGE, SETUP, blueness, close_opening_help, jumper_at, menu_bar_height
from desk.sight import at_most, content, crop

# What a desktop may set for Qt's scale; each start here sets its own.
SCALES = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING")
# Each ring's crest, in the photograph's pixels, where the ring is drawn bluer than the photograph.
CRESTS = ((ADC, 291, 96), (DAC, 143, 143))
# The jumpers of J4 on the input-range popup's panel, which lies at the popup's client origin:
# at 24, 109 and 194, 8, each 34 x 18.
JUMPERS = (24, 109, 194)


def device(origin, logical, ratio):
    """The device pixel of a logical coordinate: the one whose centre the logical pixel's centre
    falls in."""
    return origin + int((logical + 0.5) * ratio)


def environment(ratio, **kinds):
    env = test_environment(**kinds)
    for variable in SCALES:
        env.pop(variable, None)
    env["QT_SCALE_FACTOR"] = str(ratio)
    return env


def park_pointer(screen):
    screen.point(5, screen.height - 5)


def hide_help(screen, ratio):
    help_dialog = screen.window(HELP, 30)
    screen.activate(help_dialog)
    screen.key("Escape")
    wait_until(lambda: not screen.windows(HELP), 30, f"Esc to hide the help dialog (ratio {ratio})")


class Settings:
    """The settings program at a ratio, its help dialog hidden, and a screenshot of it once it
    stands still: the main window's inside (x, y, width, height) and its menu bar's height,
    in device pixels. The pointer rests in the screen's corner, off the photograph."""

    def __init__(self, desk, screen, settings, ratio):
        self.ratio = ratio
        self.app = desk.run([settings], env=environment(ratio), name=f"settings-{ratio}")
        main = screen.window(SETUP, 60)
        wait_until(lambda: "_NET_WM_STATE_MAXIMIZED_HORZ" in screen.states(main), 30,
                   f'the window "Setup" to be maximised (ratio {ratio})')
        park_pointer(screen)
        hide_help(screen, ratio)
        self.x, self.y, self.width, self.height = screen.geometry(main)
        screen.settled(seconds=30)
        self.path = desk.path(f"settings_{ratio}.png")

        def menu_bar():
            self.shot = desk.shot(f"settings_{ratio}.png")
            return menu_bar_height(crop(self.shot, self.x, self.y, self.width, self.height))

        self.bar = wait_until(menu_bar, 30, f"a menu bar above a white client area (ratio {ratio})")

    def header_edges(self, desk):
        """Of the header's text: pixels between ink and paper for each pixel of ink. A sharp
        rendering at ratio R has about 1/R of what ratio 1 has; any picture scaled up from ratio
        1 keeps at least the proportion of ratio 1 (scaling up pixel for pixel keeps it,
        smoothing adds to it). The header band is kept as header_RATIO.png."""
        band = crop(self.shot, self.x, self.y + self.bar, self.width, int(50 * self.ratio))
        text = content(band, 0.10)
        check(text is not None, f"no header text at ratio {self.ratio} (screenshot: {self.path})")
        band = crop(band, *text)
        Image.fromarray(band).save(desk.path(f"header_{self.ratio}.png"))
        ink, edges = at_most(band, 0.25), at_most(band, 0.75)
        check(ink > 0, f"no header text at ratio {self.ratio} (screenshot: {self.path})")
        return (edges - ink) / ink


def test_high_density(desk, settings, demo, driver, photo):
    screen = desk.start(1280, 1024)
    board = numpy.asarray(Image.open(photo).convert("RGB"))

    # ---- Text at ratio 1, for comparison ----
    first = Settings(desk, screen, settings, 1)
    edges_1 = first.header_edges(desk)
    print(f"ratio 1: {edges_1:.4f} grey edge pixels per ink pixel in the header")
    first.app.kill()

    for ratio in (2, 1.5):
        shown = Settings(desk, screen, settings, ratio)
        edges = shown.header_edges(desk)
        print(f"ratio {ratio}: {edges:.4f} grey edge pixels per ink pixel in the header")
        # Sharp text at ratio R has about 1/R of ratio 1's proportion; hinting takes some.
        check(edges < edges_1 * (1 + 1 / ratio) / 2,
              f"the header's text at ratio {ratio} is not sharper than at ratio 1: {edges:.4f} against {edges_1:.4f} "
              f"(see {desk.path('header_*.png')})")

        # The photograph: the non-white part of the client area below the header (less the
        # last device pixels, which a window of a fractional logical size may leave unpainted).
        top = shown.y + shown.bar + int(60 * ratio)
        found = content(crop(shown.shot, shown.x, top, shown.width - 4, shown.y + shown.height - top - 4), 0.03)
        check(found is not None, f"no photograph below the header at ratio {ratio} (screenshot: {shown.path})")
        board_x, board_y, board_w, board_h = shown.x + found[0], top + found[1], found[2], found[3]
        print(f"ratio {ratio}: photograph of {board_w} x {board_h} at {board_x},{board_y}")
        want_w = int(300 * ratio)
        check(abs(board_w - want_w) <= 1,
              f"the photograph is {board_w} pixels wide at ratio {ratio}, not {want_w} (screenshot: {shown.path})")

        for name, lx, ly in CRESTS:
            x, y = device(board_x, lx, ratio), device(board_y, ly, ratio)
            drawn, original = blueness(shown.shot[y, x]), blueness(board[ly, lx])
            check(drawn - original >= 15,
                  f"no ring drawn at {x},{y} at ratio {ratio}: blueness {drawn} there, {original} in the photograph "
                  f"(screenshot: {shown.path})")
            screen.point(x, y)
            wait_until(lambda: screen.windows(name), 30,
                       f'the pointer on the ring of "{name}" where it is drawn ({x},{y}, ratio {ratio}) to open it')
            park_pointer(screen)
            wait_until(lambda: not screen.windows(name), 30, f'moving off the ring to close "{name}" (ratio {ratio})')
        shown.app.kill()

    # ---- The demonstration's jumpers ----
    # The input-range popup opens pinned when the help dialog is hidden. A closed jumper's cap
    # is maroon, an open one's base grey, both with a black border.
    for ratio in (2, 1.5):
        app = desk.run([demo], env=environment(ratio, driver=driver, cards=2), name=f"demo-{ratio}")
        screen.window(CARDS, 60)
        close_opening_help(screen)
        rx, ry, _, _ = screen.geometry(screen.window(RANGE, 30))
        mid_y = device(ry, 17, ratio)
        path = desk.path(f"jumpers_{ratio}.png")

        def row():
            return screen.pixels(0, mid_y, screen.width, 1)

        def states(pixels=None):
            pixels = row() if pixels is None else pixels
            return " ".join(jumper_at(pixels, device(rx, lx + 17, ratio), 0) for lx in JUMPERS)

        def expect(want, when):
            seen = [None]

            def shown():
                seen[0] = states()
                return seen[0] == want

            wait_until(shown, 30, lambda: f"the jumpers {want} {when} at ratio {ratio}, not {seen[0]}")

        expect("closed open open", "as the popup opens")
        desk.shot(f"jumpers_{ratio}.png")
        # The third jumper's border as drawn: the first black pixel along its middle row.
        line = row()
        start = device(rx, 190, ratio)
        black = numpy.flatnonzero((line[0, start:start + int(12 * ratio)] == 0).all(axis=1))
        check(black.size, f"no border of the third jumper along row {mid_y} from {start} (ratio {ratio}, "
                          f"screenshot: {path})")
        border = start + int(black[0])
        # Beside it: a logical pixel and one device pixel left of its border is outside its area.
        beside = border - (int(ratio) if ratio == int(ratio) else int(ratio) + 1) - 1
        print(f"ratio {ratio}: popup client at {rx},{ry}; the third jumper's border at {border}, beside it {beside} "
              f"(row {mid_y})")
        colour = tuple(int(v) for v in line[0, beside])
        check(colour == (240, 240, 240), f"at {beside},{mid_y}, beside the third jumper, the panel shows {colour} "
                                         f"(ratio {ratio})")
        screen.click(beside, mid_y)
        seen = [None]

        def unchanged():
            seen[0] = states()
            return seen[0] == "closed open open"

        holds_for(unchanged, 5, lambda: f"after a click just beside the third jumper at ratio {ratio}, the jumpers "
                                        f"closed open open (now {seen[0]})")
        screen.click(border, mid_y)
        expect("open open closed", "after a click on the third jumper's drawn border")
        screen.click(device(rx, 126, ratio), mid_y)
        expect("open closed open", "after a click on the second jumper")
        desk.shot(f"jumpers_{ratio}_end.png")
        app.kill()
