#!/usr/bin/python3
"""The unpacked packages in real windows, under Xvfb and openbox, on the end-to-end tests'
desk library. The settings program, through its desktop entry's command with the stand-in
driver where the loader would find it: its window opens from the unpacked program, has the
class the entry names and bears the icon that the package installs, and the driver stays
unloaded through the set-up, since the main window lists no cards. The demonstration, through
its launcher reached by a symbolic link in the command path and with a misleading
LD_LIBRARY_PATH: it runs from the unpacked package, the launcher points the loader at the
private stand-in alone, which it loads, and its card list shows two simulated cards.

    check_windows.py ROOT DRIVER_FOLDER SCREENSHOT_DIR
ROOT is where both packages are unpacked; DRIVER_FOLDER the stand-in's folder inside it, as
the package lists it. Prints what it checked; exits 1 with the reason on the first failure."""

import glob
import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from desk import Desk, Failure, check, test_environment, wait_until  # noqa: E402
from desk.icons import check_window, class_of  # noqa: E402
from desk.ours import CARDS, DEMO, HELP, SETUP, park_pointer  # noqa: E402


def entry(desktop, key):
    with open(desktop) as text:
        return next((line.split("=", 1)[1].strip() for line in text if line.startswith(key + "=")), "")


def real(path):
    return os.path.realpath(path)


def loaded_drivers(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return {line.split()[-1] for line in maps if line.rstrip().endswith("HWLINK.dll")}


def text_lines(pixels):
    """Runs of rows that hold dark ink: the lines of text in a rectangle of pixels."""
    ink = (pixels.mean(axis=2) < 128).any(axis=1)
    return int(numpy.count_nonzero(ink[1:] & ~ink[:-1]) + (1 if len(ink) and ink[0] else 0))


def settings_program(desk, screen, root, driver, desktop):
    command = entry(desktop, "Exec")
    env = test_environment(extra={"PATH": f"{root}/usr/bin:{os.environ['PATH']}",
                                  "LD_LIBRARY_PATH": root + driver,
                                  "XDG_DATA_DIRS": f"{root}/usr/share:/usr/share"})
    app = desk.run(command.split(), env=env, cwd=root)
    main = screen.window(SETUP, 60)
    exe = real(f"/proc/{app.pid}/exe")
    check(exe == real(f"{root}/usr/bin/{command}"), f"the window comes from {exe}, not the unpacked program")
    wm_class = entry(desktop, "StartupWMClass")
    check(class_of(main) == wm_class,
          f"the window's class ({class_of(main)}) is not the entry's StartupWMClass {wm_class}")
    sizes = check_window(screen, main, SETUP, wm_class, f"{root}/usr/share/icons/hicolor", entry(desktop, "Icon"))
    print("the window's icon equals the theme's files at " + ", ".join(sizes))
    # The help dialog opens once the first-idle set-up, where a card list would bind the
    # driver, has run.
    screen.window(HELP, 60)
    check(not loaded_drivers(app.pid), "the settings program loaded a driver library")
    desk.shot("settings.png")
    app.kill()


def demonstration(desk, screen, root, driver):
    links = os.path.join(root, "links")
    os.makedirs(links, exist_ok=True)
    os.symlink(f"{root}/usr/bin/kestrel16a-settings-demo", os.path.join(links, "demo"))
    env = test_environment(cards=2, extra={"PATH": f"{links}:{os.environ['PATH']}", "LD_LIBRARY_PATH": ":/nonexistent:"})
    app = desk.run(["demo"], env=env, cwd=root)
    screen.window(DEMO, 60)
    park_pointer(screen)
    cards = screen.window(CARDS, 60)
    exe = real(f"/proc/{app.pid}/exe")
    check(exe == real(f"{root}/usr/libexec/kestrel16a/settings-demo"),
          f"the demonstration runs from {exe}, not the unpacked package")
    with open(f"/proc/{app.pid}/environ", "rb") as environ:
        variables = dict(v.split(b"=", 1) for v in environ.read().split(b"\0") if b"=" in v)
    path = variables.get(b"LD_LIBRARY_PATH", b"").decode()
    check(":" not in path and real(path) == real(root + driver),
          f'the launcher set LD_LIBRARY_PATH to "{path}", not the stand-in\'s folder alone')
    loaded = loaded_drivers(app.pid)
    check(loaded == {real(f"{root}{driver}/HWLINK.dll")}, f"the demonstration loaded {loaded}, not the unpacked stand-in")
    # Without the driver the list holds the one line "No Card Found"; two cards take more.
    x, y, _, _ = screen.geometry(cards)
    wait_until(lambda: text_lines(screen.pixels(x + 10, y + 10, 270, 85)) >= 2, 10,
               lambda: f"the card list to show two cards, not {text_lines(screen.pixels(x + 10, y + 10, 270, 85))} "
                       "lines of text")
    desk.shot("demo_cards.png")
    app.kill()


def main(root, driver, shots):
    desktop = glob.glob(f"{root}/usr/share/applications/*.desktop")
    if len(desktop) != 1:
        print("FAIL: not exactly one desktop entry", file=sys.stderr)
        return 1
    desk = Desk(shots, "package")
    try:
        screen = desk.start(1280, 1024)
        settings_program(desk, screen, root, driver, desktop[0])
        demonstration(desk, screen, root, driver)
        desk.close()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        desk.end_session()
        return 1
    print(f"the unpacked programs in real windows; screenshots in {shots}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
