"""Tab through the demonstration's calibration page with the real keyboard, in real windows
under Xvfb and openbox, with two simulated cards, read as a screen reader reads it (on a
private session bus with its own accessibility bus): the keyboard walks the page as it stands,
down the left column (the choice of card, the channel list, Start), then the chart beside it,
the text below, and the popup's buttons from left to right, and round again. Reaching the
list shows where the keyboard stands (a blue frame inside its edge) without choosing a
channel: the chart names none."""

import pytest

from desk import check, test_environment, wait_until
from desk.accessibility import ScreenReader, find_all, fresh, has_state, switch_on
from desk.ours import CALIBRATION, close_opening_help, open_calibration_popup

pytestmark = pytest.mark.filterwarnings(r"ignore:.*is deprecated:DeprecationWarning:pyatspi\..*")

# What has the keyboard after each Tab, from the choice of card: its role, and its name where
# it has one of its own.
WALK = [("combo box", None), ("list", None), ("push button", "Start"), ("chart", None), ("text", None),
        ("push button", "Previous"), ("push button", "Next"), ("push button", "Done"), ("combo box", None)]


def list_edge_blue(screen, calib):
    """The list (at 8, 36 of the popup's inside, 244 x 120, below the choice of card) shows a
    blue frame just inside its left edge."""
    inside = screen.window_pixels(calib)
    if inside is None:
        return False
    column = inside[36 + 20:36 + 100, 8 + 2:8 + 4].astype(int)
    blue = (column[..., 2] - (column[..., 0] + column[..., 1]) // 2 > 40).any(axis=1)
    return blue.mean() > 0.9


def focused(root):
    """What has the keyboard under root. A list's current line keeps its focused state after
    the list has lost the keyboard: lines are not counted."""
    return next((a for a in find_all(root) if a.getRoleName() != "list item" and has_state(a, "focused")), None)


def test_tab_order(desk, demo, driver):
    screen = desk.start(1280, 1024, bus=True)
    switch_on(desk.session)
    env = test_environment(driver=driver, cards=2)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    app = desk.run([demo], env=env)
    main = close_opening_help(screen)
    calib = open_calibration_popup(screen, app, main)
    with ScreenReader("focus:") as reader:
        program = reader.application(app.pid)
        popup = reader.window(program, "dialog", CALIBRATION)
        screen.activate(calib)
        # The popup opened from the menu gives its first control the keyboard.
        now = reader.wait(lambda: focused(fresh(popup)), 30, "a control of the popup with the keyboard")
        seen = []
        for step, (role, name) in enumerate(WALK):
            def reached(role=role, name=name):
                f = focused(fresh(popup))
                return f if f is not None and f.getRoleName() == role and (name is None or f.name == name) else None

            now = reader.wait(reached, 30, lambda role=role, name=name: (
                f"Tab to reach the {role} {name or ''} after {seen}; the keyboard is on "
                f"{[(f.getRoleName(), f.name) for f in [focused(fresh(popup))] if f is not None]}"))
            seen.append((role, name or now.name))
            if role == "list":
                chart = find_all(fresh(popup), "chart")[0]
                check("chosen" not in chart.description,
                      f"reaching the list chose a channel: the chart says {chart.description[:40]!r}")
                # Its mark: a frame of the selection's blue just inside its edge.
                wait_until(lambda: list_edge_blue(screen, calib), 10, "the list with the keyboard to show it")
            if role == "push button" and name == "Start":
                wait_until(lambda: not list_edge_blue(screen, calib), 10, "the list to drop its mark with the keyboard")
            if step < len(WALK) - 1:
                screen.key("Tab")
    app.kill()
