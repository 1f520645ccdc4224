"""Pixels read as an eye reads them: how far text stands out from its surface, where a
rectangle holds ink, the grey levels of a picture, and what a picture holds within its
background. Every function takes rows of (red, green, blue), as Screen.pixels gives them, and
knows nothing of windows."""

import numpy

# What stands out from its surface by 2:1 or more is ink; body text needs 4.5:1 to be read
# with low vision.
INK_CONTRAST = 2.0


def luminance(rgb):
    """The relative luminance (0 black, 1 white) of each sRGB colour of an array whose last
    axis is (red, green, blue): what contrast ratios, (lighter + 0.05) / (darker + 0.05), are
    taken of."""
    c = numpy.asarray(rgb, numpy.float64) / 255.0
    c = numpy.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def surface(pixels):
    """The surface of a rectangle: its most common colour."""
    colours, counts = numpy.unique(pixels.reshape(-1, 3), axis=0, return_counts=True)
    return colours[counts.argmax()]


def ratios(pixels):
    """The contrast ratio of every pixel against the rectangle's surface, and the surface's
    luminance."""
    lum = luminance(pixels)
    back = float(luminance(surface(pixels)))
    return (numpy.maximum(lum, back) + 0.05) / (numpy.minimum(lum, back) + 0.05), back


def contrast(pixels):
    """(ratio, luminance): the contrast of the pixel that stands out most from the
    rectangle's surface, which is text where the rectangle holds some, and the surface's
    luminance. None for an empty rectangle, which holds no text to read."""
    if pixels.size == 0:
        return None
    r, back = ratios(pixels)
    return float(r.max()), back


def ink_columns(pixels):
    """(first, last, width): the first and last columns of the rectangle that hold ink, from its
    left edge, and its width; None when it holds none."""
    if pixels.size == 0:
        return None
    r, _ = ratios(pixels)
    columns = numpy.flatnonzero((r >= INK_CONTRAST).any(axis=0))
    return (int(columns[0]), int(columns[-1]), pixels.shape[1]) if columns.size else None


def grey(pixels):
    """The grey level of each pixel, 0 to 65535: the luma of the encoded values (without
    undoing their gamma), rounded, which is what a desktop's image tools make of a colour
    picture turned grey."""
    p = pixels.astype(numpy.float64) * 257
    return numpy.rint(p[..., 0] * 0.212656 + p[..., 1] * 0.715158 + p[..., 2] * 0.072186)


def at_most(pixels, fraction):
    """How many pixels are no lighter than fraction of white (grey levels, as grey())."""
    return int((grey(pixels) <= fraction * 65535).sum())


def _like(pixels, colour, fuzz):
    distance = numpy.sqrt(((pixels.astype(numpy.float64) - colour.astype(numpy.float64)) ** 2).sum(axis=2))
    return distance <= fuzz * 255


def content(pixels, fuzz):
    """(x, y, width, height) of what a picture holds within its background: the colour of its
    corners (the top left one for the left and top edges, the top right one for the right edge,
    the bottom left one for the bottom edge), give or take fuzz (a fraction of the distance from
    black to white in each channel). None when it is all background."""
    if pixels.size == 0:
        return None
    h, w = pixels.shape[:2]
    off_left_top = ~_like(pixels, pixels[0, 0], fuzz)
    off_right = ~_like(pixels, pixels[0, w - 1], fuzz)
    off_bottom = ~_like(pixels, pixels[h - 1, 0], fuzz)
    if not off_left_top.any():
        return None
    columns = numpy.flatnonzero(off_left_top.any(axis=0))
    rows = numpy.flatnonzero(off_left_top.any(axis=1))
    x, y = int(columns[0]), int(rows[0])
    right_columns = numpy.flatnonzero(off_right.any(axis=0))
    bottom_rows = numpy.flatnonzero(off_bottom.any(axis=1))
    right = int(right_columns[-1]) if right_columns.size else x
    bottom = int(bottom_rows[-1]) if bottom_rows.size else y
    return x, y, max(right - x + 1, 1), max(bottom - y + 1, 1)


def crop(pixels, x, y, width, height):
    """What a picture shows in a rectangle, cut at the picture's edges."""
    return pixels[max(y, 0):max(y + height, 0), max(x, 0):max(x + width, 0)]
