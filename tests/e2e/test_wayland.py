"""The program on a Wayland desktop: weston with its headless backend, on a runtime folder and
socket of its own, with a private session bus and accessibility bus.

With XWayland, the program goes through X, as it prefers: its windows are X windows of the
XWayland display. The pointer is moved onto a ring by relative motions of the X test extension
(the only pointer input that XWayland takes without a seat: a compositor without input devices
has none, and an absolute move brings XWayland down), the ring's popup opens, and weston's
scene graph shows it where the program asked for it.

Without XWayland (no X display), the program starts on Wayland, its main window reaches the
accessibility bus, and File, Exit, chosen through the entry's action (a headless compositor
takes no input), ends it with exit status 0.

One test, both desktops: pyatspi stays on the session bus it first joined."""

import pytest

from desk import check, test_environment, wait_until
from desk import wayland
from desk.accessibility import ScreenReader, do_action, extents, find_all, fresh, one, showing, switch_on
from desk.ours import HELP, SETUP

pytestmark = pytest.mark.filterwarnings(r"ignore:.*is deprecated:DeprecationWarning:pyatspi\..*")

CARD = "Kestrel-16A data-acquisition card"
ADC = "ADC DIO Connector"


def program_environment():
    env = test_environment()
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    return env


def photograph(reader, app):
    """The photograph of the main window, once it shows."""
    frame = reader.window(app, "frame", SETUP)
    return reader.wait(lambda: showing(one(fresh(frame), "image", CARD)) and one(frame, "image", CARD), 60,
                       f'the main window "{SETUP}" with its photograph showing on the accessibility bus')


def exit_by_entry(reader, app):
    reader.window(app, "frame", SETUP)
    do_action(one(fresh(app), "menu item", "Exit"), "Press")


def test_wayland(desk, settings):
    weston = wayland.start(desk, 1280, 1024)
    # A screen reader switches accessibility on through the accessibility bus's IsEnabled
    # property, and the program follows it.
    switch_on(weston)

    # ---- With XWayland: through X ----
    screen = weston.start("kestrel-xwayland", xwayland=True)
    app = desk.run([settings], env=program_environment())
    main = wait_until(lambda: (screen.windows(SETUP) or [None])[0], 60,
                      f'a window named "{SETUP}" on the XWayland display {screen.d.get_display_name()}')
    check(wayland.uses_library(app.pid, "libqxcb"), "the program does not go through X, though XWayland is there")
    check(not wayland.uses_library(app.pid, "libqwayland"),
          "the program loaded Qt's Wayland platform, though XWayland is there")

    with ScreenReader() as reader:
        program = reader.application(app.pid)
        # The help dialog that opens by itself would hide the photograph.
        dialog = reader.window(program, "dialog", HELP)
        do_action(one(dialog, "push button", "Start"), "Press")
        reader.window(program, "dialog", HELP, visible=False)

        # Weston's X window manager moves a window's frame without telling the window where it
        # now stands, and tells it a place inside the frame when it does: the program must know
        # all the same, or its popups and the places it gives screen readers are off by as much.
        frame = reader.window(program, "frame", SETUP)
        reader.wait(lambda: extents(fresh(frame))[:2] == screen.geometry(main)[:2], 10,
                    lambda: f"the program to have the inside of its main window where the X server has it: the "
                            f"program has it at {extents(fresh(frame))[:2]}, "
                            f"the X server at {screen.geometry(main)[:2]}")
        board_x, board_y, _, _ = extents(photograph(reader, program))

        # The middle of the ADC DIO Connector's ring.
        ring = (board_x + 260, board_y + 96)
        x, y = screen.pointer()
        wayland.point_by(screen, ring[0] - x, ring[1] - y)
        check(screen.pointer() == ring, f"the pointer did not reach the ring at {ring}: it is at {screen.pointer()}")

        def board_now():
            try:
                found = find_all(fresh(frame), "image", CARD)
                return extents(found[0])[:2] if found else "nowhere"
            except Exception as error:  # the tree changed under the question
                return f"unknown ({error})"

        # The numbers tell a window moved after it was measured from a program that does not
        # know where its window stands.
        popup = wait_until(lambda: (screen.windows(ADC) or [None])[0], 10,
                           lambda: f'the pointer on the ring to open the popup "{ADC}": the photograph was at '
                                   f"{board_x} {board_y}, is now at {board_now()} and the pointer is at "
                                   f"{screen.pointer()}; the X server has the window's client area at "
                                   f"{(screen.geometry(main) or (None, None))[:2]}")

        # Where weston shows the popup. Weston's X window manager gives each frame a surface of
        # the frame window's size, its shadow drawn in a margin inside it (the visible border
        # lies that margin inside the surface's corner, as for the windows weston places
        # itself). The surface of a window that belongs to another (as the popup belongs to the
        # main window) has its corner where the program asked for the frame; but weston leaves
        # the X frame of such a window at 0,0: what X says of the popup's place is reported,
        # not checked.
        frame_window = popup.query_tree().parent
        asked = (board_x - 134 + 465, board_y - 98 + 200)
        seen = {}

        def shown_where_asked():
            seen["size"] = size = tuple((screen.geometry(frame_window) or (0, 0, None, None))[2:])
            seen["at"] = next(((x1, y1) for x1, y1, x2, y2 in weston.scene() if (x2 - x1, y2 - y1) == size), None)
            return seen["at"] is not None and all(abs(s - a) <= 3 for s, a in zip(seen["at"], asked))

        def where_shown():
            if seen.get("at") is None:
                return f"a surface of the popup's frame size {seen.get('size')} in weston's scene graph"
            return (f"weston to show the popup's frame where the program asked for it: {asked}, "
                    f"not at {seen['at']}")

        wait_until(shown_where_asked, 10, where_shown)
        print(f"XWayland: the popup opened on hover; weston shows its frame at {seen['at']}, asked for at {asked}; "
              f"X puts the frame at {screen.geometry(frame_window)[:2]}")

        exit_by_entry(reader, program)
    app.ends(60, what="the program after File, Exit under XWayland")
    weston.stop()

    # ---- Without XWayland: on Wayland ----
    weston.start("kestrel-wayland")
    app = desk.run([settings], env=program_environment())
    with ScreenReader() as reader:
        program = reader.application(app.pid)
        photograph(reader, program)
        check(wayland.uses_library(app.pid, "libqwayland"), "the program does not run on Qt's Wayland platform")
        exit_by_entry(reader, program)
    app.ends(60, what="the program after File, Exit on Wayland")
