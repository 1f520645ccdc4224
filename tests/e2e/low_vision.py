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
  low_vision.py serve
      Answers such questions one a line from standard input, their words apart by tabs,
      one line of answer each (an answer that is no number says what went wrong): one
      start of Python and numpy for all the questions of a test, which took longer than
      the questions themselves.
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


def answer(args):
    """The answer to one question (a list of words) and the exit status it calls for."""
    if len(args) != 6 or args[0] not in ("contrast", "ink"):
        return "usage: contrast|ink SHOT X Y W H", 2
    what, path = args[0], args[1]
    x, y, w, h = (int(v) for v in args[2:6])
    px = region(path, x, y, w, h)
    if px.size == 0:
        return "empty", 1
    r, back = ratios(px)
    if what == "contrast":
        return f"{r.max():.2f} {back:.4f}", 0
    cols = np.nonzero((r >= 2.0).any(axis=0))[0]
    return ("none" if cols.size == 0 else f"{cols[0]} {cols[-1]} {px.shape[1]}"), 0


def serve():
    for line in sys.stdin:
        try:
            text, _ = answer(line.rstrip("\n").split("\t"))
        except Exception as e:  # a broken screenshot is an answer, not the end of the test
            text = f"error: {e}"
        print(text, flush=True)
    return 0


def main():
    if sys.argv[1:] == ["serve"]:
        return serve()
    text, status = answer(sys.argv[1:])
    print(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
