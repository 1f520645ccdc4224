"""The window's identity as the desktop reads it: its X class, and the icon it bears
(_NET_WM_ICON, as the window manager and the taskbar read it) against the files of an icon
theme."""

import os

import numpy
from PIL import Image
from Xlib import X

from .wait import check


def class_of(window):
    found = window.get_wm_class()
    return found[1] if found else None


def pictures(screen, window):
    """The pictures of the window's icon (_NET_WM_ICON, as the window manager and the taskbar
    read it): (width, height, ARGB values) each."""
    prop = window.get_full_property(screen.atom("_NET_WM_ICON"), X.AnyPropertyType)
    values = [int(v) for v in prop.value] if prop is not None else []
    found = []
    while len(values) >= 2:
        w, h = values[0], values[1]
        found.append((w, h, numpy.array(values[2:2 + w * h], numpy.uint32)))
        values = values[2 + w * h:]
    return found


def same(shown, expected):
    """Per pixel: the same, but for what storing it with its colour multiplied by its opacity
    loses (as the program's toolkit does on the way): less than one step of the stored value.
    A fully transparent pixel has no colour."""
    alpha = shown >> 24
    result = alpha == expected >> 24
    for shift in (0, 8, 16):
        step = numpy.abs(((shown >> shift) & 255).astype(int) - ((expected >> shift) & 255).astype(int))
        result &= step * alpha.astype(int) < 256
    return result


# Sizes at which Qt's icon loader draws the theme's icon from another of the theme's files
# (the scalable one, or a neighbouring size) rather than taking the file of that size as it is:
# their pictures are the icon, a little blurred, not the file pixel for pixel. Each must still
# be that picture: within this mean difference, in steps of each of red, green, blue and
# opacity, of the file of its size; the picture shifted by two pixels is 15 to 45 steps off.
DRAWN_FROM_ANOTHER_FILE = {(22, 22), (128, 128)}
MEAN_STEPS = 16


def icon_differences(screen, window, theme, name, drawn=DRAWN_FROM_ANOTHER_FILE):
    """What differs between the window's icon and the theme's files: None when every picture
    equals, pixel for pixel, the PNG file of its size (or is close to it, for the sizes drawn
    from another file); and the sizes compared."""
    found = pictures(screen, window)
    if not found:
        return "it bears no icon", []
    for w, h, shown in found:
        png = f"{theme}/{w}x{h}/apps/{name}.png"
        if not os.path.exists(png):
            return f"its {w}x{h} icon has no file {png}", []
        image = Image.open(png).convert("RGBA")
        if image.size != (w, h) or len(shown) != w * h:
            return f"{png} is not {w}x{h}", []
        rgba = numpy.asarray(image, numpy.uint32).reshape(-1, 4)
        if (w, h) in drawn:
            bears = numpy.stack([(shown >> 16) & 255, (shown >> 8) & 255, shown & 255, shown >> 24], axis=1)
            steps = numpy.abs(bears.astype(int) - rgba.astype(int)).mean(axis=0)
            if (steps > MEAN_STEPS).any():
                return (f"its {w}x{h} icon is not the picture of {png}: it differs by {steps.round(1).tolist()} "
                        f"steps of red, green, blue and opacity on average, more than {MEAN_STEPS}"), []
            continue
        expected = (rgba[:, 3] << 24) | (rgba[:, 0] << 16) | (rgba[:, 1] << 8) | rgba[:, 2]
        differing = int((~same(shown, expected)).sum())
        if differing:
            return f"its {w}x{h} icon differs from {png} in {differing} pixels", []
    return None, [f"{w}x{h}" for w, h, _ in found]


def check_window(screen, window, name, wm_class, theme, icon, drawn=DRAWN_FROM_ANOTHER_FILE):
    """The window bears this class and the installed icon; returns the sizes of its icon."""
    bears = class_of(window)
    check(bears == wm_class, f'the window "{name}" has the class "{bears}", not "{wm_class}"')
    differs, sizes = icon_differences(screen, window, theme, icon, drawn)
    check(differs is None, f'the window "{name}": {differs}')
    return sizes
