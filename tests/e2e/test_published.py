"""Published properties of the components through real input, in the demonstration under
Xvfb and openbox: where the pointer rests on the photograph the board's hint shows as a
tooltip, a right click there opens the board's context menu, and choosing "Technical
Support" in it runs the entry's event, which opens that dialog."""

from desk import wait_until
from desk.chart import run_demo
from desk.ours import CARDS, DEMO, HELP, RANGE, TECH, Board, exit_by_menu, park_pointer

# A spot of the photograph that no highlight covers.
SPOT = (60, 150)


def top_level(screen):
    """The shown children of the root: frames of the window manager, and the windows that
    stand without one (menus, tooltips). The program is the only client of this display
    besides the window manager."""
    return [w for w in screen.root.query_tree().children if screen.shown(w)]


def tooltip_shown(screen):
    return any("_NET_WM_WINDOW_TYPE_TOOLTIP" in screen.types(w) for w in top_level(screen))


def window_at(screen, x, y):
    """A shown top-level window whose top left corner is at x, y: a menu opened at the pointer."""
    return any((screen.geometry(w) or (None, None))[:2] == (x, y) for w in top_level(screen))


def dismiss(screen, name, key):
    """Hides a window of the program the way its user would: activate it, then the key."""
    window = screen.window(name, 30)
    screen.activate(window)
    screen.key(key)
    screen.gone(name)


def test_published(desk, demo, driver):
    screen = desk.start(1280, 1024)
    app = run_demo(desk, demo, driver, cards=1)
    main = screen.window(DEMO, 60)
    park_pointer(screen)
    # What opens by itself goes, so that the photograph is free: the card list, the help
    # dialog, and the pinned popup that hiding the help dialog opens. Both dialogs open within
    # moments of each other, and the later one takes the focus: both are waited for before
    # either is dismissed.
    screen.window(CARDS, 30)
    screen.window(HELP, 30)
    dismiss(screen, CARDS, "Escape")
    dismiss(screen, HELP, "Escape")
    dismiss(screen, RANGE, "alt+F4")

    spot_x, spot_y = Board(screen, main).at(SPOT)
    screen.activate(main)
    # A tooltip comes after a motion over the board that the program sees as its own.
    screen.point_via((spot_x, spot_y), (spot_x + 2, spot_y))
    wait_until(lambda: tooltip_shown(screen), 10, "a tooltip while the pointer rests on the board")
    desk.shot("tooltip.png")

    screen.click(button=3)
    wait_until(lambda: window_at(screen, spot_x + 2, spot_y), 10,
               f"a right click on the board to open a context menu at {spot_x + 2}, {spot_y}")
    desk.shot("context_menu.png")
    screen.key("t")
    screen.window(TECH, 10)
    desk.shot("context_menu_chosen.png")

    exit_by_menu(screen, app, main)
