#!/usr/bin/env python3
"""Draws the photograph of the Kestrel-16A card that the main window shows.

Usage: python3 tools/make-board-photo.py resources/board.jpg

The picture is painted at four times its size and reduced, so that edges are soft
as a lens makes them; lighting, shadows and sensor noise are added afterwards. The
random generator has a fixed seed, so the same libraries and fonts give the same file
again.
"""

import struct
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

W, H = 300, 186
S = 4                      # supersampling factor
SEED = 16                  # the card's model number
QUALITY = 99               # with full-resolution colour and the noise: a file of about 70 KB

# Where the program's highlights stand (left, top, width, height). They draw ellipses
# inscribed in these boxes, and the connectors must sit inside those ellipses.
ADC_DIO_BOX = (224, 16, 73, 161)
DAC_BOX = (139, 95, 65, 97)
# The demonstration's input-range highlight circles J4, the header whose three pin pairs
# choose the input range.
J4_BOX = (126, 10, 62, 44)

BOARD = (5.0, 6.0, 295.0, 181.0)
FINGER_LEN = 14.0
FONT_DIRS = ["/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", ""]

# RandomState, not the newer generators: numpy keeps its streams the same across versions.
rng = np.random.RandomState(SEED)


# ----- drawing helpers: coordinates are in photo pixels, drawn at S times ----------------

def sc(*values):
    return [v * S for v in values]


def new_mask():
    return Image.new("L", (W * S, H * S), 0)


def as_array(mask, blur=0.0):
    if blur > 0:
        mask = mask.filter(ImageFilter.GaussianBlur(blur * S))
    return np.asarray(mask, dtype=np.float32) / 255.0


def paint(img, mask, colour):
    m = mask[..., None]
    img *= 1.0 - m
    img += m * np.asarray(colour, dtype=np.float32)


def shift(mask, dx, dy):
    """Moves a float mask by whole supersampled pixels, filling with zero."""
    out = np.zeros_like(mask)
    dx, dy = int(round(dx * S)), int(round(dy * S))
    ys = slice(max(dy, 0), mask.shape[0] + min(dy, 0))
    xs = slice(max(dx, 0), mask.shape[1] + min(dx, 0))
    ys0 = slice(max(-dy, 0), mask.shape[0] + min(-dy, 0))
    xs0 = slice(max(-dx, 0), mask.shape[1] + min(-dx, 0))
    out[ys, xs] = mask[ys0, xs0]
    return out


def blur(arr, radius):
    img = Image.fromarray(np.clip(arr * 255.0, 0, 255).astype(np.uint8))
    return as_array(img, radius)


def rect_mask(x0, y0, x1, y1, radius=0.0):
    m = new_mask()
    d = ImageDraw.Draw(m)
    if radius > 0:
        d.rounded_rectangle(sc(x0, y0, x1, y1), radius=radius * S, fill=255)
    else:
        d.rectangle(sc(x0, y0, x1, y1), fill=255)
    return m


def grid():
    ys, xs = np.mgrid[0:H * S, 0:W * S].astype(np.float32)
    return xs / S, ys / S


def vertical_ramp(y0, y1, top, bottom):
    """A colour ramp from top to bottom of a band, as a full-size image of colours."""
    _, ys = grid()
    t = np.clip((ys - y0) / max(y1 - y0, 1e-3), 0, 1)[..., None]
    return np.asarray(top, np.float32) * (1 - t) + np.asarray(bottom, np.float32) * t


def load_font(name, size):
    for folder in FONT_DIRS:
        try:
            return ImageFont.truetype(folder + name, int(size * S))
        except OSError:
            continue
    return ImageFont.load_default()


# ----- the card --------------------------------------------------------------------------

def board_outline():
    x0, y0, x1, y1 = BOARD
    m = rect_mask(x0, y0, x1, y1, radius=7)
    d = ImageDraw.Draw(m)
    # Chamfers at the connector end, as on every card that slides into a socket.
    for cy, sign in ((y0, 1), (y1, -1)):
        d.polygon(sc(x0 - 1, cy - sign, x0 + 4, cy - sign, x0 - 1, cy + sign * 5), fill=0)
    # The key notch between the contacts.
    notch_y = finger_rows()[1]
    d.rectangle(sc(x0 - 1, notch_y - 2.6, x0 + 5, notch_y + 2.6), fill=0)
    d.ellipse(sc(x0 + 2.4, notch_y - 2.6, x0 + 7.6, notch_y + 2.6), fill=0)
    # Half-moon cut-outs for the retaining screws at the far end.
    for cy in mounting_holes():
        d.ellipse(sc(x1 - 5.5, cy - 5.5, x1 + 5.5, cy + 5.5), fill=0)
    return m


def mounting_holes():
    return (BOARD[1] + 19.0, BOARD[3] - 19.0)


def finger_rows():
    """Top edges of the gold contacts and the centre of the key notch between them."""
    pitch, count, before_key = 4.6, 26, 8
    start = (BOARD[1] + BOARD[3]) / 2 - (count * pitch + 6) / 2
    rows = []
    y = start
    for i in range(count):
        if i == before_key:
            notch = y + 2.2
            y += 6
        rows.append(y)
        y += pitch
    return rows, notch


def solder_mask_colour():
    """Glossy green: a little lighter towards the upper left, with a slow mottle."""
    xs, ys = grid()
    base = np.array([22, 96, 50], np.float32)
    light = 0.92 + 0.18 * (1 - xs / W) + 0.12 * (1 - ys / H)
    mottle = rng.normal(0, 1, (H // 6 + 2, W // 6 + 2)).astype(np.float32)
    mottle = np.asarray(Image.fromarray(mottle).resize((W * S, H * S), Image.BICUBIC))
    return base * (light + 0.035 * mottle)[..., None]


def draw_traces(occupied):
    """Copper under the mask: lines that show as a lighter green."""
    m = new_mask()
    d = ImageDraw.Draw(m)
    width = int(1.1 * S)
    rows, _ = finger_rows()
    x_end = BOARD[0] + FINGER_LEN + 2
    # Every contact leads inward; most bend at 45 degrees toward the main chip.
    for i, y in enumerate(rows):
        yc = y + 1.5
        run = 8 + (i % 5) * 3
        target = 60 + (i * 37) % 40
        dy = (target - yc) * 0.35
        pts = [(x_end, yc), (x_end + run, yc), (x_end + run + abs(dy), yc + dy),
               (x_end + run + abs(dy) + 10, yc + dy)]
        d.line([tuple(sc(*p)) for p in pts], fill=255, width=width, joint="curve")
        vx, vy = pts[-1]
        if i % 3 == 0:
            d.ellipse(sc(vx - 1.4, vy - 1.4, vx + 1.4, vy + 1.4), fill=255)
    # A bus from the main chip to each connector.
    for k in range(9):
        y = 50 + k * 3.2
        pts = [(104, y), (140 + k * 1.5, y), (150 + k * 1.5, y - 10), (236, y - 10)]
        d.line([tuple(sc(*p)) for p in pts], fill=255, width=width, joint="curve")
    for k in range(7):
        x, y = 68 + k * 3.2, 104 + (6 - k) * 3.2
        pts = [(x, 96), (x, y - 4), (x + 4, y), (152, y)]
        d.line([tuple(sc(*p)) for p in pts], fill=255, width=width, joint="curve")
    # Power planes' stitching vias and a few wide supply lines.
    for _ in range(70):
        x, y = rng.uniform(24, 288), rng.uniform(12, 176)
        if any(bx0 - 3 < x < bx1 + 3 and by0 - 3 < y < by1 + 3
               for bx0, by0, bx1, by1 in occupied):
            continue
        d.ellipse(sc(x - 1.3, y - 1.3, x + 1.3, y + 1.3), fill=255)
    d.line(sc(30, 172, 150, 172, 150, 178, 205, 178), fill=255, width=int(2.4 * S))
    d.line(sc(200, 14, 290, 14), fill=255, width=int(2.4 * S))
    return as_array(m, 0.3)


def chip_body(img, x0, y0, x1, y1, pins, pin_len, pitch, sides, marking=""):
    """A black package with leads, lit from the upper left."""
    leads = new_mask()
    d = ImageDraw.Draw(leads)
    half = pitch * 0.28
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    for side in sides:
        for i in range(pins):
            off = (i - (pins - 1) / 2) * pitch
            if side == "top":
                d.rectangle(sc(cx + off - half, y0 - pin_len, cx + off + half, y0), fill=255)
            elif side == "bottom":
                d.rectangle(sc(cx + off - half, y1, cx + off + half, y1 + pin_len), fill=255)
            elif side == "left":
                d.rectangle(sc(x0 - pin_len, cy + off - half, x0, cy + off + half), fill=255)
            else:
                d.rectangle(sc(x1, cy + off - half, x1 + pin_len, cy + off + half), fill=255)
    lead_mask = as_array(leads)
    body = as_array(rect_mask(x0, y0, x1, y1, radius=0.8))
    outline = np.maximum(lead_mask, body)
    shadow = blur(shift(outline, 1.6, 2.0), 1.2)
    img *= (1 - 0.45 * shadow)[..., None]
    paint(img, lead_mask, vertical_ramp(y0 - pin_len, y1 + pin_len, (200, 198, 188), (150, 150, 145)))
    xs, ys = grid()
    t = np.clip(((xs - x0) / (x1 - x0 + 1e-3) + (ys - y0) / (y1 - y0 + 1e-3)) / 2, 0, 1)
    sheen = (1 - t)[..., None] * np.array([22, 22, 24], np.float32)
    paint(img, body, np.array([26, 26, 29], np.float32) + sheen)
    # Pin-one dimple and the maker's laser marking, grey and faint.
    dot = as_array(rect_mask(x0 + 2, y0 + 2, x0 + 4.2, y0 + 4.2, radius=1.1))
    paint(img, dot * 0.8, (12, 12, 14))
    if marking:
        text = new_mask()
        size = min(5.0, (y1 - y0) / 3.2)
        ImageDraw.Draw(text).multiline_text(
            tuple(sc((x0 + x1) / 2, (y0 + y1) / 2)), marking, anchor="mm", align="center",
            font=load_font("DejaVuSans.ttf", size), fill=255, spacing=size * S * 0.3)
        paint(img, as_array(text, 0.2) * 0.45, (150, 150, 150))
    return outline


def draw_chips(img):
    outlines = []
    outlines.append(chip_body(img, 56, 38, 98, 80, 12, 3.6, 3.2, ("top", "bottom", "left", "right"),
                              "ORDAN\nKS16A\n2219"))
    outlines.append(chip_body(img, 106, 124, 136, 137, 8, 3.4, 3.4, ("top", "bottom"), "DAC8"))
    outlines.append(chip_body(img, 150, 63, 178, 73, 10, 2.6, 2.6, ("top", "bottom"), "HC245"))
    outlines.append(chip_body(img, 34, 104, 42, 110, 2, 2.0, 4.0, ("top",)))
    outlines.append(chip_body(img, 121, 160, 129, 166, 2, 2.0, 4.0, ("bottom",)))
    outlines.append(chip_body(img, 194, 72, 210, 82, 4, 2.4, 3.2, ("top", "bottom")))
    # A crystal in a metal can.
    can = as_array(rect_mask(108, 48, 130, 59, radius=2.5))
    img *= (1 - 0.4 * blur(shift(can, 1.5, 2), 1.2))[..., None]
    paint(img, can, vertical_ramp(48, 59, (226, 226, 222), (140, 142, 140)))
    paint(img, as_array(rect_mask(110, 50, 128, 52.5, radius=1.0)) * 0.6, (250, 250, 248))
    return outlines


PASSIVE_SPOTS = [
    (52, 30, "h"), (60, 30, "h"), (68, 30, "h"), (84, 30, "h"), (92, 30, "h"),
    (47, 48, "v"), (47, 58, "v"), (47, 70, "v"), (105, 66, "v"), (105, 76, "v"),
    (60, 88, "h"), (72, 88, "h"), (88, 88, "h"), (112, 72, "h"), (120, 72, "h"),
    (140, 112, "v"), (146, 112, "v"), (112, 148, "h"), (100, 110, "h"), (112, 110, "h"),
    (152, 52, "h"), (162, 52, "h"), (172, 52, "h"), (186, 30, "v"), (146, 30, "v"),
    (194, 58, "v"), (200, 58, "v"), (206, 58, "v"), (200, 94, "h"), (210, 94, "h"),
    (200, 130, "v"), (206, 150, "v"), (214, 170, "h"), (196, 166, "h"), (232, 174, "h"),
    (30, 120, "v"), (36, 126, "h"), (30, 92, "v"), (138, 150, "h"), (90, 112, "v"),
]


def draw_passives(img):
    for x, y, orient in PASSIVE_SPOTS:
        w, h = (5.2, 2.6) if orient == "h" else (2.6, 5.2)
        mask = as_array(rect_mask(x - w / 2, y - h / 2, x + w / 2, y + h / 2, radius=0.4))
        img *= (1 - 0.35 * blur(shift(mask, 0.8, 1.0), 0.7))[..., None]
        capacitor = rng.rand() < 0.6
        paint(img, mask, (170, 140, 96) if capacitor else (30, 30, 32))
        # Tinned ends.
        ends = new_mask()
        d = ImageDraw.Draw(ends)
        e = 1.2
        if orient == "h":
            d.rectangle(sc(x - w / 2, y - h / 2, x - w / 2 + e, y + h / 2), fill=255)
            d.rectangle(sc(x + w / 2 - e, y - h / 2, x + w / 2, y + h / 2), fill=255)
        else:
            d.rectangle(sc(x - w / 2, y - h / 2, x + w / 2, y - h / 2 + e), fill=255)
            d.rectangle(sc(x - w / 2, y + h / 2 - e, x + w / 2, y + h / 2), fill=255)
        paint(img, as_array(ends), (205, 205, 198))


def connector(img, box, pins_per_row, pitch, half_w):
    """A vertical two-row Pico-Clasp header, centred in its highlight box, seen from above.

    A box that reaches past the card keeps the connector on the card, against its edge."""
    bx, by, bw, bh = box
    half_h = (pins_per_row * pitch + 10) / 2
    cx = bx + bw / 2
    cy = min(by + bh / 2, BOARD[3] - 3 - half_h)
    x0, x1, y0, y1 = cx - half_w, cx + half_w, cy - half_h, cy + half_h
    body = as_array(rect_mask(x0, y0, x1, y1, radius=1.5))
    latch = as_array(rect_mask(x1 - 0.5, cy - 9, x1 + 3.2, cy + 9, radius=1.0))
    # Solder tails on both long sides and metal hold-downs at the ends.
    tails = new_mask()
    d = ImageDraw.Draw(tails)
    for i in range(pins_per_row):
        ty = y0 + 5 + (i + 0.5) * pitch
        if i % 2 == 0:
            d.rectangle(sc(x0 - 3.2, ty - 0.8, x0, ty + 0.8), fill=255)
        else:
            d.rectangle(sc(x1, ty - 0.8, x1 + 3.2, ty + 0.8), fill=255)
    for ty in (y0 - 2.5, y1 - 0.5):
        d.rectangle(sc(cx - 6, ty, cx + 6, ty + 3.0), fill=255)
    tail_mask = as_array(tails)
    # Tall part: a long, soft shadow toward the lower right.
    outline = np.maximum(body, latch)
    shadow = blur(shift(outline, 3.5, 4.5), 3.0)
    img *= (1 - 0.55 * shadow)[..., None]
    paint(img, tail_mask, vertical_ramp(y0, y1, (214, 212, 200), (170, 168, 160)))
    # The camera stands over the middle of the card, so a tall part shows the side that
    # faces the middle, below its top face.
    lean_x, lean_y = (W / 2 - cx) * 0.02, (H / 2 - cy) * 0.02
    side = np.zeros_like(outline)
    for k in range(1, 9):
        side = np.maximum(side, shift(outline, lean_x * k / 8, lean_y * k / 8))
    paint(img, side, vertical_ramp(y0, y1, (206, 204, 194), (178, 176, 168)))

    xs, ys = grid()
    # White nylon: brighter toward the light, with a slight warm tint.
    lit = 1.0 - 0.08 * (xs - x0) / (x1 - x0) - 0.06 * (ys - y0) / (y1 - y0)
    nylon = np.array([246, 245, 238], np.float32) * lit[..., None]
    paint(img, outline, nylon)
    # Rim highlight on the upper and left edges, darker edge lower right.
    rim_light = np.clip(outline - shift(outline, 0.8, 0.8), 0, 1)
    rim_dark = np.clip(outline - shift(outline, -0.8, -0.8), 0, 1)
    paint(img, rim_light * 0.8, (255, 255, 252))
    paint(img, rim_dark * 0.7, (176, 174, 166))
    # Ridge along the latch.
    paint(img, as_array(rect_mask(x1 + 0.6, cy - 7, x1 + 1.6, cy + 7)) * 0.7, (205, 203, 195))

    # The cavity that takes the plug; its walls shade its floor.
    ix0, ix1, iy0, iy1 = x0 + 3.0, x1 - 3.0, y0 + 3.0, y1 - 3.0
    cavity = as_array(rect_mask(ix0, iy0, ix1, iy1, radius=0.8))
    walls = 1 - cavity
    wall_shadow = blur(shift(walls, 1.6, 1.8), 1.4) * cavity
    floor = np.array([150, 146, 134], np.float32) * (1 - 0.5 * wall_shadow)[..., None]
    paint(img, cavity, floor)
    # Polarising keys: two notches in the left wall of the cavity.
    for ky in (cy - half_h * 0.5, cy + half_h * 0.5):
        paint(img, as_array(rect_mask(ix0 - 1.6, ky - 2.5, ix0, ky + 2.5)), (200, 198, 188))
    # Contacts: two rows of gold pins, each a small square with a dark surround.
    pins = new_mask()
    pin_tops = new_mask()
    dp = ImageDraw.Draw(pins)
    dt = ImageDraw.Draw(pin_tops)
    for col in (-1, 1):
        px = cx + col * half_w * 0.33
        for i in range(pins_per_row):
            py = y0 + 5 + (i + 0.5) * pitch
            dp.rectangle(sc(px - 1.7, py - 1.6, px + 1.7, py + 1.6), fill=255)
            dt.rectangle(sc(px - 0.9, py - 0.9, px + 0.7, py + 0.7), fill=255)
    paint(img, as_array(pins) * 0.8, (62, 58, 50))
    paint(img, as_array(pin_tops), (222, 184, 92))
    # Centre rib between the rows.
    paint(img, as_array(rect_mask(cx - 1.4, iy0 + 1.2, cx + 1.4, iy1 - 1.2, radius=0.6)),
          (236, 234, 226))
    return (x0 - 4, y0 - 3, x1 + 4, y1 + 3)


def jumper_header(img, box, pairs, pitch):
    """A pin header of two rows, one pin pair a column, centred in its highlight box: square
    gilt posts standing in a black plastic strip, seen from above."""
    bx, by, bw, bh = box
    cx, cy = bx + bw / 2, by + bh / 2
    half_w, half_h = pairs * pitch / 2, pitch
    x0, x1, y0, y1 = cx - half_w, cx + half_w, cy - half_h, cy + half_h
    # The strip: one moulding with a shallow groove between the pins.
    strip = as_array(rect_mask(x0, y0, x1, y1, radius=0.5))
    img *= (1 - 0.5 * blur(shift(strip, 1.2, 1.5), 1.0))[..., None]
    xs, ys = grid()
    t = np.clip(((xs - x0) / (x1 - x0) + (ys - y0) / (y1 - y0)) / 2, 0, 1)
    paint(img, strip, np.array([20, 20, 22], np.float32) + (1 - t)[..., None] * np.array([26, 26, 28], np.float32))
    grooves = new_mask()
    d = ImageDraw.Draw(grooves)
    for i in range(1, pairs):
        d.line(sc(x0 + i * pitch, y0 + 0.4, x0 + i * pitch, y1 - 0.4), fill=255, width=max(1, int(0.4 * S)))
    d.line(sc(x0 + 0.4, cy, x1 - 0.4, cy), fill=255, width=max(1, int(0.4 * S)))
    paint(img, as_array(grooves) * 0.8, (8, 8, 9))
    # The posts: tall, so each throws a shadow on the strip toward the lower right; their
    # tops are chamfered, bright toward the light and darker on the far side.
    posts, lit, dark = new_mask(), new_mask(), new_mask()
    dp, dl, dd = ImageDraw.Draw(posts), ImageDraw.Draw(lit), ImageDraw.Draw(dark)
    side = pitch * 0.26
    for i in range(pairs):
        px = x0 + (i + 0.5) * pitch
        for py in (cy - pitch / 2, cy + pitch / 2):
            dp.rectangle(sc(px - side, py - side, px + side, py + side), fill=255)
            dl.polygon(sc(px - side, py - side, px + side, py - side, px, py, px - side, py + side), fill=255)
            dd.polygon(sc(px + side, py - side, px + side, py + side, px - side, py + side, px, py), fill=255)
    post = as_array(posts)
    img *= (1 - 0.6 * blur(shift(post, 1.4, 1.7), 0.6) * (1 - post))[..., None]
    paint(img, post, (196, 160, 84))
    paint(img, as_array(lit) * 0.7, (246, 214, 134))
    paint(img, as_array(dark) * 0.6, (128, 98, 44))
    return (x0 - 2, y0 - 2, x1 + 3, y1 + 3)


def draw_fingers(img):
    x0 = BOARD[0]
    rows, _ = finger_rows()
    m = new_mask()
    d = ImageDraw.Draw(m)
    for y in rows:
        d.rounded_rectangle(sc(x0, y, x0 + FINGER_LEN, y + 3.0), radius=0.6 * S, fill=255)
    fingers = as_array(m)
    xs, ys = grid()
    # Gold is a mirror: a band of light across it, darker toward the edge.
    t = np.clip((xs - x0) / FINGER_LEN, 0, 1)
    glare = np.exp(-((t - 0.55) ** 2) / 0.03) * 0.35 + 0.08 * (1 - ys / H)
    gold = np.array([196, 152, 62], np.float32) * (0.92 + glare)[..., None]
    paint(img, fingers, np.minimum(gold, 255))
    return fingers


def draw_silkscreen(img):
    m = new_mask()
    d = ImageDraw.Draw(m)
    big = load_font("DejaVuSans-Bold.ttf", 11.5)
    small = load_font("DejaVuSans-Bold.ttf", 5.5)
    d.text(tuple(sc(30, 148)), "Kestrel-16A", font=big, fill=255)
    d.text(tuple(sc(30, 162)), "ORDAN  REV B", font=small, fill=255)
    for text, x, y in (("U1", 36, 80), ("U2", 102, 140), ("U3", 140, 65), ("Y1", 132, 50),
                       ("U4", 212, 76), ("J1", 229, 21), ("J2", 140, 100),
                       ("J4", 169.5, 29.5)):
        d.text(tuple(sc(x, y)), text, font=small, fill=255)
    lw = max(1, int(0.7 * S))
    d.rectangle(sc(51, 33, 103, 85), outline=255, width=lw)
    # J4's outline.
    jx, jy, jw, jh = J4_BOX
    d.rectangle(sc(jx + jw / 2 - 9.6, jy + jh / 2 - 6.4, jx + jw / 2 + 9.6, jy + jh / 2 + 6.4),
                outline=255, width=lw)
    d.line(sc(24, 24, 24, 164), fill=255, width=lw)
    # Pin-one marks of the connectors.
    d.polygon(sc(240, 24, 243, 27, 240, 30), fill=255)
    d.polygon(sc(153, 103, 156, 106, 153, 109), fill=255)
    paint(img, as_array(m, 0.25) * 0.92, (236, 238, 228))


def make_photo():
    xs, ys = grid()
    # Background: a light grey table lit from the upper left.
    bg = 251 - 9 * (xs / W) - 10 * (ys / H)
    img = np.stack([bg, bg - 1.0, bg - 3.0], axis=-1).astype(np.float32)

    board = as_array(board_outline())
    shadow = blur(shift(board, 2.5, 3.5), 4.5)
    img *= (1 - 0.38 * shadow)[..., None]

    # Bare laminate where the mask stops at the contacts; green mask everywhere else.
    laminate = np.array([150, 146, 92], np.float32)
    mask_region = as_array(rect_mask(BOARD[0] + FINGER_LEN + 1.5, 0, W, H))
    surface = solder_mask_colour()
    surface = surface * mask_region[..., None] + laminate * (1 - mask_region[..., None])
    paint(img, board, surface)

    occupied = [(50, 30, 106, 86), (100, 118, 142, 142), (148, 24, 184, 44),
                (224, 16, 297, 177), (139, 95, 204, 186)]
    traces = draw_traces(occupied) * board * mask_region
    paint(img, traces * 0.55, surface * np.array([1.55, 1.38, 0.95], np.float32))

    draw_fingers(img)
    for cy in mounting_holes():
        ring = new_mask()
        d = ImageDraw.Draw(ring)
        d.ellipse(sc(BOARD[2] - 8.5, cy - 8.5, BOARD[2] + 8.5, cy + 8.5), fill=255)
        d.ellipse(sc(BOARD[2] - 5.5, cy - 5.5, BOARD[2] + 5.5, cy + 5.5), fill=0)
        paint(img, as_array(ring) * board, (204, 164, 78))

    draw_silkscreen(img)
    draw_passives(img)
    draw_chips(img)
    connector(img, ADC_DIO_BOX, 20, 5.9, 14.0)
    connector(img, DAC_BOX, 15, 4.3, 12.5)
    jumper_header(img, J4_BOX, 3, 5.6)

    # Board edge: a thin bright bevel toward the light, a dark one away from it.
    edge_light = np.clip(board - shift(board, 0.7, 0.7), 0, 1)
    edge_dark = np.clip(board - shift(board, -0.7, -0.7), 0, 1)
    paint(img, edge_light * 0.6, (150, 190, 130))
    paint(img, edge_dark * 0.7, (12, 44, 24))

    # Glare on the glossy mask, a broad soft patch.
    u, v = (xs - 90) * 0.8 + (ys - 50) * 0.6, -(xs - 90) * 0.6 + (ys - 50) * 0.8
    glare = np.exp(-((u / 85) ** 2 + (v / 30) ** 2)) * board
    img += (glare * 34)[..., None]
    # Dust on the card.
    specks = new_mask()
    d = ImageDraw.Draw(specks)
    for _ in range(9):
        x, y, r = rng.uniform(25, 290), rng.uniform(10, 178), rng.uniform(0.25, 0.6)
        d.ellipse(sc(x - r, y - r, x + r, y + r), fill=255)
    paint(img, as_array(specks, 0.15) * board * 0.6, (190, 196, 186))

    # Reduce to the photo's size: box-averaging the supersampled pixels is the lens.
    small = img.reshape(H, S, W, S, 3).mean(axis=(1, 3))
    photo = Image.fromarray(np.clip(small, 0, 255).astype(np.uint8))
    photo = photo.filter(ImageFilter.GaussianBlur(0.45))
    arr = np.asarray(photo, np.float32)

    # Vignette and sensor noise, mostly in brightness with a little colour.
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    r2 = ((xx - W / 2) / (W / 2)) ** 2 + ((yy - H / 2) / (H / 2)) ** 2
    arr *= (1 - 0.045 * r2)[..., None]
    luma = rng.normal(0, 3.0, (H, W, 1)).astype(np.float32)
    chroma = rng.normal(0, 1.2, (H, W, 3)).astype(np.float32)
    arr += luma + chroma
    return Image.fromarray(np.clip(arr + 0.5, 0, 255).astype(np.uint8), "RGB")


def srgb_profile():
    from PIL import ImageCms
    profile = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    # The profile's header carries its creation time; a fixed one keeps the file the same
    # from run to run. The profile ID stays zero ("not computed"), so nothing else changes.
    profile[24:36] = struct.pack(">6H", 2024, 1, 1, 0, 0, 0)
    return bytes(profile)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-board-photo.py OUTPUT.jpg")
    photo = make_photo()
    photo.save(sys.argv[1], "JPEG", quality=QUALITY, progressive=True, subsampling=0,
               icc_profile=srgb_profile())


if __name__ == "__main__":
    main()
