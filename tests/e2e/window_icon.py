"""Compares the icon that an X window bears (_NET_WM_ICON, as the window manager and the
taskbar read it) with the icon files of a theme folder: every picture in the property must
equal, pixel for pixel, the PNG file of its size.
    window_icon.py WINDOW_ID THEME_FOLDER ICON_NAME
Prints the sizes it compared; exits 1 when the window has no icon or a picture differs."""
import subprocess
import sys

from PIL import Image


def pictures(window):
    out = subprocess.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"],
                         capture_output=True, text=True, check=True).stdout
    if "=" not in out:
        return []
    values = [int(v) for v in out.split("=", 1)[1].replace("\n", " ").split(",") if v.strip()]
    found = []
    while len(values) >= 2:
        w, h = values[0], values[1]
        found.append((w, h, values[2:2 + w * h]))
        values = values[2 + w * h:]
    return found


def argb(png, w, h):
    image = Image.open(png).convert("RGBA")
    if image.size != (w, h):
        return None
    return [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in image.getdata()]


def same(p, e):
    """The same pixel, but for what storing it with its colour multiplied by its opacity
    loses (as the program's toolkit does on the way): less than one step of the stored
    value. A fully transparent pixel has no colour."""
    alpha = p >> 24
    if alpha != e >> 24:
        return False
    return all(abs(((p >> s) & 255) - ((e >> s) & 255)) * alpha < 256 for s in (0, 8, 16))


def main(window, theme, name):
    found = pictures(window)
    if not found:
        print(f"window {window} bears no icon")
        return 1
    for w, h, pixels in found:
        png = f"{theme}/{w}x{h}/apps/{name}.png"
        try:
            expected = argb(png, w, h)
        except FileNotFoundError:
            print(f"the window's {w}x{h} icon has no file {png}")
            return 1
        if expected is None:
            print(f"{png} is not {w}x{h}")
            return 1
        differing = sum(1 for p, e in zip(pixels, expected) if not same(p, e))
        if differing:
            print(f"the window's {w}x{h} icon differs from {png} in {differing} pixels")
            return 1
    print("the window's icon equals the theme's files at " + ", ".join(f"{w}x{h}" for w, h, _ in found))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
