"""The demonstration remembers its user's choices, in real windows under Xvfb and openbox: the
input range chosen by a click on a jumper comes back, jumper and file, when the program is
closed by its menu and started again by the same user; a stored file filled with junk gives
the jumper's default and one line on standard error, and the program runs on."""

import os

from desk import check, wait_until
from desk.chart import run_demo
from desk.ours import RANGE, close_opening_help, exit_by_menu, jumper_at
from desk.program import private_home

# The jumpers of J4 on the input-range popup's panel, at the popup's client origin.
JUMPERS = (24, 109, 194)
STORE = os.path.join(".config", "kestrel16a-settings-demo.ini")


def jumpers(screen):
    x, y, _, _ = screen.geometry(screen.window(RANGE, 10))
    return " ".join(jumper_at(screen.pixels(x + jx + 3, y + 8 + 9, 1, 1), 0, 0) for jx in JUMPERS)


def expect_jumpers(desk, want, when, name):
    screen = desk.screen
    wait_until(lambda: jumpers(screen) == want, 10,
               lambda: f"the jumpers {when} to be {want}: they are {jumpers(screen)}")
    desk.shot(name)


def test_the_range_comes_back(desk, demo, driver):
    screen = desk.start(1280, 1024)
    home = private_home()
    app = run_demo(desk, demo, driver, cards=1, home=home)
    main = close_opening_help(screen)
    expect_jumpers(desk, "closed open open", "at the first start", "first_start.png")
    x, y, _, _ = screen.geometry(screen.window(RANGE, 10))
    screen.click(x + 194 + 17, y + 8 + 9)
    expect_jumpers(desk, "open open closed", "after a click on the third", "third_chosen.png")
    with open(os.path.join(home, STORE)) as stored:
        kept = stored.read()
    check("InputRange=unipolar10" in kept, f"the choice is not in the stored file: {kept!r}")
    exit_by_menu(screen, app, main)

    again = run_demo(desk, demo, driver, cards=1, home=home)
    close_opening_help(screen)
    expect_jumpers(desk, "open open closed", "at the next start", "next_start.png")
    check("kestrel16a-settings-demo:" not in again.output(), f"a complaint about the stored file: {again.output()}")


def test_a_stored_file_of_junk(desk, demo, driver):
    screen = desk.start(1280, 1024)
    home = private_home()
    with open(os.path.join(home, STORE), "wb") as junk:
        junk.write(b"\x01\xff[[[\n=\x7f\n[Choices\nInputRange=unipolar10\n" * 50)
    app = run_demo(desk, demo, driver, cards=1, home=home)
    main = close_opening_help(screen)
    expect_jumpers(desk, "closed open open", "with a stored file of junk", "junk.png")
    said = [line for line in app.output().splitlines() if line.startswith("kestrel16a-settings-demo:")]
    check(len(said) == 1 and "are not used" in said[0], f"not one line about the stored file: {said}")
    exit_by_menu(screen, app, main)
