#!/usr/bin/env python3
"""Draws the program's icon: a card with a glowing blue ring around its connector.

Usage: python3 tools/make-icon.py packaging/icons

Writes hicolor/NxN/apps/org.ordan.Kestrel16ASettings.png for the usual sizes and
hicolor/scalable/apps/org.ordan.Kestrel16ASettings.svg under the given folder. The
picture is one list of shapes in a 256-unit square, written out as SVG and painted
with Pillow; below 32 pixels a plainer list is used, since pins and fingers a pixel
wide only blur into the board. Nothing is random, so the same Pillow gives the same files.
"""

import os
import sys

from PIL import Image, ImageDraw

ICON_ID = "org.ordan.Kestrel16ASettings"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
UNITS = 256

BOARD = (46, 125, 50)
BOARD_EDGE = (27, 82, 32)
COPPER = (224, 178, 64)
CHIP = (38, 40, 44)
PIN = (196, 200, 206)
SOCKET = (58, 60, 66)
HOLE = (150, 154, 160)
JUMPER = (236, 196, 40)
RING = (52, 152, 240)


# Each shape is a tuple: ("rect", x0, y0, x1, y1, radius, colour, opacity),
# ("ring", cx, cy, rx, ry, width, colour, opacity).

def rect(x0, y0, x1, y1, colour, radius=0, opacity=1.0):
    return ("rect", x0, y0, x1, y1, radius, colour, opacity)


def ring(cx, cy, rx, ry, width, colour, opacity=1.0):
    return ("ring", cx, cy, rx, ry, width, colour, opacity)


def shapes(detailed):
    out = []
    # A soft shadow under the board, then the board with its edge tab.
    out.append(rect(20, 42, 244, 204, (0, 0, 0), 16, 0.18))
    out.append(rect(44, 188, 160, 228, (0, 0, 0), 6, 0.18))
    out.append(rect(14, 34, 238, 196, BOARD_EDGE, 16))
    out.append(rect(40, 180, 154, 222, BOARD_EDGE, 6))
    out.append(rect(20, 40, 232, 190, BOARD, 12))
    out.append(rect(46, 186, 148, 216, BOARD, 4))

    if detailed:
        for i in range(8):
            x = 52 + i * 12
            out.append(rect(x, 194, x + 8, 216, COPPER, 2))
        # Traces from the chip to the connector and to the jumper.
        for y in (84, 100, 116):
            out.append(rect(122, y, 166, y + 4, COPPER, 0, 0.8))
        out.append(rect(88, 132, 92, 156, COPPER, 0, 0.8))
        # The chip with its pins on two sides.
        for i in range(6):
            y = 70 + i * 11
            out.append(rect(46, y, 58, y + 6, PIN, 1))
            out.append(rect(122, y, 134, y + 6, PIN, 1))
        out.append(rect(56, 62, 124, 136, CHIP, 6))
        # A two-pin jumper with its cap on.
        out.append(rect(70, 152, 112, 178, JUMPER, 5))
        out.append(rect(80, 160, 86, 170, (90, 70, 10), 1))
        out.append(rect(96, 160, 102, 170, (90, 70, 10), 1))
        # The connector: a socket with two rows of holes.
        out.append(rect(170, 54, 214, 174, SOCKET, 6))
        for i in range(8):
            y = 64 + i * 13
            out.append(rect(180, y, 188, y + 8, HOLE, 2))
            out.append(rect(196, y, 204, y + 8, HOLE, 2))
        glow = (18, 0.10), (12, 0.18), (7, 0.30)
        line = 8
    else:
        out.append(rect(52, 196, 144, 214, COPPER, 2))
        out.append(rect(50, 64, 128, 140, CHIP, 6))
        out.append(rect(166, 52, 218, 176, SOCKET, 6))
        out.append(rect(182, 66, 202, 162, HOLE, 4))
        glow = (14, 0.25),
        line = 16

    # The ring of a highlight around the connector, its glow first.
    for extra, opacity in glow:
        out.append(ring(192, 114, 40, 82, line + 2 * extra, RING, opacity))
    out.append(ring(192, 114, 40, 82, line, RING))
    return out


# ----- SVG ----------------------------------------------------------------------------

def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg_shape(shape):
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1, radius, colour, opacity = shape
        text = '<rect x="%g" y="%g" width="%g" height="%g"' % (x0, y0, x1 - x0, y1 - y0)
        if radius:
            text += ' rx="%g"' % radius
        text += ' fill="%s"' % hex_colour(colour)
    else:
        _, cx, cy, rx, ry, width, colour, opacity = shape
        text = '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="none" stroke="%s" stroke-width="%g"' % (
            cx, cy, rx, ry, hex_colour(colour), width)
    if opacity < 1.0:
        text += ' opacity="%g"' % opacity
    return text + "/>"


def write_svg(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (UNITS, UNITS, UNITS, UNITS),
             "  <title>Kestrel-16A Settings</title>"]
    lines += ["  " + svg_shape(s) for s in shapes(detailed=True)]
    lines.append("</svg>")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# ----- PNG ----------------------------------------------------------------------------

def paint_shape(canvas, shape, scale):
    """Composites one shape onto an RGBA canvas, with its opacity, at scale pixels per unit."""
    layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    kind = shape[0]
    colour, opacity = shape[6], shape[7]
    fill = colour + (round(255 * opacity),)
    if kind == "rect":
        _, x0, y0, x1, y1, radius = shape[:6]
        box = [x0 * scale, y0 * scale, x1 * scale - 1, y1 * scale - 1]
        if radius:
            draw.rounded_rectangle(box, radius=radius * scale, fill=fill)
        else:
            draw.rectangle(box, fill=fill)
    else:
        # A stroke of the given width centred on the ellipse, as SVG draws it: the outer
        # ellipse filled, the inner one cut out.
        _, cx, cy, rx, ry, width = shape[:6]
        half = width / 2
        mask = Image.new("L", canvas.size, 0)
        mdraw = ImageDraw.Draw(mask)
        mdraw.ellipse([(cx - rx - half) * scale, (cy - ry - half) * scale,
                       (cx + rx + half) * scale, (cy + ry + half) * scale], fill=255)
        if rx > half and ry > half:
            mdraw.ellipse([(cx - rx + half) * scale, (cy - ry + half) * scale,
                           (cx + rx - half) * scale, (cy + ry - half) * scale], fill=0)
        solid = Image.new("RGBA", canvas.size, fill)
        layer.paste(solid, (0, 0), mask)
    canvas.alpha_composite(layer)


def render_png(size):
    supersample = 8 if size <= 64 else 4
    pixels = size * supersample
    canvas = Image.new("RGBA", (pixels, pixels), (0, 0, 0, 0))
    for shape in shapes(detailed=size >= 32):
        paint_shape(canvas, shape, pixels / UNITS)
    return canvas.reduce(supersample)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-icon.py OUTPUT_FOLDER")
    root = os.path.join(sys.argv[1], "hicolor")
    for size in SIZES:
        folder = os.path.join(root, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        render_png(size).save(os.path.join(folder, ICON_ID + ".png"), "PNG", optimize=True)
    folder = os.path.join(root, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, ICON_ID + ".svg"))


if __name__ == "__main__":
    main()
