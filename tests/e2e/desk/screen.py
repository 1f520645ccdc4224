"""One connection to the X server for everything a test asks of the screen: windows by name
or by process, their geometry, the active window, the work area, pixels (into numpy) and
screenshots; and everything it does: pointer, buttons, keys and drags through XTEST, and
activation as a pager asks for it.

Pixels are what the screen shows: a window's picture is the part of the screen it covers, with
whatever stands above it."""

import contextlib
import time

import numpy
from PIL import Image
from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event, request

from .wait import fail, poll, wait_until


class Screen:
    def __init__(self, name=None):
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self.width = self.d.screen().width_in_pixels
        self.height = self.d.screen().height_in_pixels
        self._atoms = {}
        # A window that goes while it is asked about is an answer (none), not an error.
        self.d.set_error_handler(lambda *args: None)

    def close(self):
        self.d.close()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.d.intern_atom(name)
        return self._atoms[name]

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return prop.value if prop else None

    # ---- Windows ----

    def _clients(self):
        """The top-level windows that programs made: as the window manager lists them, in the
        order they were mapped (one question, where a walk of the window tree asks several for
        every window); without a window manager, the children of the root in the tree's order."""
        listed = self._property(self.root, "_NET_CLIENT_LIST")
        if listed is not None:
            return [self.d.create_resource_object("window", int(w)) for w in listed]
        found = []

        def walk(window, depth):
            try:
                children = window.query_tree().children
            except error.XError:
                return
            for child in children:
                if self._property(child, "WM_STATE") is not None:
                    found.append(child)
                elif depth < 3:
                    walk(child, depth + 1)

        walk(self.root, 0)
        return found

    def shown(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except (error.XError, AttributeError):
            return False

    def _viewable(self, windows):
        """Those of windows that are shown, asked all at once: one wait for every answer, where
        a question at a time waits once for each."""
        asked = [request.GetWindowAttributes(display=self.d.display, defer=True, window=w) for w in windows]
        viewable = []
        for window, attributes in zip(windows, asked):
            try:
                attributes.reply()
            except error.XError:
                continue  # gone since
            if attributes.map_state == X.IsViewable:
                viewable.append(window)
        return viewable

    def _properties(self, windows, name, kind=X.AnyPropertyType):
        """A property of each of windows (None where it has none), asked all at once."""
        atom = self.atom(name)
        asked = [request.GetProperty(display=self.d.display, defer=True, delete=False, window=w, property=atom,
                                     type=kind, long_offset=0, long_length=1024) for w in windows]
        values = []
        for answer in asked:
            try:
                answer.reply()
            except error.XError:
                values.append(None)
                continue
            values.append(answer.value[1] if answer.property_type != X.NONE else None)
        return values

    def name(self, window):
        value = self._property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if value is None:
            value = self._property(window, "WM_NAME")
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def pid(self, window):
        value = self._property(window, "_NET_WM_PID", Xatom.CARDINAL)
        return int(value[0]) if value is not None and len(value) else None

    def windows(self, name):
        """The shown windows named exactly name."""
        return [w for w in self._viewable(self._clients()) if self.name(w) == name]

    def windows_of(self, pid):
        """The shown windows of the process pid, menus and tooltips included, in the window
        tree's order. The tree is walked a level at a time, each level's questions asked
        together."""
        found = []
        level = [((), self.root)]
        while level:
            trees = [(path, request.QueryTree(display=self.d.display, defer=True, window=w)) for path, w in level]
            children = []
            for path, tree in trees:
                try:
                    tree.reply()
                except error.XError:
                    continue  # gone since
                children.extend((path + (i,), child) for i, child in enumerate(tree.children))
            # Nothing inside a window that is not mapped can be shown: Qt keeps many such windows.
            shown = set(w.id for w in self._viewable([w for _, w in children]))
            children = [(path, w) for path, w in children if w.id in shown]
            pids = self._properties([w for _, w in children], "_NET_WM_PID", Xatom.CARDINAL)
            states = self._properties([w for _, w in children], "WM_STATE")
            level = []
            for (path, window), owner, state in zip(children, pids, states):
                if owner is not None and len(owner) and int(owner[0]) == pid:
                    found.append((path, window))
                elif state is None:
                    level.append((path, window))  # a frame of the window manager
        return [window for _, window in sorted(found, key=lambda f: f[0])]

    def window(self, name, seconds=30):
        """The first shown window named name, once there is one."""
        return wait_until(lambda: (self.windows(name) or [None])[0], seconds, f'a window named "{name}"')

    def gone(self, name, seconds=10):
        wait_until(lambda: not self.windows(name), seconds, f'no window named "{name}" to be shown')

    def geometry(self, window):
        """(x, y, width, height) of the window's inside on the screen; None once it is gone."""
        try:
            g = window.get_geometry()
            at = window.translate_coords(self.root, 0, 0)
        except (error.XError, AttributeError):
            return None
        return (-at.x, -at.y, g.width, g.height)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame that the window manager draws."""
        value = self._property(window, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value) if value is not None else (0, 0, 0, 0)

    def states(self, window):
        value = self._property(window, "_NET_WM_STATE")
        return {self.d.get_atom_name(a) for a in value} if value is not None else set()

    def types(self, window):
        """What the window says it is (_NET_WM_WINDOW_TYPE): a tooltip, a menu, a dialog."""
        value = self._property(window, "_NET_WM_WINDOW_TYPE")
        return {self.d.get_atom_name(a) for a in value} if value is not None else set()

    def work_area(self):
        """(x, y, width, height) of the part of the screen that windows may take."""
        value = self._property(self.root, "_NET_WORKAREA")
        return tuple(int(v) for v in value[:4]) if value is not None else (0, 0, self.width, self.height)

    def active(self):
        value = self._property(self.root, "_NET_ACTIVE_WINDOW")
        if value is None or not len(value) or not value[0]:
            return None
        return self.d.create_resource_object("window", int(value[0]))

    def is_active(self, window):
        active = self.active()
        return active is not None and active.id == window.id

    def activate(self, window, seconds=10):
        """Asks the window manager to activate the window, as a pager does, until it is the
        active one."""

        def ask():
            data = (32, [2, X.CurrentTime, 0, 0, 0])
            message = event.ClientMessage(window=window, client_type=self.atom("_NET_ACTIVE_WINDOW"), data=data)
            self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            self.d.flush()
            return poll(lambda: self.is_active(window), 1)

        wait_until(ask, seconds, f'the window "{self.name(window)}" to be active')

    def move(self, window, x, y):
        """Moves a window's frame so that its inside stands at x, y, and waits until it does."""
        left, _, top, _ = self.frame_extents(window)
        window.configure(x=x - left, y=y - top)
        self.d.flush()
        wait_until(lambda: (self.geometry(window) or (None, None))[:2] == (x, y), 10,
                   f'the window "{self.name(window)}" to stand at {x}, {y}')

    def restore(self, window):
        """Asks the window manager to take the window out of its maximised state, as its
        title bar's button does, and waits until it has."""
        maximised = [self.atom("_NET_WM_STATE_MAXIMIZED_VERT"), self.atom("_NET_WM_STATE_MAXIMIZED_HORZ")]
        data = (32, [0, maximised[0], maximised[1], 1, 0])  # 0: remove; 1: asked by an application
        message = event.ClientMessage(window=window, client_type=self.atom("_NET_WM_STATE"), data=data)
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.flush()
        wait_until(lambda: not {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} & self.states(window),
                   10, f'the window "{self.name(window)}" to leave its maximised state')

    def resize(self, window, width, height):
        """Asks for the window's inside to be width x height, as a tool that sizes windows
        does; the window manager may give another size (the window's smallest, say)."""
        window.configure(width=width, height=height)
        self.d.flush()

    # ---- Pixels ----

    def pixels(self, x=0, y=0, width=None, height=None):
        """The screen's rectangle as an array of rows of (red, green, blue); what lies off the
        screen is black."""
        width = self.width - x if width is None else width
        height = self.height - y if height is None else height
        out = numpy.zeros((max(height, 0), max(width, 0), 3), numpy.uint8)
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + width, self.width), min(y + height, self.height)
        if x1 <= x0 or y1 <= y0:
            return out
        image = self.root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF)
        data = numpy.frombuffer(image.data, numpy.uint8).reshape(y1 - y0, x1 - x0, 4)
        out[y0 - y:y1 - y, x0 - x:x1 - x] = data[:, :, 2::-1]
        return out

    def window_pixels(self, window):
        place = self.geometry(window)
        if place is None:
            return None
        return self.pixels(*place)

    def rgb(self, x, y):
        return tuple(int(v) for v in self.pixels(x, y, 1, 1)[0, 0])

    def shot(self, path, window=None):
        """Saves the screen, or the part a window covers, as a PNG file; returns its pixels."""
        image = self.window_pixels(window) if window is not None else self.pixels()
        if image is None:
            return None
        Image.fromarray(image).save(path)
        return image

    def settled(self, window=None, seconds=10):
        """Waits until the screen (or a window) shows the same picture twice in a row, a tenth of
        a second apart, in more than one colour: the program has drawn what the last event asked
        for."""
        last = [None]

        def same():
            now = self.window_pixels(window) if window is not None else self.pixels()
            if now is None or now.size == 0:
                last[0] = None
                return False
            before, last[0] = last[0], now
            return (before is not None and before.shape == now.shape and numpy.array_equal(before, now)
                    and len(numpy.unique(now.reshape(-1, 3)[::97], axis=0)) > 1)

        wait_until(same, seconds, "the screen to stand still" if window is None else f'"{self.name(window)}" to stand still')

    # ---- Input ----

    def pointer(self):
        p = self.root.query_pointer()
        return p.root_x, p.root_y

    def point(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def point_via(self, first, second, pause=0.3):
        """The pointer to first, then on to second. The pause is part of the input: the server
        merges motions that come quicker than the program reads them, and the program must see
        the first place (its enter and leave)."""
        self.point(*first)
        time.sleep(pause)
        self.point(*second)

    def press(self, button=1):
        xtest.fake_input(self.d, X.ButtonPress, button)
        self.d.sync()

    def release(self, button=1):
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    def click(self, x=None, y=None, button=1, times=1, hold=0.03):
        """A click where the pointer stands, or at x, y. The button is held a moment, as a hand
        (or xdotool) holds it: a press and release in the same instant, with the pointer moving
        on at once, left the settings program's ring of a highlight unpinned in 5 of 8 clicks."""
        if x is not None:
            self.point(x, y)
        for _ in range(times):
            self.press(button)
            time.sleep(hold)
            self.release(button)

    def drag(self, start, end, steps=10, pause=0.02, button=1):
        """Presses at start, moves in steps to end and releases there; the pauses pace the
        motion, as a hand does."""
        self.point(*start)
        self.press(button)
        for i in range(1, steps + 1):
            self.point(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
            time.sleep(pause)
        self.release(button)

    MODIFIERS = {"ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L", "shift": "Shift_L", "super": "Super_L"}
    NAMES = {"enter": "Return", "esc": "Escape", "space": "space", "tab": "Tab", "up": "Up", "down": "Down",
             "left": "Left", "right": "Right", "home": "Home", "end": "End", "backspace": "BackSpace"}

    def _keycode(self, name):
        # A single character is its own keysym (Latin-1); longer names are X's key names.
        sym = ord(name) if len(name) == 1 else XK.string_to_keysym(self.NAMES.get(name.lower(), name))
        if not sym:
            fail(f'no key named "{name}"')
        code = self.d.keysym_to_keycode(sym)
        if not code:
            fail(f'the keyboard has no key for "{name}"')
        shifted = self.d.keycode_to_keysym(code, 0) != sym and self.d.keycode_to_keysym(code, 1) == sym
        return code, shifted

    def key(self, *combos):
        """Presses each combination in turn: "Escape", "alt+f", "ctrl+shift+Tab", "a"."""
        for combo in combos:
            parts = combo.split("+") if combo != "+" else ["plus"]
            held = [self.d.keysym_to_keycode(XK.string_to_keysym(self.MODIFIERS[p.lower()])) for p in parts[:-1]]
            code, shifted = self._keycode(parts[-1])
            if shifted:
                held.append(self.d.keysym_to_keycode(XK.string_to_keysym("Shift_L")))
            for h in held:
                xtest.fake_input(self.d, X.KeyPress, h)
            xtest.fake_input(self.d, X.KeyPress, code)
            xtest.fake_input(self.d, X.KeyRelease, code)
            for h in reversed(held):
                xtest.fake_input(self.d, X.KeyRelease, h)
            self.d.sync()

    @contextlib.contextmanager
    def held(self, *names):
        """Keys ("alt", "ctrl", "shift" or a key's name) held down for the length of a block and
        released in turn after it: Alt held through a drag of the window manager's."""
        codes = [self._keycode(self.MODIFIERS.get(name.lower(), name))[0] for name in names]
        for code in codes:
            xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        try:
            yield
        finally:
            for code in reversed(codes):
                xtest.fake_input(self.d, X.KeyRelease, code)
            self.d.sync()

    def type(self, text):
        for char in text:
            self.key({" ": "space", "\n": "Return", "\t": "Tab"}.get(char, char))
