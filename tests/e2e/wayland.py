#!/usr/bin/python3
"""The program on a Wayland desktop, reached through the accessibility bus where no input
can be sent (a headless compositor has no seat):

    wayland.py board PID   waits for the main window "Setup" with its photograph showing
                           and prints the photograph's place on the screen: X Y
    wayland.py window PID  waits for the main window "Setup" and prints where the program
                           has its inside on the screen: X Y
    wayland.py start PID   presses the help dialog's Start button and waits until the
                           dialog is hidden
    wayland.py exit PID    waits for the main window "Setup" and chooses File, Exit through
                           the menu entry's action

Prints what failed and exits 1 on failure.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibility import (CARD, Failure, application, do_action, extents, fresh, one, showing,  # noqa: E402
                           wait_for, window)


def board(app):
    frame = window(app, "frame", "Setup")
    image = wait_for("the photograph showing", lambda: showing(one(fresh(frame), "image", CARD)) and one(frame, "image", CARD))
    x, y, _, _ = extents(image)
    print(x, y)


def main_window(app):
    x, y, _, _ = extents(window(app, "frame", "Setup"))
    print(x, y)


def start(app):
    dialog = window(app, "dialog", "Instructions for Settings Utility")
    do_action(one(dialog, "push button", "Start"), "Press")
    window(app, "dialog", "Instructions for Settings Utility", visible=False)


def exit_by_entry(app):
    window(app, "frame", "Setup")
    do_action(one(fresh(app), "menu item", "Exit"), "Press")


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    try:
        app = application(pid)
        {"board": board, "start": start, "exit": exit_by_entry, "window": main_window}[mode](app)
    except Failure as f:
        print(f"FAIL: {f}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
