"""The demonstration's calibration page with three simulated cards, in real windows under
Xvfb and openbox: a choice of card stands above the list; choosing "Card 2 of 3" with the
pointer and the keyboard empties the chart, whose next run holds only the new card's readings
(copied by Ctrl+C and read back from the clipboard), and changes the text box's words, which
name the card chosen. A picture of the chart saved then names the second card."""

import os

from PIL import Image

from desk import check, wait_until
from desk.chart import (copy_from_chart, differs, keep, keep_text, pass_lines, save_through_dialog,
                        start_demo_with_calibration)
from desk.ours import SAVE_PICTURE, exit_by_menu, open_menu_by


def test_chart_cards(desk, demo, driver, tmp_path):
    screen = desk.start(1280, 1024)
    app, main, calib = start_demo_with_calibration(desk, demo, driver, cards=3)
    popup = desk.shot("three_cards.png", calib.window)
    # The choice of card where the list's top was: (8,8), 244x24; the list below it.
    check(tuple(int(v) for v in popup[12, 20]) != (255, 255, 255), "no choice of card above the list")

    copied = {}

    def passes():
        """Lines of passes on the clipboard after Ctrl+C on the chart; None when nothing
        came."""
        copied["text"] = copy_from_chart(screen, calib)
        return None if copied["text"] is None else len(pass_lines(copied["text"]))

    def run_a_while(card):
        """Start, until the chart holds five passes or more, then Stop."""
        calib.press()
        wait_until(lambda: (passes() or 0) >= 5, 30, f"a run of {card} to draw five passes on the chart")
        calib.press()

    run_a_while("the first card")
    check((passes() or 0) >= 5, "the first card's run left no readings on the chart")
    card1 = copied["text"]
    keep_text(desk, "card1.tsv", card1)

    # Card 2 of 3: the drop-down opened with the pointer, the line chosen by the keyboard. The
    # text box's first line, at (8,202) in the client area, names the card chosen.
    def text():
        return calib.pixels(8, 202, 600, 16)

    text_1 = text()
    keep(desk, "text_card1.png", text_1)
    open_menu_by(screen, app, lambda: screen.click(*calib.at(8 + 120, 8 + 12)), "a click on the choice of card")
    desk.shot("choice_open.png")
    screen.key("Down", "Return")
    wait_until(lambda: passes() == 0, 10, "choosing another card to empty the chart of the first card's readings")
    wait_until(lambda: differs(text_1, text()), 10, "the text box's words to change for the second card")

    run_a_while("the second card")
    check((passes() or 0) >= 5, "the second card's run draws nothing")
    card2 = copied["text"]
    keep_text(desk, "card2.tsv", card2)
    check(card1 != card2, "the chart shows the same readings for both cards (card1.tsv, card2.tsv)")
    # Each line names its card by its serial (the stand-in driver's first card is 1600101).
    for name, copied_text, serial in (("card1.tsv", card1, "1600101"), ("card2.tsv", card2, "1600102")):
        serials = {line.split("\t")[2] for line in pass_lines(copied_text)}
        check(serials == {serial}, f"{name} names the cards {serials}, not {serial}")
    desk.shot("card2.png", calib.window)

    # Save picture…: a PNG of the chart that names the card, its range and the time, below the
    # chart and in its text chunks.
    picture = os.path.join(str(tmp_path), "readings.png")
    save_through_dialog(screen, app, calib, picture, offered=False, entry="p", title=SAVE_PICTURE)
    wait_until(lambda: os.path.exists(picture) and os.path.getsize(picture) > 0, 10, "the dialog to save a picture")
    screen.gone(SAVE_PICTURE, 10)
    with Image.open(picture) as png:
        texts, size = dict(png.text), png.size
        png.save(desk.path("picture.png"))
    check(texts.get("Title", "").startswith("Card 2 of 3, serial 1600102") and
          texts.get("Source") == "Card serial 1600102" and texts.get("Description") == "Input range -10 V to +10 V"
          and texts.get("Creation Time", "")[:2] == "20", f"the picture's text chunks: {texts}")
    check(size[0] == 432 and size[1] > 181 + 20, f"the picture is {size}: not the chart with its note below")

    exit_by_menu(screen, app, main)
