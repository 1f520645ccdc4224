"""The programs as a screen reader sees them: accessibility switched on as a screen reader
switches it on, and the AT-SPI tree that Qt's bridge serves on the accessibility bus, read
with pyatspi: names, roles, states, actions, extents, texts, and the announcements (events)
of what changes.

    address = switch_on(desk.session)      after desk.start(..., bus=True), before the programs
    with ScreenReader("focus:") as reader:
        app = reader.application(program.pid)
        frame = reader.window(app, "frame", "Setup")

pyatspi is loaded on first use, never on import: it joins the session bus named in
DBUS_SESSION_BUS_ADDRESS when it starts, and stays on it for the life of the process. So the
test's private bus must be up first, and one process serves the buses of one test."""

import os

from .session import PATIENCE
from .wait import check, wait_until

# The session bus that pyatspi joined in this process, once it is loaded.
_joined = None


def _pyatspi():
    global _joined
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    check(address, "no private session bus to read the programs on: desk.start(..., bus=True) first")
    check(_joined in (None, address), f"pyatspi joined the session bus {_joined} of an earlier test of this "
                                      f"process, and cannot leave it for {address}: run this test in a process "
                                      f"of its own")
    # Imported here, not above: it joins the bus named now, so this must be the test's own.
    import pyatspi
    _joined = address
    return pyatspi


def _connect(address):
    # A connection of our own, not GIO's shared one: that would stay on the first test's bus.
    from gi.repository import Gio
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def _call(address, destination, path, interface, method, arguments, seconds):
    """One method call on the bus at address; its answer, or the error it gave as a string."""
    from gi.repository import Gio, GLib
    try:
        bus = _connect(address)
        try:
            return bus.call_sync(destination, path, interface, method, arguments, None, Gio.DBusCallFlags.NONE,
                                 int(seconds * 1000), None)
        finally:
            bus.close_sync(None)
    except GLib.Error as error:
        return error.message


def switch_on(session):
    """Switches accessibility on as a screen reader does, through the IsEnabled property of
    org.a11y.Status on the session bus's accessibility launcher, and waits until the
    accessibility bus gives its address and its registry answers there. Returns the address.

    The session bus starts the launcher on the first question, and again on a later one when
    the launcher failed, and the accessibility bus starts the registry the same way: each try
    is a start as well as a check. A step that never answers fails naming itself, with what the
    session bus said and printed."""
    from gi.repository import GLib
    session_bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
    check(session_bus, "no private session bus to switch accessibility on: desk.start(..., bus=True) first")
    said = [""]

    def ask(method, interface, arguments):
        answer = _call(session_bus, "org.a11y.Bus", "/org/a11y/bus", interface, method, arguments, PATIENCE)
        said[0] = answer if isinstance(answer, str) else str(answer.unpack())
        return None if isinstance(answer, str) else answer.unpack()

    def failed(what):
        bus = getattr(session, "bus", None)
        # The last lines: each try that failed started the launcher anew and added its lines.
        printed = "\n".join(bus.output().splitlines()[-30:]) if bus is not None else "(no session bus of the desk)"
        return (f"{what} (the session bus says: {said[0]})\n--- output of the session bus (its end):\n{printed}\n"
                f"--- end")

    enabled = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))
    wait_until(lambda: ask("Set", "org.freedesktop.DBus.Properties", enabled) is not None, PATIENCE,
               lambda: failed("the accessibility bus to be switched on"))
    address = wait_until(lambda: (ask("GetAddress", "org.a11y.Bus", None) or [""])[0], PATIENCE,
                         lambda: failed("the accessibility bus to give its address"))

    def registry_answers():
        count = GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount"))
        answer = _call(address, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                       "org.freedesktop.DBus.Properties", "Get", count, 20)
        said[0] = answer if isinstance(answer, str) else str(answer.unpack())
        return not isinstance(answer, str)

    wait_until(registry_answers, PATIENCE,
               lambda: failed(f"the accessibility registry to answer on the accessibility bus {address}"))
    return address


# ---- The tree ----

def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))


def find_all(root, role=None, name=None):
    return [a for a in descendants(root)
            if (role is None or a.getRoleName() == role) and (name is None or a.name == name)]


def one(root, role, name):
    found = find_all(root, role, name)
    check(len(found) == 1, f'expected one {role} named "{name}", found {len(found)}')
    return found[0]


def has_state(acc, state):
    """state: pyatspi's name for it without STATE_, as "showing" or "focused"."""
    pyatspi = _pyatspi()
    return acc.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))


def showing(acc):
    return has_state(acc, "showing")


def checked(acc):
    return has_state(acc, "checked")


def extents(acc):
    """(x, y, width, height) on the screen."""
    e = acc.queryComponent().getExtents(_pyatspi().DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def actions(acc):
    try:
        a = acc.queryAction()
    except NotImplementedError:
        return []
    return [a.getName(i) for i in range(a.nActions)]


def do_action(acc, name):
    a = acc.queryAction()
    names = [a.getName(i) for i in range(a.nActions)]
    check(name in names, f'"{acc.name}" offers no action {name} (it offers {names})')
    a.doAction(names.index(name))


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def texts_below(root):
    """Every text that a text interface below root serves."""
    return [text_of(a) for a in descendants(root) if "Text" in a.get_interfaces()]


def fresh(acc):
    """The object, its next answers read afresh from the program."""
    acc.clear_cache()
    return acc


# ---- The screen reader ----

class ScreenReader:
    """Asks the programs on the accessibility bus, and hears the events of the kinds it was
    made with ("focus:", "object:state-changed:checked", ...): what a screen reader would
    announce. A context manager: it stops listening at the end."""

    def __init__(self, *kinds):
        self.pyatspi = _pyatspi()
        from gi.repository import GLib
        self.context = GLib.MainContext.default()
        self.events = []
        self.kinds = kinds
        if kinds:
            self.pyatspi.Registry.registerEventListener(self._heard, *kinds)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.kinds:
            self.pyatspi.Registry.deregisterEventListener(self._heard, *self.kinds)
            self.kinds = ()

    def _heard(self, event):
        try:
            name = event.source.name
        except Exception:  # the source went away meanwhile
            name = None
        self.events.append((str(event.type), name, event.detail1))

    def pump(self):
        """Takes in the events and answers that have come."""
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, probe, seconds, what):
        """wait_until for a question to the programs: the events that came meanwhile are taken
        in first, and an object that vanishes while it is asked about, as the tree changes
        under us, only means: not yet. A failure tells the last such error; what may be a
        function, as for wait_until."""
        error = [None]

        def condition():
            self.pump()
            try:
                return probe()
            except Exception as e:
                error[0] = e
                return None

        def described():
            try:
                said = what() if callable(what) else what
            except Exception as e:  # what was seen last may be gone by now
                said = f"(what it was waiting for could not be told: {e!r})"
            return said + (f" (last error: {error[0]})" if error[0] is not None else "")

        return wait_until(condition, seconds, described)

    def application(self, pid, seconds=60):
        """The program of process pid, once it is on the accessibility bus. Every answer is
        read afresh rather than from the client's cache: what is checked is the program's
        answer, and the announcements are checked apart."""

        def probe():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        app = self.wait(probe, seconds, f"the program (process {pid}) on the accessibility bus")
        from gi.repository import Atspi
        app.set_cache_mask(Atspi.Cache.NONE)
        return app

    def window(self, app, role, name, visible=True, seconds=60):
        """The program's window (frame, dialog) of that role and name, showing or hidden."""

        def probe():
            fresh(app)
            return next((w for w in find_all(app, role, name) if showing(w) == visible), None)

        return self.wait(probe, seconds, f'a {"showing" if visible else "hidden"} {role} named "{name}"')

    def announced(self, kind, name, detail):
        return (kind, name, detail) in self.events

    def wait_announced(self, kind, name, detail, seconds=20):
        self.wait(lambda: self.announced(kind, name, detail), seconds,
                  lambda: f'the announcement {kind} {detail} of "{name}" (heard last: {self.events[-12:]})')

    def last_focus(self):
        """The name of what the last focus event named."""
        focus = [name for kind, name, _ in self.events if kind == "focus:"]
        return focus[-1] if focus else None

    def count(self, kind, name):
        return sum(1 for k, n, _ in self.events if k == kind and n == name)
