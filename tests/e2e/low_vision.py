#!/usr/bin/env python3
"""Pixels of a screenshot, read as a person with low vision needs them.

  low_vision.py contrast SHOT X Y W H
      The surface of the rectangle is its most common colour; its text is the pixel that
      stands out most from it. Prints the contrast ratio (WCAG 2) and the surface's
      luminance.
  low_vision.py ink SHOT X Y W H
      Columns of the rectangle that hold ink (pixels at a contrast of 2:1 or more with the
      surface): prints the first and the last, counted from the rectangle's left edge, and
      the rectangle's width; "none" when there is no ink.
"""
import sys

import numpy as np
from PIL import Image


def region(path, x, y, w, h):
    img = np.asarray(Image.open(path).convert("RGB"), dtype=np.float64)
    return img[y:y + h, x:x + w]


def luminance(rgb):
    c = rgb / 255.0
    c = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def surface(px):
    flat = px.reshape(-1, 3)
    colours, counts = np.unique(flat, axis=0, return_counts=True)
    return colours[counts.argmax()]


def ratios(px):
    lum = luminance(px)
    back = luminance(surface(px)[None, :])[0]
    hi, lo = np.maximum(lum, back), np.minimum(lum, back)
    return (hi + 0.05) / (lo + 0.05), back


def main():
    what, path = sys.argv[1], sys.argv[2]
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    px = region(path, x, y, w, h)
    if px.size == 0:
        print("empty")
        return 1
    r, back = ratios(px)
    if what == "contrast":
        print(f"{r.max():.2f} {back:.4f}")
    elif what == "ink":
        cols = np.nonzero((r >= 2.0).any(axis=0))[0]
        print("none" if cols.size == 0 else f"{cols[0]} {cols[-1]} {px.shape[1]}")
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
