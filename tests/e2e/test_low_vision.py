"""The demonstration for people with low vision, in real windows under Xvfb and openbox:
- large text (Qt's font DPI 144 and 192, scale factor 2, on 1280 x 1024 and 1366 x 768): the
  help dialog is as large, in its own pixels, as at the standard size, and its header shows
  whole, with room on both sides; the popups' labels stay inside
  their places; every window opens within the screen, without scroll bars of its own (the
  calibration popup, wider than the screen at 200 %, is made narrower with its chart);
- the desktop's colours (Qt's GTK platform theme, Adwaita dark, against the light scheme): the
  faces the program paints turn dark with the desktop, and the text on every kind of surface
  keeps a contrast of 4.5:1, measured from the screen's pixels (the help document's own
  colours are reported, not held to it);
- popups from the keyboard: Esc closes a popup, Enter presses Done, and a closed popup hands
  the keyboard back to the window that had it;
- a message box that comes while a popup is pinned stands above it, centred on it.
Screenshots of each window are kept. Each of the five is a test of its own (large_1280,
large_1366, large_1280x800, colours, keys, box), for CTest to run side by side with -k: together they take
minutes, mostly waiting on windows."""

import contextlib

import numpy
from Xlib import X

from desk import check, test_environment, wait_until
from desk.chart import TRACE_COLOURS
from desk.ours import CALIBRATION, CARDS, DEMO, HELP, NO_CARD, RANGE, TECH, choose_from_menu, popup_buttons_whole
from desk.sight import contrast, content, crop, ink_columns, luminance
from desk.sight import surface as surface_of
from desk.wait import attach

# What a desktop may set for Qt's sizes and colours; each case sets its own, and only those.
LOOKS = ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "GTK_THEME")
DARK = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}
# Body text is read with low vision from 4.5:1 up; a line, from 3:1.
LEAST_CONTRAST = 4.5
LEAST_LINE_CONTRAST = 3.0


@contextlib.contextmanager
def telling(describe):
    """Every failure within adds the lines that describe() gives when it happens."""
    detach = attach(describe)
    try:
        yield
    finally:
        detach()


class Case:
    """One start of the demonstration, in a look of the desktop (LOOKS set in its environment),
    on the desk's screen: its windows, measured in device pixels of the screen."""

    def __init__(self, desk, screen, demo, driver, name, cards, look=None, ratio=1, dead=None):
        self.desk, self.screen, self.name, self.ratio = desk, screen, name, ratio
        env = test_environment(driver=driver, cards=cards, dead=dead)
        for variable in LOOKS:
            env.pop(variable, None)
        env.update(look or {})
        self.app = desk.run([demo], env=env, name=f"demo-{name}")
        self.main = screen.window(DEMO, 60)
        # Off the photograph, where the pointer would open a highlight's popup.
        screen.point(3, screen.height - 3)
        self.help = screen.window(HELP, 30)
        screen.settled(seconds=30)

    def dev(self, length):
        """A length in logical pixels, in device pixels of the screen."""
        return int(length * self.ratio)

    def shot(self, what):
        path = f"{self.name}-{what}.png"
        return self.desk.shot(path), self.desk.path(path)

    def place(self, window, name):
        place = self.screen.geometry(window)
        check(place is not None, f'"{name}" ({self.name}) is gone')
        return place

    def on_screen(self, window, name):
        """The window and its frame within the screen; its inside (x, y, width, height). At a
        fractional scale the screen's logical size is rounded: one device pixel may go over."""
        gx, gy, gw, gh = self.place(window, name)
        fl, fr, ft, fb = self.screen.frame_extents(window)
        check(gx - fl >= -1 and gy - ft >= -1 and gx + gw + fr <= self.screen.width + 1
              and gy + gh + fb <= self.screen.height + 1,
              f'"{name}" ({self.name}) stands beyond the screen\'s edges: {gw}x{gh} at {gx},{gy} in a frame of '
              f"{fl} {fr} {ft} {fb}, on {self.screen.width}x{self.screen.height}")
        return gx, gy, gw, gh

    def ink_inside(self, shot, x, y, width, height, margin, what):
        """The ink of a rectangle of the screenshot stays inside it, at least margin device
        pixels from both sides."""
        pixels, path = shot
        found = ink_columns(crop(pixels, x, y, width, height))
        check(found is not None, f"no ink of {what} ({self.name}) in {width}x{height}+{x}+{y} of {path}")
        first, last, width = found
        check(first >= margin and last <= width - 1 - margin,
              f"the text of {what} ({self.name}) is cut or crowded: ink from {first} to {last} of {width} pixels, "
              f"margin {margin} (screenshot {path})")

    def start_from_help(self):
        """Esc in the help dialog hides it and opens the input-range popup, pinned, which takes
        the activation: it is waited for, or the popup could take the activation back from the
        next step."""
        self.screen.activate(self.help)
        self.screen.key("Escape")
        self.range = self.screen.window(RANGE, 30)
        wait_until(lambda: self.screen.is_active(self.range), 30, f'the popup "{RANGE}" to be active ({self.name})')
        self.screen.settled(seconds=30)
        return self.range

    def open_from_menu(self, key, letter, name):
        """Alt+key, letter in the main window: the window named name, once it stands still."""
        self.screen.activate(self.main)
        choose_from_menu(self.screen, self.app, key, letter)
        window = self.screen.window(name, 30)
        self.screen.settled(seconds=30)
        return window

    def stop(self):
        self.app.kill()


# ---- Large text ----

def large_text(desk, screen, demo, driver, name, ratio, look):
    with telling(lambda: [f"(large text, {name})"]):
        case = Case(desk, screen, demo, driver, name, 2, look, ratio)
        shot = case.shot("help")
        gx, gy, gw, _ = case.on_screen(case.help, HELP)
        # Sized for the screen as it is at the standard text size, so that as many lines of its
        # text show: 200 logical pixels wide, times the screen's device size against 800 x 450.
        wide = round(200 * max(1.0, min(screen.width / 800, screen.height / 450)))
        # (A few pixels go to its frame's inner edge and to rounding.)
        check(gw >= case.dev(wide) * 0.97, f'"{HELP}" ({name}) is {gw} pixels wide, not {case.dev(wide)}: at '
                                           "large text it shows fewer lines than at the standard size")
        # The header: a label across the top of the client area, one line of 16 pixels.
        case.ink_inside(shot, gx, gy, gw, case.dev(18), case.dev(3), "the help dialog's header")
        for window in screen.windows_of(case.app.pid):
            # One that went while it was listed stands nowhere.
            if screen.geometry(window) is not None:
                case.on_screen(window, screen.name(window))

        case.start_from_help()
        shot = case.shot("popup")
        gx, gy, _, _ = case.on_screen(case.range, RANGE)
        # The range labels, 62 pixels wide each, at 10, 95 and 180 on the panel at the client's
        # origin.
        for lx in (10, 95, 180):
            case.ink_inside(shot, gx + case.dev(lx), gy + case.dev(35), case.dev(62), case.dev(12), 1,
                            f"the range label at {lx}")

        calibration = case.open_from_menu("c", "a", CALIBRATION)
        pixels, path = case.shot("calibration")
        inside = case.on_screen(calibration, CALIBRATION)
        if "GTK_THEME" not in look:
            wrong = legend_cut(crop(pixels, *inside))
            check(wrong is None, f'"{CALIBRATION}" ({name}): the chart\'s legend {wrong} (screenshot {path})')
        # Made narrower, its chart shrunk, rather than scrolled: Start, the choice of card and
        # Done all in sight.
        wrong = popup_buttons_whole(screen, calibration, ratio)
        check(wrong is None, f'"{CALIBRATION}" ({name}) has scroll bars of its own: {wrong}')
        tech = case.open_from_menu("h", "t", TECH)
        case.shot("tech")
        case.on_screen(tech, TECH)
        case.stop()


def legend_cut(window):
    """What the chart's legend in a window's pixels lacks on a light desktop, or None: before a
    run the traces' colours show only in its strokes, so each channel's stroke is found by its
    colour, and the last name, right of its stroke, must end on the chart's white, clear of
    the chart's edge, not be cut there."""
    rgb = window.astype(int)
    strokes = []
    for channel, colour in enumerate(TRACE_COLOURS):
        rows, columns = numpy.nonzero((rgb == colour).all(axis=2))
        if not rows.size:
            return f"shows no stroke of channel {channel}"
        strokes.append((int(numpy.median(rows)), int(columns.max()) + 1))
    row, after = strokes[-1]
    line = rgb[row, after:]
    ink = numpy.flatnonzero(line.sum(axis=1) < 3 * 160)
    if not ink.size:
        return "shows no name beside channel 7's stroke"
    white = 0
    for pixel in line[ink[-1] + 1:]:
        if (pixel != 255).any():
            break
        white += 1
    return None if white >= 2 else f"cuts channel 7's name at the chart's edge ({white} white pixels after it)"


def test_large_1280(desk, demo, driver):
    screen = desk.start(1280, 1024)
    large_text(desk, screen, demo, driver, "dpi144", 1.5, {"QT_FONT_DPI": "144"})
    large_text(desk, screen, demo, driver, "dpi192", 2, {"QT_FONT_DPI": "192"})
    large_text(desk, screen, demo, driver, "dark_dpi192", 2, {"QT_FONT_DPI": "192", **DARK})


def test_large_1366(desk, demo, driver):
    screen = desk.start(1366, 768)
    large_text(desk, screen, demo, driver, "scale2_1366", 2, {"QT_SCALE_FACTOR": "2"})
    large_text(desk, screen, demo, driver, "dpi120_1366", 1.25, {"QT_FONT_DPI": "120"})
    large_text(desk, screen, demo, driver, "dpi144_1366", 1.5, {"QT_FONT_DPI": "144"})
    large_text(desk, screen, demo, driver, "scale150_1366", 1.5, {"QT_SCALE_FACTOR": "1.5"})


def test_large_1280x800(desk, demo, driver):
    screen = desk.start(1280, 800)
    large_text(desk, screen, demo, driver, "dpi120_800", 1.25, {"QT_FONT_DPI": "120"})
    large_text(desk, screen, demo, driver, "scale125_800", 1.25, {"QT_SCALE_FACTOR": "1.25"})
    large_text(desk, screen, demo, driver, "dpi144_800", 1.5, {"QT_FONT_DPI": "144"})


# ---- The desktop's colours ----

SURFACES = ("dialog face (label)", "popup panel (labels)", "popup text box", "button", "text box (technical support)",
            "text box (card list)", "calibration button", "chart (scale)", "error label (red)",
            "chart legend (no reading)", "help document (own colours)")
# The help document is drawn in the colours it brings along, whatever the desktop's: reported only.
OWN_COLOURS = "help document (own colours)"
# The faces that the program paints itself; Qt's own widgets follow the desktop anyway.
PAINTED_FACES = ("dialog face (label)", "popup panel (labels)")


def measure_colours(desk, screen, demo, driver, name, look):
    """{surface: (contrast, luminance of the surface)} in one look of the desktop."""
    measured = {}

    def surface(what, shot, x, y, width, height):
        pixels, path = shot
        found = contrast(crop(pixels, x, y, width, height))
        check(found is not None, f"no pixels of the {what} ({name}) in {width}x{height}+{x}+{y} of {path}")
        measured[what] = found

    with telling(lambda: [f"(the desktop's colours, {name})"]):
        # Channel 3 gives no reading: a run shows the red that says so.
        case = Case(desk, screen, demo, driver, f"colours_{name}", 2, look, dead=3)
        shot = case.shot("help")
        gx, gy, gw, _ = case.place(case.help, HELP)
        surface("dialog face (label)", shot, gx, gy, gw, 18)
        surface("help document (own colours)", shot, gx + 4, gy + 28, 150, 24)
        cards = screen.window(CARDS, 30)
        gx, gy, _, _ = case.place(cards, CARDS)
        shot = case.shot("cards")
        surface("text box (card list)", shot, gx + 10, gy + 10, 150, 16)

        case.start_from_help()
        shot = case.shot("popup")
        gx, gy, gw, gh = case.place(case.range, RANGE)
        surface("popup panel (labels)", shot, gx + 10, gy + 33, 62, 15)
        surface("popup text box", shot, gx + 8, gy + gh - 109, 200, 16)
        surface("button", shot, gx + gw - 79 + 10, gy + gh - 45 + 5, 49, 16)

        tech = case.open_from_menu("h", "t", TECH)
        gx, gy, _, _ = case.place(tech, TECH)
        shot = case.shot("tech")
        surface("text box (technical support)", shot, gx + 10, gy + 10, 200, 16)

        calibration = case.open_from_menu("c", "a", CALIBRATION)
        gx, gy, _, _ = case.place(calibration, CALIBRATION)
        shot = case.shot("calibration")
        surface("calibration button", shot, gx + 12, gy + 168, 66, 17)
        # The chart's scale, "+10 V" left of the plot, at 260, 8 on the panel.
        surface("chart (scale)", shot, gx + 262, gy + 9, 40, 15)
        # A run: the label right of the button says, in red, that a channel gave no reading.
        screen.click(gx + 8 + 37, gy + 164 + 12)
        label = (gx + 92, gy + 162, 160, 30)

        def red_text():
            pixels = screen.pixels(*label).astype(int)
            return ((pixels[..., 0] - pixels[..., 1] > 60) & (pixels[..., 0] - pixels[..., 2] > 60)).sum() > 20

        wait_until(red_text, 20, f"the red label of a channel without a reading ({name})")
        run_shot = case.shot("calibration_run")
        surface("error label (red)", run_shot, *label)
        # The legend greys "Ch 3", which gives no reading: right of its stroke, in the fourth
        # of its rows (14 pixels each from the plot's top, 16 into the panel).
        surface("chart legend (no reading)", run_shot, gx + 260 + 405, gy + 16 + 3 * 14, 30, 14)
        # Each channel's stroke in the legend, in its trace's colour, 14 pixels left of its
        # name, on the chart's own colour; channel 3 gives no reading but keeps its stroke.
        # The strokes, from the top, are the rows of the strip that are not its background.
        pixels, path = run_shot
        strip = crop(pixels, gx + 260 + 389, gy + 16, 10, 8 * 20)
        inked = numpy.flatnonzero((strip != surface_of(strip)).any(axis=2).any(axis=1))
        strokes = numpy.split(inked, numpy.flatnonzero(numpy.diff(inked) > 1) + 1) if inked.size else []
        check(len(strokes) == 8, f"{len(strokes)} strokes in the chart's legend, not 8 ({name}; screenshot {path})")
        for channel, rows in enumerate(strokes):
            measured[f"trace {channel}"] = contrast(strip[max(rows[0] - 3, 0):rows[-1] + 4])
        # The plot, between the value labels and the legend: its background is what most of it
        # shows.
        plot = crop(pixels, gx + 260 + 60, gy + 20, 320, 100)
        measured["plot"] = (0.0, float(luminance(surface_of(plot))))
        screen.click(gx + 8 + 37, gy + 164 + 12)
        case.stop()
    return measured


def test_colours(desk, demo, driver):
    screen = desk.start(1280, 1024)
    measured = {"light": measure_colours(desk, screen, demo, driver, "light", {}),
                "dark": measure_colours(desk, screen, demo, driver, "dark", DARK)}
    table = [f"{'surface':30} {'light':>8} {'dark':>8}"]
    table += [f"{s:30} {measured['light'][s][0]:7.2f}:1 {measured['dark'][s][0]:7.2f}:1"
              for s in SURFACES + tuple(f"trace {c}" for c in range(8))]
    with open(desk.path("contrast.txt"), "w") as out:
        out.write("\n".join(table) + "\n")
    print("\n".join(table))

    low = [f"{s} ({look}: {measured[look][s][0]:.2f}:1)" for s in SURFACES if s != OWN_COLOURS
           for look in ("light", "dark") if measured[look][s][0] < LEAST_CONTRAST]
    check(not low, f"text below a contrast of {LEAST_CONTRAST}:1: " + "; ".join(low)
          + f" (screenshots {desk.path('colours_*')})\n" + "\n".join(table))
    faint = [f"channel {c} ({look}: {measured[look][f'trace {c}'][0]:.2f}:1)" for c in range(8)
             for look in ("light", "dark") if measured[look][f"trace {c}"][0] < LEAST_LINE_CONTRAST]
    check(not faint, f"traces below a contrast of {LEAST_LINE_CONTRAST}:1 on the chart: " + "; ".join(faint))
    for look, light in (("light", True), ("dark", False)):
        back = measured[look]["plot"][1]
        check((back > 0.8) == light, f"on the {look} desktop the plot's luminance is {back:.4f} "
                                     f"(screenshot {desk.path(f'colours_{look}-*.png')})")
    for s in PAINTED_FACES:
        back = measured["dark"][s][1]
        check(back < 0.2, f"on the dark desktop, the {s} is still light (luminance {back:.4f}; "
                          f"screenshot {desk.path('colours_dark-*.png')})")


# ---- Popups from the keyboard ----

def test_keys(desk, demo, driver):
    screen = desk.start(1280, 1024)
    case = Case(desk, screen, demo, driver, "keys", 2)
    case.start_from_help()
    screen.activate(case.range)
    screen.key("Escape")
    wait_until(lambda: not screen.windows(RANGE), 30, f'Esc to close the popup "{RANGE}"')

    case.help = case.open_from_menu("h", "o", HELP)
    case.start_from_help()
    screen.activate(case.range)
    screen.key("Return")
    wait_until(lambda: not screen.windows(RANGE), 30, f'Enter to close the popup "{RANGE}"')

    # With the technical-support dialog active, the pointer opens the popup from its ring and
    # pins it by going into it; Esc closes it, and the dialog has the keyboard again.
    tech = case.open_from_menu("h", "t", TECH)
    screen.activate(tech)
    # The photograph: what is not white in the main window below its header, right of the
    # dialogs (which stand at the screen's left).
    right = 0
    for window in screen.windows_of(case.app.pid):
        place = screen.geometry(window)
        if window.id != case.main.id and place is not None:
            right = max(right, place[0] + place[2] + screen.frame_extents(window)[1])
    gx, gy, gw, gh = case.place(case.main, DEMO)
    pixels, path = case.shot("main")
    found = content(crop(pixels, right + 4, gy + 70, gx + gw - right - 8, gh - 80), 0.03)
    check(found is not None and 298 <= found[2] <= 302,
          f"no photograph 300 pixels wide in the main window, but {found} (screenshot {path})")
    board_x, board_y = right + 4 + found[0], gy + 70 + found[1]

    # The input-range ring: 62 x 44 at 126, 10 on the photograph; the dialog must not cover it.
    ring_x, ring_y = board_x + 157, board_y + 32
    tx, ty, tw, th = case.place(tech, TECH)
    fl, fr, ft, fb = screen.frame_extents(tech)
    if tx - fl <= ring_x <= tx + tw + fr and ty - ft <= ring_y <= ty + th + fb:
        screen.move(tech, fl, ft)
        screen.activate(tech)
    screen.point(ring_x, ring_y)
    popup = wait_until(lambda: (screen.windows(RANGE) or [None])[0], 30,
                       f'the pointer on the ring at {ring_x},{ring_y} to open the popup "{RANGE}"')
    px, py, pw, ph = case.place(popup, RANGE)
    screen.point(px + pw // 2, py + ph // 2)
    wait_until(lambda: screen.is_active(popup), 30, "the popup opened by the pointer to be active")
    screen.key("Escape")
    wait_until(lambda: not screen.windows(RANGE), 30, "Esc to close the popup opened by the pointer")

    def keyboard_is_in():
        active = screen.active()
        return f'the keyboard back in "{TECH}", which had it (it is in "{screen.name(active) if active else None}")'

    wait_until(lambda: screen.is_active(tech), 30, keyboard_is_in)
    case.stop()


# ---- A message box over a pinned popup ----

def stacking(screen):
    """The ids of the managed windows, from the bottom one up, as the window manager has them."""
    prop = screen.root.get_full_property(screen.atom("_NET_CLIENT_LIST_STACKING"), X.AnyPropertyType)
    return [int(v) for v in prop.value] if prop else []


def test_box(desk, demo, driver):
    screen = desk.start(1280, 1024)
    case = Case(desk, screen, demo, driver, "box", 0)
    case.start_from_help()
    calibration = case.open_from_menu("c", "a", CALIBRATION)
    gx, gy, gw, gh = case.place(calibration, CALIBRATION)
    # Start, without a card.
    screen.click(gx + 45, gy + 176)
    box = wait_until(lambda: (screen.windows(NO_CARD) or [None])[0], 30,
                     f'Start without a card to bring a box "{NO_CARD}"')
    screen.settled(seconds=30)
    _, path = case.shot("over_popup")

    order = stacking(screen)
    for window, name in ((calibration, CALIBRATION), (case.range, RANGE)):
        check(box.id in order and window.id in order and order.index(box.id) > order.index(window.id),
              f'the box "{NO_CARD}" stands below the pinned popup "{name}" (screenshot {path})')

    pcx, pcy = gx + gw // 2, gy + gh // 2
    bx, by, bw, bh = case.place(box, NO_CARD)
    bcx, bcy = bx + bw // 2, by + bh // 2
    check(abs(bcx - pcx) <= 30 and abs(bcy - pcy) <= 30,
          f"the box is centred at {bcx},{bcy}, not on the popup it speaks for, centred at {pcx},{pcy}")
    screen.activate(box)
    screen.key("Return")
    wait_until(lambda: not screen.windows(NO_CARD), 30, "Enter to close the box")
    case.stop()
