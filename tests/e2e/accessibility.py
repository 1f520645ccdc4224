#!/usr/bin/python3
"""The program as a screen reader sees it: the AT-SPI tree that Qt's accessibility bridge
serves over the accessibility bus, read with the AT-SPI client library.

    accessibility.py main PID    the settings program
    accessibility.py demo PID    the demonstration

Walks the tree and checks roles, names, descriptions and states of the header line, the
photograph, the highlights, the radio panels, the jumpers, the popups and the dialogs;
presses a highlight through its action and sees its popup open and the highlight checked;
in the demonstration toggles a jumper through its action and sees the radio group follow,
and starts a calibration run to hear the chart of readings tell each channel's reading.
Every change must also be announced (object:state-changed events). Ends the program by
its "Exit" menu entry. Prints what failed and exits 1 on the first failure.
"""

import re
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- Events ----

EVENTS = []


def on_event(event):
    try:
        name = event.source.name
    except Exception:  # the source went away meanwhile
        name = None
    EVENTS.append((str(event.type), name, event.detail1))


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=60):
    """Polls probe() until it gives something true; the tree changes under us, so an
    object that vanishes while we look only means: not yet."""
    end = time.monotonic() + timeout
    error = None
    while True:
        pump()
        try:
            value = probe()
        except Exception as e:
            value, error = None, e
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"timed out waiting for {what}" + (f" (last error: {error})" if error else ""))
        time.sleep(0.05)


def announced(kind, name, detail):
    return any(e == (kind, name, detail) for e in EVENTS)


def last_focus():
    focus = [name for kind, name, _ in EVENTS if kind == "focus:"]
    return focus[-1] if focus else None


def wait_announced(kind, name, detail):
    wait_for(f'the announcement {kind} {detail} of "{name}" (seen: {EVENTS[-12:]})',
             lambda: announced(kind, name, detail), timeout=20)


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


def states(acc):
    return acc.getState()


def showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def checked(acc):
    return states(acc).contains(pyatspi.STATE_CHECKED)


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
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
    found = []
    for a in descendants(root):
        if "Text" in a.get_interfaces():
            found.append(text_of(a))
    return found


def application(pid):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    app = wait_for(f"the program (process {pid}) on the accessibility bus", probe)
    # Read every answer afresh rather than from the client's cache: what is checked here
    # is the program's answer, and the announcements are checked apart.
    app.set_cache_mask(Atspi.Cache.NONE)
    return app


def fresh(acc):
    acc.clear_cache()
    return acc


def window(app, role, name, visible=True):
    def probe():
        fresh(app)
        for w in find_all(app, role, name):
            if showing(w) == visible:
                return w
        return None
    return wait_for(f'a {"showing" if visible else "hidden"} {role} named "{name}"', probe)


# ---- What the two programs show ----

CARD = "Kestrel-16A data-acquisition card"


def check_board(frame, highlights):
    """highlights: (name, description, (left, top, width, height) on the photograph)."""
    board = one(frame, "image", CARD)
    check(showing(board), "the photograph is not showing")
    bx, by, bw, bh = extents(board)
    check((bw, bh) == (300, 186), f"the photograph is {bw} x {bh}, not 300 x 186")
    children = [board.getChildAtIndex(i) for i in range(board.childCount)]
    check([c.name for c in children] == [h[0] for h in highlights],
          f"the photograph holds {[c.name for c in children]}, not the highlights {[h[0] for h in highlights]}")
    for h, (name, description, place) in zip(children, highlights):
        check(h.getRoleName() == "push button", f'the highlight "{name}" is a {h.getRoleName()}, not a push button')
        check(h.description == description, f'the highlight "{name}" is described as "{h.description}"')
        check(showing(h) and not checked(h), f'the highlight "{name}" should show, unpinned')
        check(actions(h) == ["Press"], f'the highlight "{name}" offers {actions(h)}, not Press')
        x, y, w, h_ = extents(h)
        check((x - bx, y - by, w, h_) == place,
              f'the highlight "{name}" stands at {(x - bx, y - by, w, h_)} on the photograph, not at {place}')
    return board, {c.name: c for c in children}


def check_dialogs(app):
    help_dialog = window(app, "dialog", "Instructions for Settings Utility")
    one(help_dialog, "label", "How to use this program")
    help_text = " ".join(texts_below(help_dialog))
    for words in ("Kestrel-16A", "Yellow circles provide information on configuring jumpers and switches.",
                  "Blue circles are informational only."):
        check(words in help_text, f'the help text does not read "{words}"')
    one(help_dialog, "push button", "Start")
    tech = window(app, "dialog", "Technical Support", visible=False)
    tech_text = " ".join(texts_below(tech))
    for words in ("www.ordan.example", "(800) 555-0142"):
        check(words in tech_text, f'the technical-support text does not read "{words}"')
    one(tech, "push button", "Close")


def press_highlight(app, highlights, name):
    """Presses a highlight through its action: its popup opens, and the highlight is
    checked (pinned), both announced."""
    do_action(highlights[name], "Press")
    popup = window(app, "dialog", name)
    wait_announced("object:state-changed:showing", name, 1)
    wait_for(f'the highlight "{name}" checked while its popup is pinned', lambda: checked(fresh(highlights[name])))
    wait_announced("object:state-changed:checked", name, 1)
    for button in ("Previous", "Next", "Done"):
        one(popup, "push button", button)
    return popup


def exit_program(app):
    exit_entry = one(fresh(app), "menu item", "Exit")
    do_action(exit_entry, "Press")


def check_main(app):
    frame = window(app, "frame", "Setup")
    header = wait_for("the header line", lambda: find_all(fresh(frame), "label", "Kestrel-16A Series Settings Program"))[0]
    check(showing(header), "the header line is not showing")
    board, highlights = check_board(frame, [
        ("ADC DIO Connector", "ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector", (224, 16, 73, 161)),
        ("DAC Connector", "DAC signals are on this 30-pin Molex Pico-Clasp connector", (139, 95, 65, 97)),
    ])
    panels = [p for p in find_all(frame, "panel") if not showing(p)]
    check(len(panels) == 2, f"expected the two radio panels, hidden, on the main window; found {len(panels)}")
    check_dialogs(app)

    popup = press_highlight(app, highlights, "DAC Connector")
    check("DAC signals are on this 30-pin Molex Pico-Clasp connector" in texts_below(popup),
          "the popup's text box does not read its text")
    check(len(find_all(popup, "panel")) == 1, "the popup does not hold its radio panel")
    # Done closes the popup: the highlight is no longer checked.
    do_action(one(popup, "push button", "Done"), "Press")
    window(app, "dialog", "DAC Connector", visible=False)
    wait_for("the highlight unchecked once its popup closed", lambda: not checked(fresh(highlights["DAC Connector"])))
    wait_announced("object:state-changed:checked", "DAC Connector", 0)
    exit_program(app)


RANGES = ["±10 V", "±5 V", "0 to 10 V"]


def jumper_states(panel):
    fresh(panel)
    return [checked(one(panel, "check box", n)) for n in RANGES]


def check_demo(app):
    frame = window(app, "frame", "Setup Demonstration")
    board, highlights = check_board(frame, [
        ("Input Range", "Close one jumper of J4 to choose the input range of the A/D converter.", (126, 10, 62, 44)),
        ("A/D Calibration", "The first card's eight A/D channels, read every 100 ms while the run is on.",
         (44, 20, 70, 70)),
        ("ADC DIO Connector", "ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector", (224, 16, 73, 161)),
    ])
    window(app, "dialog", "Kestrel-16A Cards installed")
    check_dialogs(app)

    popup = press_highlight(app, highlights, "Input Range")
    panel = wait_for("the popup's radio panel", lambda: find_all(fresh(popup), "panel"))[0]
    jumpers = {n: one(panel, "check box", n) for n in RANGES}
    labels = [l.name for l in find_all(panel, "label")]
    check(labels == RANGES, f"the radio panel's labels read {labels}")
    for name, jumper in jumpers.items():
        check(showing(jumper), f'the jumper "{name}" is not showing in the popup')
        check(actions(jumper) == ["Toggle"], f'the jumper "{name}" offers {actions(jumper)}, not Toggle')
    check(jumper_states(panel) == [True, False, False], f"the jumpers start as {jumper_states(panel)}")
    # The popup gave its radio panel the keyboard: the mark stands on the closed jumper,
    # and that is the last word about the focus.
    wait_for('the keyboard mark on "±10 V"',
             lambda: states(fresh(jumpers["±10 V"])).contains(pyatspi.STATE_FOCUSED))
    wait_for(f'the focus announced on "±10 V" last (seen: {EVENTS[-8:]})', lambda: last_focus() == "±10 V")

    do_action(jumpers["±5 V"], "Toggle")
    wait_for("the radio group to follow the toggle", lambda: jumper_states(panel) == [False, True, False])
    wait_announced("object:state-changed:checked", "±5 V", 1)
    wait_announced("object:state-changed:checked", "±10 V", 0)
    wait_for('the keyboard mark to follow the toggle', lambda: last_focus() == "±5 V")
    wait_for("the popup to tell the new range",
             lambda: "Input range: -5 V to +5 V." in texts_below(fresh(popup)))
    # Toggling the closed jumper of a radio group changes nothing.
    do_action(jumpers["±5 V"], "Toggle")
    do_action(jumpers["0 to 10 V"], "Toggle")
    wait_for("the radio group to follow the second toggle", lambda: jumper_states(panel) == [False, False, True])
    check_chart(app, highlights)
    exit_program(app)


def description_changes():
    return sum(1 for kind, name, _ in EVENTS
               if kind == "object:property-change:accessible-description" and name == "Channel readings")


def check_chart(app, highlights):
    """The calibration popup's chart: named, read out with each channel's latest reading
    once a run is on, and its changes told at most about once a second."""
    popup = press_highlight(app, highlights, "A/D Calibration")
    chart = wait_for("the chart of readings", lambda: find_all(fresh(popup), "chart", "Channel readings"))[0]
    check(showing(chart), "the chart is not showing in the popup")
    check(chart.description.startswith("Channel 0 no reading;"), f"before a run the chart says {chart.description!r}")
    do_action(one(popup, "push button", "Start"), "Press")
    reading = re.compile(r"Channel 0 [+-][0-9]+\.[0-9]{4} V; Channel 1 ")
    wait_for("the chart to tell the readings", lambda: reading.match(fresh(chart).description))
    check(fresh(chart).description.count("Channel ") == 8, f"the chart says {chart.description!r}")
    before = description_changes()
    start = time.monotonic()
    end = start + 3
    while time.monotonic() < end:
        pump()
        time.sleep(0.05)
    told = description_changes() - before
    check(1 <= told <= 4, f"the chart's description changed {told} times in 3 seconds of a run")
    do_action(one(fresh(popup), "push button", "Stop"), "Press")


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:checked",
                                           "object:state-changed:showing", "focus:",
                                           "object:property-change:accessible-description")
    try:
        app = application(pid)
        {"main": check_main, "demo": check_demo}[mode](app)
    except Failure as f:
        print(f"FAIL: {f}", file=sys.stderr)
        return 1
    print(f"PASS: {mode}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
