"""The real program in a real window under Xvfb and openbox: the window "Setup" opens
maximised with its menu bar, the photograph is drawn 1:1 and centred on the window's outer
size, Alt+F and Alt+H open their menus and Escape closes them, and Alt+F, E ends the program
with exit status 0; Ctrl+Q ends either program the same way; made as small as it may be, it
keeps its heading, menus and photograph whole."""

import numpy
from PIL import Image

from desk import check, test_environment, wait_until
from desk.sight import ink_columns
from desk.ours import DEMO, HELP, SETUP, close_opening_help, exit_by_menu, hide_help, menu_bar_height


def differing(a, b, tolerance=0.05):
    """How many pixels of two pictures of one size differ by more than the tolerance, in any
    channel: what decoding a JPEG may change."""
    return int((numpy.abs(a.astype(int) - b.astype(int)) > tolerance * 255).any(axis=2).sum())


def test_main_window(desk, settings, photo):
    screen = desk.start(1280, 1024)
    app = desk.run([settings])
    main = screen.window(SETUP, 60)
    wait_until(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= screen.states(main), 10,
               'the window "Setup" to be maximised')

    x, y, w, h = screen.geometry(main)
    left, right, top, bottom = screen.frame_extents(main)
    outer_w, outer_h = w + left + right, h + top + bottom
    check(outer_w == screen.width, f"a maximised window spans the screen's width: {outer_w}, not {screen.width}")

    # The help dialog, which the program opens by itself shortly after start, would cover the
    # photograph: it is moved aside, as a user would.
    help_dialog = screen.window(HELP, 30)
    screen.move(help_dialog, 0, screen.height - 40)

    bar = wait_until(lambda: menu_bar_height(screen.window_pixels(main)), 10, "a menu bar above a white client area")
    check(screen.rgb(x + 3, y + bar // 2) != (255, 255, 255), "the menu bar row is white")

    # The board image is centred on the window's outer size, in client coordinates. Regions
    # that leave out the highlights drawn over it match the photograph, beyond the tolerance
    # of decoding the JPEG.
    board = numpy.asarray(Image.open(photo).convert("RGB"))
    px, py = x + (outer_w - 300) // 2, y + bar + (outer_h - 186) // 2

    def photo_shown():
        shown = screen.pixels(px, py, 300, 186)
        edge = differing(shown[:186, :130], board[:186, :130])  # edge contacts, the chip, the silkscreen
        top_middle = differing(shown[:90, 135:223], board[:90, 135:223])  # between the chip and the connector
        return edge <= 240 and top_middle <= 80

    wait_until(photo_shown, 10, f"the photograph drawn 1:1 at {px}, {py}")

    # Alt+F and Alt+H open the File and Help menus (a new window of the program each), and
    # Escape closes them.
    screen.activate(main)
    shown = {w.id for w in screen.windows_of(app.pid)}
    for keys in ("alt+f", "alt+h"):
        screen.key(keys)
        wait_until(lambda: {w.id for w in screen.windows_of(app.pid)} != shown, 10, f"{keys} to open a menu")
        screen.key("Escape")
        wait_until(lambda: {w.id for w in screen.windows_of(app.pid)} == shown, 10, f"Escape to close the menu of {keys}")

    exit_by_menu(screen, app, main)


def test_ctrl_q_ends_the_program(desk, settings, demo, driver):
    """Ctrl+Q is File, Exit in both programs: in the main window, whichever control has the
    keys, the program ends with exit status 0."""
    screen = desk.start(1280, 1024)
    for argv, name, extra in (([settings], SETUP, {}), ([demo], DEMO, {"driver": driver})):
        app = desk.run(argv, env=test_environment(**extra))
        if name == DEMO:
            # Its help's Esc opens a pinned popup that takes the activation: waited for, or it
            # could take the activation back from the main window after the next step.
            main = close_opening_help(screen)
        else:
            main = screen.window(name, 60)
            hide_help(screen)
        screen.activate(main)
        screen.key("ctrl+q")
        app.ends(60, what=f"{name} after Ctrl+Q")


def green_box(pixels):
    """(left, top, right, bottom) of the photograph's green in a picture; None without any."""
    rgb = pixels.astype(int)
    green = (rgb[..., 1] > rgb[..., 0] + 30) & (rgb[..., 1] > rgb[..., 2] + 10)
    rows, columns = numpy.flatnonzero(green.any(axis=1)), numpy.flatnonzero(green.any(axis=0))
    if not rows.size:
        return None
    return int(columns[0]), int(rows[0]), int(columns[-1]) + 1, int(rows[-1]) + 1


def test_smallest_size(desk, settings):
    """Taken out of its maximised state and asked for 100 x 80 (as a tool that sizes windows
    asks), the main window keeps the size that holds its heading, its menus and its
    photograph whole: the heading's ink clear of both edges, the photograph below it as whole
    as in the maximised window, and every menu of the bar in its place (Help last, not folded
    away)."""
    screen = desk.start(1280, 1024)
    app = desk.run([settings])
    main = screen.window(SETUP, 60)
    hide_help(screen)
    # The photograph's green, as the maximised window shows it whole: once it is drawn (a
    # window part-way through its first paint holds only a little of it).
    def drawn():
        box = green_box(screen.window_pixels(main))
        return box if box and box[2] - box[0] > 200 and box[3] - box[1] > 100 else None

    screen.settled(main)
    full = wait_until(drawn, 10, "the photograph in the maximised window")
    full_size = (full[2] - full[0], full[3] - full[1])
    screen.restore(main)
    screen.resize(main, 100, 80)
    wait_until(lambda: (screen.geometry(main) or (0, 0, 9999, 0))[2] < 1280, 10, "the window to be made smaller")
    seen = {}

    def whole():
        """The heading's ink clear of both edges, the photograph's green whole below it."""
        place = screen.geometry(main)
        inside = screen.window_pixels(main)
        if place is None or inside is None:
            return False
        w = place[2]
        bar = menu_bar_height(inside)
        heading = ink_columns(inside[bar + 2:bar + 30]) if bar else None
        board = green_box(inside[bar:]) if bar else None
        seen.update(size=place[2:], heading=heading, board=board)
        return (heading is not None and heading[0] >= 2 and heading[1] <= w - 3 and board is not None
                and (board[2] - board[0], board[3] - board[1]) == full_size and board[1] >= 30)

    wait_until(whole, 20, lambda: f"the heading and the photograph ({full_size}) whole in the smallest window: {seen} "
                                  f"(smallest.png: {desk.shot('smallest.png', main) is not None})")
    desk.shot("smallest.png", main)
    # The bar holds File, Options and Help in full: Alt+H opens Help, whose entries only it has.
    screen.activate(main)
    shown = {w.id for w in screen.windows_of(app.pid)}
    screen.key("alt+h")
    wait_until(lambda: {w.id for w in screen.windows_of(app.pid)} != shown, 10, "Alt+H to open the Help menu")
    screen.key("Escape")
    exit_by_menu(screen, app, main)
