"""The demonstration remembers its user's choices, in real windows under Xvfb and openbox: the
input range chosen by a click on a jumper comes back, jumper and file, when the program is
closed by its menu and started again by the same user; a stored file filled with junk gives
the jumper's default and one line on standard error, and the program runs on."""

import os

from desk import check
from desk.chart import run_demo
from desk.ours import click_range_jumper, close_opening_help, exit_by_menu, expect_range_jumpers
from desk.program import private_home

STORE = os.path.join(".config", "kestrel16a-settings-demo.ini")


def test_the_range_comes_back(desk, demo, driver):
    screen = desk.start(1280, 1024)
    home = private_home()
    app = run_demo(desk, demo, driver, cards=1, home=home)
    main = close_opening_help(screen)
    expect_range_jumpers(desk, "closed open open", "at the first start", "first_start.png")
    click_range_jumper(screen, 2)
    expect_range_jumpers(desk, "open open closed", "after a click on the third", "third_chosen.png")
    with open(os.path.join(home, STORE)) as stored:
        kept = stored.read()
    check("InputRange=unipolar10" in kept, f"the choice is not in the stored file: {kept!r}")
    exit_by_menu(screen, app, main)

    again = run_demo(desk, demo, driver, cards=1, home=home)
    close_opening_help(screen)
    expect_range_jumpers(desk, "open open closed", "at the next start", "next_start.png")
    check("kestrel16a-settings-demo:" not in again.output(), f"a complaint about the stored file: {again.output()}")


def test_a_stored_file_of_junk(desk, demo, driver):
    screen = desk.start(1280, 1024)
    home = private_home()
    with open(os.path.join(home, STORE), "wb") as junk:
        junk.write(b"\x01\xff[[[\n=\x7f\n[Choices\nInputRange=unipolar10\n" * 50)
    app = run_demo(desk, demo, driver, cards=1, home=home)
    main = close_opening_help(screen)
    expect_range_jumpers(desk, "closed open open", "with a stored file of junk", "junk.png")
    said = [line for line in app.output().splitlines() if line.startswith("kestrel16a-settings-demo:")]
    check(len(said) == 1 and "are not used" in said[0], f"not one line about the stored file: {said}")
    exit_by_menu(screen, app, main)
