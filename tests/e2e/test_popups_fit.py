"""The main program's popups on a laptop's screen (1366 x 768) with text at 150 % (Qt's font
DPI 144, and its scale factor 1.5), in real windows under Xvfb and openbox: each popup, opened
from the Options menu, stands whole on the screen, frame and all, has no scroll bars of its
own, and leaves its ring in sight, although the place below the board where it is asked for
lies off the screen.

The board is found on the screen by its green; the rings' boxes are the layout's, in the
photograph's pixels, scaled with it. A window's own scroll bars would show their arrows (dark
ink) where a popup has none, and hide the end of its row of buttons."""

import numpy

from desk import check, test_environment, wait_until
from desk.ours import ADC, DAC, SETUP, choose_from_menu, hide_help, popup_buttons_whole
from desk.sight import INK_CONTRAST, crop, ratios

# The highlights' boxes on the photograph (left, top, width, height), and the letters of their
# entries in the Options menu.
BOXES = {ADC: ((224, 16, 73, 161), "a"), DAC: ((139, 95, 65, 97), "d")}
PHOTO_WIDTH = 300
LOOKS = {"dpi144": {"QT_FONT_DPI": "144"}, "scale150": {"QT_SCALE_FACTOR": "1.5"}}


def board_place(pixels):
    """(x, y, width, height) of the photograph's green in a picture."""
    rgb = pixels.astype(int)
    green = (rgb[..., 1] > rgb[..., 0] + 30) & (rgb[..., 1] > rgb[..., 2] + 10)
    rows, columns = numpy.flatnonzero(green.any(axis=1)), numpy.flatnonzero(green.any(axis=0))
    check(rows.size and columns.size, "no photograph on the screen")
    return int(columns[0]), int(rows[0]), int(columns[-1] - columns[0] + 1), int(rows[-1] - rows[0] + 1)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def has_ink(pixels):
    return pixels.size and bool((ratios(pixels)[0] >= INK_CONTRAST).any())


def test_popups_fit(desk, settings):
    screen = desk.start(1366, 768)
    # Each popup's frame against its ring, kept beside the screenshots.
    places = [f"{'popup':20} {'text':9} {'frame x, y, width, height':28} ring x, y, width, height"]
    for name, look in LOOKS.items():
        env = test_environment(extra=look)
        app = desk.run([settings], env=env, name=f"settings-{name}")
        main = screen.window(SETUP, 60)
        hide_help(screen)
        screen.settled(seconds=30)
        desk.shot(f"{name}-main.png")
        # In the client area: the title bars' icons are green too.
        mx, my, _, _ = screen.geometry(main)
        bx, by, bw, bh = board_place(screen.window_pixels(main))
        bx, by = bx + mx, by + my
        ratio = bw / PHOTO_WIDTH
        for popup_name, ((left, top, width, height), letter) in BOXES.items():
            ring = (bx + round(left * ratio), by + round(top * ratio), round(width * ratio), round(height * ratio))
            screen.activate(main)
            choose_from_menu(screen, app, "o", letter)
            popup = screen.window(popup_name, 30)
            screen.settled(popup, seconds=30)
            shot = f"{name}-{popup_name.split()[0].lower()}.png"
            desk.shot(shot)
            gx, gy, gw, gh = wait_until(lambda: screen.geometry(popup), 10, f'"{popup_name}" to stand')
            fl, fr, ft, fb = screen.frame_extents(popup)
            outer = (gx - fl, gy - ft, gw + fl + fr, gh + ft + fb)
            said = f'"{popup_name}" ({name}; screenshot {desk.path(shot)})'
            check(outer[0] >= 0 and outer[1] >= 0 and outer[0] + outer[2] <= screen.width
                  and outer[1] + outer[3] <= screen.height,
                  f"{said} reaches past the screen: its frame is {outer[2]}x{outer[3]} at {outer[0]},{outer[1]}")
            places.append(f"{popup_name:20} {name:9} {str(outer):28} {ring}")
            with open(desk.path("places.txt"), "w") as out:
                out.write("\n".join(places) + "\n")
            check(not overlap(outer, ring), f"{said} covers its ring: the popup {outer}, the ring {ring}")
            # A scroll bar of the window's own would hide the end of its row of buttons, and a
            # horizontal one would show its arrow below them, where the status line is blank.
            wrong = popup_buttons_whole(screen, popup, ratio)
            check(wrong is None, f"{said} has scroll bars of its own: {wrong}")
            inside = screen.window_pixels(popup)
            corner = round(14 * ratio)
            check(not has_ink(crop(inside, 0, gh - corner, corner, corner)),
                  f"{said} has a horizontal scroll bar of its own: ink at the left of its status line")
        app.kill()
