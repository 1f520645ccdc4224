"""The demonstration's calibration popup in real windows under Xvfb and openbox, made larger
by a drag of the window manager's (Alt and the right button): the chart grows with it, to the
right and downward, and the text box keeps its height at the bottom."""

from desk import check, wait_until
from desk.chart import start_demo_with_calibration
from desk.ours import exit_by_menu

# The chart at (260,8) 432x181 in the popup's client area, white inside; the panel around it
# grey; the text box, white, 48 pixels high from 99 above the bottom.
CHART_RIGHT, CHART_BOTTOM = 260 + 432, 8 + 181
WHITE = (255, 255, 255)


def colour(picture, x, y):
    return tuple(int(v) for v in picture[y, x])


def test_chart_resize(desk, demo, driver):
    screen = desk.start(1280, 1024)
    app, main, calib = start_demo_with_calibration(desk, demo, driver, cards=1)
    w0, h0 = calib.width, calib.height
    before = desk.shot("before.png", calib.window)
    check(colour(before, CHART_RIGHT - 4, CHART_BOTTOM - 4) == WHITE, "the chart is not where it was laid out")
    check(colour(before, CHART_RIGHT + 3, CHART_BOTTOM - 4) != WHITE, "the chart reaches beyond where it was laid out")

    # Alt and the right button dragged from the top right of the window: openbox makes it
    # larger to the right and upward (the popup opens near the bottom of the screen).
    x, y = calib.x, calib.y
    with screen.held("alt"):
        screen.drag((x + 600, y + 40), (x + 750, y - 300), steps=12, pause=0.05, button=3)

    def size():
        return tuple(screen.geometry(calib.window)[2:])

    wait_until(lambda: size()[0] > w0 + 80 and size()[1] > h0 + 150, 10,
               lambda: "the drag to make the popup wider than {} and taller than {}: it is {} x {}".format(
                   w0 + 80, h0 + 150, *size()))
    screen.settled(calib.window)
    calib.measure()
    w1, h1 = calib.width, calib.height
    after = desk.shot("after.png", calib.window)
    dw, dh = w1 - w0, h1 - h0
    check(colour(after, CHART_RIGHT + dw - 4, CHART_BOTTOM + dh - 4) == WHITE,
          f"the chart does not grow with the popup by {dw} x {dh} (screenshots: before.png, after.png)")
    check(colour(after, CHART_RIGHT + dw + 3, CHART_BOTTOM + dh - 4) != WHITE,
          "the chart grows past the popup's right edge (screenshot: after.png)")
    check(colour(after, 20, h1 - 75) == WHITE, "the text box is not at the bottom (screenshot: after.png)")
    check(colour(after, 20, h1 - 110) != WHITE,
          "the text box grows taller instead of the chart (screenshot: after.png)")

    exit_by_menu(screen, app, main)
