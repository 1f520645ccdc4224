"""The demonstration's chart of readings in real windows under Xvfb and openbox, on the
stand-in driver with one card whose channel 3 gives no reading. In the calibration popup,
Start pressed with the pointer sets the chart moving; a jumper of J4 moved during the run is
marked on the chart, where it fell, with the new range; Stop pressed with the pointer leaves
the chart standing still. A click on the ±5 V jumper of J4 relabels its value axis. A channel
is chosen by a click on its legend entry, by the arrow keys on the chart and by a click on
its line in the list: its trace stays while the others fade, and they come back when the
choice is undone. Enter on a line of the list during a run leaves the popup and the run alone. A screenshot of the popup during the run is kept as chart_running.png."""

from desk import check, holds_for, wait_until
from desk.chart import (TRACE_COLOURS, count_colour, differs, ink, keep, mark_column, picture_when,
                        start_and_see_it_move, start_demo_with_calibration, stop_and_stand_still)
from desk.ours import click_range_jumper, exit_by_menu

CHANNEL_0, CHANNEL_2 = TRACE_COLOURS[0], TRACE_COLOURS[2]


def highlight_band(popup):
    """The rows of the list's highlighted line, read at the list's right, where no text
    reaches: (top, end) in the list's inside, which starts 10 pixels into the popup."""
    column = popup[10:150, 230]
    rows = [y for y, rgb in enumerate(column) if tuple(int(v) for v in rgb) != (255, 255, 255)]
    return (rows[0], rows[-1] + 1) if rows else None


def test_chart(desk, demo, driver):
    screen = desk.start(1280, 1024)
    app, main, calib = start_demo_with_calibration(desk, demo, driver, cards=1, dead=3)

    def keep_plot(name):
        plot = calib.plot()
        keep(desk, name, plot)
        return plot

    # The traces appear, and scroll on while the run is on.
    start_and_see_it_move(desk, calib, calib.plot, "plot", "the chart")

    # The "0 to 10 V" jumper, third of J4, moved during the run: a dashed black line (no trace
    # is black) where the range changed, the new range on white beside it, and the line
    # scrolls on with the passes.
    click_range_jumper(screen, 2)
    marked = picture_when(calib.plot, lambda now: mark_column(now) is not None, 10,
                          "the range changed during the run to be marked on the chart")
    keep(desk, "mark_1.png", marked)
    marked_at = mark_column(marked)
    # The label, left of the line at the newest edge: dark ink in the plot's top text row.
    label = int(ink(marked[1:15, max(marked_at - 90, 0):marked_at], 0.4).sum())
    check(label >= 20, f"no range stands beside the mark at column {marked_at}: {label} dark pixels "
                       "(picture: mark_1.png)")

    def moved_on():
        now = mark_column(calib.plot())
        return now is not None and now <= marked_at - 5

    wait_until(moved_on, 10, lambda: f"the mark at column {marked_at} to move on with the passes: it is at "
                                     f"{mark_column(keep_plot('mark.png'))} (picture: mark.png)")
    # A picture of the whole popup during the run.
    desk.shot("chart_running.png", calib.window)

    frozen = stop_and_stand_still(desk, screen, calib, calib.plot, "frozen_1.png", "the chart")

    # The ±5 V jumper, second of J4: the value axis is relabelled.
    axis_10 = calib.axis()
    keep(desk, "axis_10.png", axis_10)
    click_range_jumper(screen, 1)
    wait_until(lambda: differs(axis_10, calib.axis()), 10, "the value axis to be relabelled after the ±5 V jumper")

    # Choosing a channel, seen on the legend's strokes.
    def legend_is(want):
        wait_until(lambda: calib.legend()[0] == want, 10,
                   lambda: f'the legend to show "{want}": it shows "{calib.legend()[0]}"')

    marks, strokes = calib.legend()
    check(marks == "01234567", f'the legend does not show eight channels in full colour: "{marks}"')

    def legend_click(channel):
        screen.click(*calib.legend_point(strokes[channel]))

    # A click on channel 2's legend entry: its trace keeps its colour, channel 0's (on top until
    # now) fades; a second click brings the others back.
    check(count_colour(keep_plot("traces.png"), CHANNEL_0) > 0, "channel 0's trace is not on the plot "
                                                                  "(picture: traces.png)")
    legend_click(2)
    legend_is("..2.....")
    wait_until(lambda: (lambda plot: count_colour(plot, CHANNEL_0) == 0 and count_colour(plot, CHANNEL_2) > 0)(
        keep_plot("traces.png")), 10, "channel 2 chosen, the plot to show its trace alone in full colour "
                                      "(picture: traces.png)")
    legend_click(2)
    legend_is("01234567")
    wait_until(lambda: count_colour(keep_plot("traces.png"), CHANNEL_0) > 0, 10,
               "the other traces to come back (picture: traces.png)")

    # The arrow keys on the chart, which a click on its plot gives the keyboard: Up from no
    # choice to the last channel, Down past it to none and on to the first; Esc undoes.
    screen.click(*calib.in_plot())
    holds_for(lambda: calib.legend()[0] == "01234567", 1, "no channel chosen after a click on the plot")
    for key, want in (("Up", ".......7"), ("Down", "01234567"), ("Down", "0......."), ("Escape", "01234567")):
        screen.key(key)
        legend_is(want)
    holds_for(calib.shown, 1, "the popup open after Esc on the chart with a channel chosen")

    # A click on a line of the list, at (8,8) in the client area: the first line, then the
    # sixth, its place found from the first line's highlight.
    list_x, list_y = calib.at(8, 8)
    screen.click(list_x + 60, list_y + 5)
    legend_is("0.......")
    popup = picture_when(lambda: screen.window_pixels(calib.window),
                         lambda now: (lambda band: band is not None and band[1] - band[0] >= 8)(highlight_band(now)),
                         10, "the chosen line to be highlighted in the list")
    keep(desk, "list.png", popup)
    top, end = highlight_band(popup)
    line = end - top
    screen.click(list_x + 60, calib.y + 10 + top + 5 * line + line // 2)
    legend_is(".....5..")
    legend_click(5)
    legend_is("01234567")

    # During a run, Enter on the chosen line of the list chooses its channel, as a click does:
    # it presses no Done, which would close the popup and, with it, stop the run.
    calib.press()
    running = picture_when(calib.plot, lambda now: differs(frozen, now), 10, "Start to set the chart moving again")
    screen.click(list_x + 60, list_y + 5)
    legend_is("0.......")
    screen.key("Return")
    holds_for(calib.shown, 1, "the popup open after Enter on a line of its list during a run")
    legend_is("0.......")
    wait_until(lambda: differs(running, calib.plot()), 10, "the run to go on after Enter on a line of the list")

    exit_by_menu(screen, app, main)
