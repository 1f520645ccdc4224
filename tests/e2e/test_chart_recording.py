"""A run of the demonstration recorded to a file through real input under Xvfb and openbox:
"Record readings…" from the chart's menu, a name given in the dialog, Start, the input range
changed during the run, Stop; the file read back row by row. Then a second recording that
outgrows the limit on the size of the files the program may write (ulimit -f, as a full disk):
a box says the recording stopped, the run goes on, and the file holds whole rows only.

The program is started by a shell that sets the limit and leaves the signal that the limit
raises as it is: the program must not be ended by it."""

import csv
import datetime
import io
import os

from desk import check, wait_until
from desk.chart import (READINGS_COLUMNS, keep_text, save_through_dialog, start_and_see_it_move, start_demo_with_calibration,
                        stop_and_stand_still)
from desk.ours import RECORD_READINGS, RECORDING_STOPPED, click_range_jumper, exit_by_menu

LIMIT_KB = 8
# Output through cat, which has no limit, so that a sanitizer's report is kept whole; the
# program is exec'd, so that it keeps the process id the test knows.
LIMITED = ["bash", "-c", f'exec > >(exec cat) 2>&1; ulimit -f {LIMIT_KB}; exec "$@"', "limited"]
HEADER = READINGS_COLUMNS
SERIAL = "1600101"  # the stand-in driver's first card


def rows_of(path):
    """The file's rows, header first; only rows that end in CRLF count."""
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        raw = f.read().decode("utf-8")
    whole = raw[:raw.rfind("\r\n") + 2] if "\r\n" in raw else ""
    return list(csv.reader(io.StringIO(whole, newline="")))


def record(screen, app, calib, path):
    save_through_dialog(screen, app, calib, path, offered=False, entry="r", title=RECORD_READINGS)
    wait_until(lambda: rows_of(path)[:1] == [HEADER], 10, f"the recording to start in {path} with its header")
    screen.gone(RECORD_READINGS, 10)


def test_chart_recording(desk, demo, driver, tmp_path):
    screen = desk.start(1280, 1024)
    app, main, calib = start_demo_with_calibration(desk, demo, driver, cards=1, dead=3, wrapper=LIMITED)

    # Recorded from before Start: the rows come with the passes, as they come.
    path = os.path.join(str(tmp_path), "run.csv")
    record(screen, app, calib, path)
    screen.settled(calib.window)
    desk.shot("recording.png", calib.window)
    calib.press()
    wait_until(lambda: len(rows_of(path)) > 5, 30, "rows to come while the run goes on")
    # The "0 to 10 V" jumper of the pinned input-range popup, during the run.
    click_range_jumper(screen, 2)
    wait_until(lambda: sum(r[3] == "0 to 10" for r in rows_of(path)[1:]) >= 3, 30,
               "rows on the new range after the jumper moved")
    # Stop: the recording ends with the run, and a new run is not recorded.
    stop_and_stand_still(desk, screen, calib, calib.plot, "stopped.png", "the chart")
    stopped = len(rows_of(path))
    start_and_see_it_move(desk, calib, calib.plot, "again", "the chart")
    rows = rows_of(path)
    keep_text(desk, "run.csv", "\r\n".join(",".join(r) for r in rows[:12]))
    check(len(rows) == stopped, f"rows came after Stop: {stopped} then {len(rows)}")
    stop_and_stand_still(desk, screen, calib, calib.plot, "stopped_again.png", "the chart")

    check(rows[0] == HEADER, f"the header is {rows[0]}")
    ranges = [r[3] for r in rows[1:]]
    changed = ranges.index("0 to 10")
    check(set(ranges[:changed]) == {"-10 to 10"} and set(ranges[changed:]) == {"0 to 10"},
          f"the range changes once, from -10 to 10 to 0 to 10: {ranges}")
    seconds = [float(r[1]) for r in rows[1:]]
    check(all(b > a for a, b in zip(seconds, seconds[1:])), f"the seconds do not go up: {seconds}")
    times = [datetime.datetime.fromisoformat(r[0]) for r in rows[1:]]
    check(all(t.utcoffset() is not None for t in times), "a time of day without its offset")
    now = datetime.datetime.now(datetime.timezone.utc)
    check(all(abs((now - t).total_seconds()) < 600 for t in times), f"times of day far from now: {rows[1][0]}")
    for r in rows[1:]:
        check(len(r) == 12 and r[2] == SERIAL, f"a row without the card's serial or its eight channels: {r}")
        check(r[4 + 3] == "", f"channel 3 gives no reading, yet its cell holds {r[7]!r}")
        for cell in r[4:7] + r[8:]:
            check(len(cell.split(".")[1]) == 4, f"a reading not to four decimals: {cell!r} in {r}")

    # A second recording, during a run long enough to outgrow the limit.
    full = os.path.join(str(tmp_path), "full.csv")
    record(screen, app, calib, full)
    calib.press()
    box = screen.window(RECORDING_STOPPED, 120)
    desk.shot("box_recording_stopped.png", box)
    check(app.running(), "the program ended when the file outgrew its limit")
    size = os.path.getsize(full)
    with open(full, "rb") as f:
        raw = f.read()
    check(size <= LIMIT_KB * 1024 and raw.endswith(b"\r\n"),
          f"the file ends in part of a row, or beyond the limit: {size} bytes ending {raw[-40:]!r}")
    kept = rows_of(full)
    check(len(kept) > 10 and all(len(r) == 12 for r in kept[1:]), f"not whole rows: {len(kept)} rows")
    screen.activate(box)
    screen.key("Return")
    screen.gone(RECORDING_STOPPED, 10)
    # The run went on behind the box: passes still come, and Stop still reads "Stop".
    before = calib.plot()
    wait_until(lambda: (calib.plot() != before).any(), 10, "the chart to move on after the box")
    calib.press()
    check(os.path.getsize(full) == size, "the file grew after the recording stopped")
    exit_by_menu(screen, app, main)
