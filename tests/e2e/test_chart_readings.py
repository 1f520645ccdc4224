"""The readings of the demonstration's chart taken away through real input under Xvfb and
openbox: Ctrl+C on the chart, read back from the clipboard; its context menu opened by a right
click, by the menu key and by Shift+F10; a CSV saved through the save dialog and read back;
and saves that cannot be made: a box each time, and an earlier file kept.

The program runs with a limit on the size of the files it may write (ulimit -f, with the
signal it raises ignored): a file that would grow past it fails as on a full disk, and this
holds when the tests run as root, whom permission bits would not stop. A folder that cannot
be written is a path whose "folder" is a regular file, which stops root as well."""

import os

from desk import check, wait_until
from desk.chart import (clear_clipboard, clipboard, copy_from_chart, holds_readings, keep_text, readings_lines,
                        save_through_dialog, start_demo_with_calibration)
from desk.ours import NOT_SAVED, SAVE_READINGS, exit_by_menu, open_menu_by

LIMIT_KB = 8

# The program's output goes through cat, which has no limit, so that a long sanitizer report
# is kept whole; the program itself is exec'd, so that it keeps the process id the test knows.
LIMITED = ["bash", "-c", f'exec > >(exec cat) 2>&1; trap "" XFSZ; ulimit -f {LIMIT_KB}; exec "$@"', "limited"]


def dismiss(screen, box):
    """Return on the box that says a save failed closes it."""
    screen.activate(box)
    screen.key("Return")
    screen.gone(NOT_SAVED, 10)


def test_chart_readings(desk, demo, driver, tmp_path):
    files = str(tmp_path)
    screen = desk.start(1280, 1024)
    app, main, calib = start_demo_with_calibration(desk, demo, driver, cards=1, wrapper=LIMITED)
    # With one card no choice of card is offered: the list's white starts at the panel's top,
    # where a choice would stand (8 to 32; the list's first line may bear the keyboard's mark).
    popup = desk.shot("one_card.png", calib.window)
    check(tuple(int(v) for v in popup[28, 200]) == (255, 255, 255),
          "a choice of card stands above the list of a single card")

    def copied_passes():
        return len(readings_lines(copy_from_chart(screen, calib)) or [])

    # A run until the chart holds five passes, then Stop: the chart holds what it drew. The run
    # stays short, well within the file-size limit that the full-disk case below relies on:
    # each copy waits only for the clipboard to be filled, not for more passes to come.
    calib.press()
    wait_until(lambda: copied_passes() >= 5, 60, "a run to draw five passes on the chart")
    calib.press()

    # Ctrl+C on the chart, which a click gave the keyboard.
    clear_clipboard()
    screen.click(*calib.in_plot())
    screen.key("ctrl+c")
    wait_until(lambda: holds_readings(5), 10,
               lambda: f"Ctrl+C on the chart to put readings on the clipboard: it holds {(clipboard() or '')[:200]!r}")
    copied = clipboard()
    keep_text(desk, "clipboard.tsv", copied)

    # The context menu by a right click: "Copy readings".
    clear_clipboard()
    open_menu_by(screen, app, lambda: screen.click(*calib.in_plot(), button=3), "a right click on the chart")
    desk.shot("menu_right_click.png")
    screen.key("c")
    wait_until(lambda: holds_readings(5), 10, '"Copy readings" from the right-click menu to copy the readings')

    # By the menu key, then by Shift+F10, on the chart that has the keyboard.
    for keys in ("Menu", "shift+F10"):
        clear_clipboard()
        open_menu_by(screen, app, lambda: screen.key(keys), f"{keys} on the chart")
        screen.key("c")
        wait_until(lambda: holds_readings(5), 10, f'"Copy readings" from the menu of {keys} to copy the readings')

    # Save readings… through the dialog, by the keyboard: the file read back is the clipboard's
    # table with commas and CRLF line ends.
    saved = os.path.join(files, "readings.csv")
    save_through_dialog(screen, app, calib, saved, offered=False)
    wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, 10, "the dialog to save a file")
    screen.gone(SAVE_READINGS, 10)
    with open(saved, "rb") as csv:
        raw = csv.read()
    as_tsv = raw.decode("utf-8", "replace").replace("\r", "").replace(",", "\t")
    keep_text(desk, "saved.tsv", as_tsv)
    check(as_tsv == copied, "the CSV read back differs from what Ctrl+C copied (files: saved.tsv, clipboard.tsv)")
    check(b"\r\n" in raw, "the CSV's lines do not end in CRLF")

    # A folder that cannot be written: its "folder" is a regular file. A box says so.
    plain = os.path.join(files, "plain")
    with open(plain, "w") as out:
        out.write("a plain file\n")
    save_through_dialog(screen, app, calib, os.path.join(plain, "readings.csv"), offered=False)
    box = screen.window(NOT_SAVED, 10)
    desk.shot("box_folder.png", box)
    dismiss(screen, box)
    with open(plain) as text:
        check(text.read() == "a plain file\n", "the file in the folder's place changed")

    # A full disk: a run long enough for more than the program may write, over an earlier file.
    full = os.path.join(files, "full.csv")
    with open(full, "w") as out:
        out.write("an earlier file\n")
    calib.press()
    wait_until(lambda: len(copy_from_chart(screen, calib) or "") > LIMIT_KB * 1024 + 512, 120,
               "the readings to outgrow the limit")
    calib.press()
    screen.click(*calib.in_plot())
    dialog = save_through_dialog(screen, app, calib, full, offered=True)
    # The dialog asks before it replaces the earlier file, in a window of the same name.
    question = wait_until(lambda: next((w for w in screen.windows(SAVE_READINGS) if w.id != dialog.id), None), 10,
                          "the dialog to ask before it replaces the earlier file")
    screen.activate(question)
    screen.key("alt+y")
    box = screen.window(NOT_SAVED, 10)
    desk.shot("box_full.png", box)
    dismiss(screen, box)
    with open(full) as text:
        check(text.read() == "an earlier file\n", "the earlier file was changed by a save that failed")
    left = sorted(os.listdir(files))
    check(len(left) == 3, f"a temporary file was left beside it: {left}")

    exit_by_menu(screen, app, main)

