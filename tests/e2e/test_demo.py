"""The demonstration utility in real windows under Xvfb and openbox, on the stand-in driver.
With two healthy cards: the card list opens by itself and shows both cards, the help dialog
opens and Esc hides it, which opens the input-range popup; its jumpers switch as a radio
group; on the calibration page Start keeps the readout list changing and Stop freezes it.
With one card and no working channel: Start brings the "Total A/D failure" box, and Cancel
(Esc) turns the button back to Start, so that the next press starts another run that fails
again. Alt+F, E ends each run with exit status 0."""

from desk import Failure, check, wait_until
from desk.chart import (Calibration, ink_lines, red_pixels, run_demo, start_and_see_it_move,
                        stop_and_stand_still)
from desk.ours import (CARDS, FAILURE, click_range_jumper, close_opening_help, exit_by_menu, expect_range_jumpers,
                       open_calibration_popup)


def start(desk, demo, driver, cards, dead):
    """The demonstration with its opening done: the help dialog hidden by Esc, which opens
    the input-range popup, pinned. Returns the program and its main window."""
    app = run_demo(desk, demo, driver, cards=cards, dead=dead)
    main = close_opening_help(desk.screen)
    return app, main


def card_list_lines(desk, name):
    """The lines of text in the card list, which opened by itself before the help dialog: the
    memo inside its client area at (8,8), its text left of the scroll bar."""
    screen = desk.screen
    cards = screen.window(CARDS, 30)
    screen.settled(cards)
    x, y, _, _ = screen.geometry(cards)
    lines = wait_until(lambda: ink_lines(screen.pixels(x + 10, y + 10, 270, 85)), 10,
                       f'lines of text in the card list "{CARDS}"')
    desk.shot(name)
    return lines


def exit_demo(desk, app, main, name, failures):
    """Alt+F, E: the program ends by itself with exit status 0. A program that does not is
    ended here and the failure reported at the end, so that the next run still shows what it
    can."""
    try:
        exit_by_menu(desk.screen, app, main)
    except Failure as error:
        desk.shot(f"exit_{name}.png")
        failures.append(f"{name}: {str(error).splitlines()[0]} (screenshot: exit_{name}.png)")
        app.kill()


def test_demo(desk, demo, driver):
    screen = desk.start(1280, 1024)
    failures = []

    # ---- Two healthy cards ----
    app, main = start(desk, demo, driver, cards=2, dead="")
    two_cards = card_list_lines(desk, "cards_two.png")

    expect_range_jumpers(desk, "closed open open", "as the popup opens", "jumpers_first.png")
    click_range_jumper(screen, 1)
    expect_range_jumpers(desk, "open closed open", "after a click on the second", "jumpers_second.png")
    click_range_jumper(screen, 2)
    expect_range_jumpers(desk, "open open closed", "after a click on the third", "jumpers_third.png")

    # Calibration: Start fills the readout list, and the readings keep changing.
    calib = Calibration(screen, open_calibration_popup(screen, app, main))
    start_and_see_it_move(desk, calib, calib.readout, "readout", "the readings in the list")
    label = red_pixels(calib.label())
    check(label == 0, f"the error label shows ({label} red pixels) while every channel reads")
    desk.shot("calibration_running.png")

    # Stop: once the button has changed its caption back, the list stays as it is.
    # A second is ten of the readout's periods.
    stop_and_stand_still(desk, screen, calib, calib.readout, "frozen_1.png", "the readings")
    exit_demo(desk, app, main, "two_cards", failures)

    # ---- One card whose channels give no reading ----
    app, main = start(desk, demo, driver, cards=1, dead="all")
    one_card = card_list_lines(desk, "cards_one.png")
    check(one_card >= 1 and two_cards == 2 * one_card,
          f"the card list shows {two_cards} lines for two cards and {one_card} for one "
          "(screenshots: cards_two.png, cards_one.png)")

    calib = Calibration(screen, open_calibration_popup(screen, app, main))
    for run in (1, 2):
        calib.press()
        box = screen.window(FAILURE, 10)
        desk.shot(f"failure_{run}.png")
        screen.activate(box)
        screen.key("Escape")
        screen.gone(FAILURE)
        wait_until(lambda: red_pixels(calib.label()) > 0, 10, f"an error label after pass {run} without readings")
    exit_demo(desk, app, main, "no_working_channel", failures)
    check(not failures, "the program did not end by Alt+F, E: " + "; ".join(failures))
