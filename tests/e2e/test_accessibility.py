"""The settings program and the demonstration as a screen reader sees them, on a private
session bus with its own accessibility bus, in real windows under Xvfb and openbox.

Accessibility is switched on the way a screen reader does it (org.a11y.Status IsEnabled),
before the programs start. The test walks each program's tree and checks roles, names,
descriptions and states of the header line, the photograph, the highlights, the radio panels,
the jumpers, the popups and the dialogs; presses a highlight through its action and sees its
popup open and the highlight checked; in the demonstration toggles a jumper through its action
and sees the radio group follow, and starts a calibration run to hear the chart of readings
tell each channel's reading. Every change must also be announced. Each program is ended by its
Exit entry, and must leave with exit status 0.

One test, both programs: pyatspi stays on the session bus it first joined, so a process serves
one private bus."""

import re

import pytest

from desk import check, holds_for, test_environment
from desk.accessibility import (ScreenReader, actions, checked, do_action, extents, find_all, fresh, has_state, one,
                                showing, switch_on, texts_below)
from desk.ours import DEMO, HELP, SETUP, TECH, park_pointer

CARD = "Kestrel-16A data-acquisition card"
# pyatspi asks its own library by names that the library has since deprecated: nothing of ours.
pytestmark = pytest.mark.filterwarnings(r"ignore:.*is deprecated:DeprecationWarning:pyatspi\..*")

HEARD = ("object:state-changed:checked", "object:state-changed:showing", "focus:",
         "object:property-change:accessible-description")


def run_program(desk, screen, argv, name, driver=None):
    """A program with accessibility left to the screen reader's switch, once its window shows."""
    env = test_environment(driver=driver)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    app = desk.run(argv, env=env)
    screen.window(name, 60)
    # Off the photograph, where the pointer would open a highlight's popup.
    park_pointer(screen)
    return app


def test_screen_reader(desk, settings, demo, driver):
    screen = desk.start(1280, 1024, bus=True)
    switch_on(desk.session)

    app = run_program(desk, screen, [settings], SETUP)
    with ScreenReader(*HEARD) as reader:
        check_main(reader, reader.application(app.pid))
    app.ends(60, what="the main program after its Exit entry")

    app = run_program(desk, screen, [demo], DEMO, driver=driver)
    with ScreenReader(*HEARD) as reader:
        check_demo(reader, reader.application(app.pid))
    app.ends(60, what="the demo program after its Exit entry")


# ---- What the two programs show ----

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


def check_dialogs(reader, app):
    help_dialog = reader.window(app, "dialog", HELP)
    one(help_dialog, "label", "How to use this program")
    help_text = " ".join(texts_below(help_dialog))
    for words in ("Kestrel-16A", "Yellow circles provide information on configuring jumpers and switches.",
                  "Blue circles are informational only."):
        check(words in help_text, f'the help text does not read "{words}"')
    one(help_dialog, "push button", "Start")
    tech = reader.window(app, "dialog", TECH, visible=False)
    tech_text = " ".join(texts_below(tech))
    for words in ("www.ordan.example", "(800) 555-0142"):
        check(words in tech_text, f'the technical-support text does not read "{words}"')
    one(tech, "push button", "Close")


def press_highlight(reader, app, highlights, name):
    """Presses a highlight through its action: its popup opens, and the highlight is checked
    (pinned), both announced."""
    do_action(highlights[name], "Press")
    popup = reader.window(app, "dialog", name)
    reader.wait_announced("object:state-changed:showing", name, 1)
    reader.wait(lambda: checked(fresh(highlights[name])), 60,
                f'the highlight "{name}" checked while its popup is pinned')
    reader.wait_announced("object:state-changed:checked", name, 1)
    for button in ("Previous", "Next", "Done"):
        one(popup, "push button", button)
    return popup


def exit_program(app):
    do_action(one(fresh(app), "menu item", "Exit"), "Press")


def check_main(reader, app):
    frame = reader.window(app, "frame", SETUP)
    header = reader.wait(lambda: find_all(fresh(frame), "label", "Kestrel-16A Series Settings Program"), 60,
                         "the header line")[0]
    check(showing(header), "the header line is not showing")
    board, highlights = check_board(frame, [
        ("ADC DIO Connector", "ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector", (224, 16, 73, 161)),
        ("DAC Connector", "DAC signals are on this 30-pin Molex Pico-Clasp connector", (139, 95, 65, 97)),
    ])
    panels = [p for p in find_all(frame, "panel") if not showing(p)]
    check(len(panels) == 2, f"expected the two radio panels, hidden, on the main window; found {len(panels)}")
    check_dialogs(reader, app)

    popup = press_highlight(reader, app, highlights, "DAC Connector")
    check("DAC signals are on this 30-pin Molex Pico-Clasp connector" in texts_below(popup),
          "the popup's text box does not read its text")
    check(len(find_all(popup, "panel")) == 1, "the popup does not hold its radio panel")
    # Done closes the popup: the highlight is no longer checked.
    do_action(one(popup, "push button", "Done"), "Press")
    reader.window(app, "dialog", "DAC Connector", visible=False)
    reader.wait(lambda: not checked(fresh(highlights["DAC Connector"])), 60,
                "the highlight unchecked once its popup closed")
    reader.wait_announced("object:state-changed:checked", "DAC Connector", 0)
    exit_program(app)


RANGES = ["±10 V", "±5 V", "0 to 10 V"]


def jumper_states(panel):
    fresh(panel)
    return [checked(one(panel, "check box", n)) for n in RANGES]


def check_demo(reader, app):
    frame = reader.window(app, "frame", DEMO)
    board, highlights = check_board(frame, [
        ("Input Range", "Close one jumper of J4 to choose the input range of the A/D converter.", (126, 10, 62, 44)),
        ("A/D Calibration", "The first card's eight A/D channels, read every 100 ms while the run is on.",
         (44, 20, 70, 70)),
        ("ADC DIO Connector", "ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector", (224, 16, 73, 161)),
    ])
    reader.window(app, "dialog", "Kestrel-16A Cards installed")
    check_dialogs(reader, app)

    popup = press_highlight(reader, app, highlights, "Input Range")
    panel = reader.wait(lambda: find_all(fresh(popup), "panel"), 60, "the popup's radio panel")[0]
    jumpers = {n: one(panel, "check box", n) for n in RANGES}
    labels = [label.name for label in find_all(panel, "label")]
    check(labels == RANGES, f"the radio panel's labels read {labels}")
    for name, jumper in jumpers.items():
        check(showing(jumper), f'the jumper "{name}" is not showing in the popup')
        check(actions(jumper) == ["Toggle"], f'the jumper "{name}" offers {actions(jumper)}, not Toggle')
    check(jumper_states(panel) == [True, False, False], f"the jumpers start as {jumper_states(panel)}")
    # The popup gave its radio panel the keyboard: the mark stands on the closed jumper, and
    # that is the last word about the focus.
    reader.wait(lambda: has_state(fresh(jumpers["±10 V"]), "focused"), 60, 'the keyboard mark on "±10 V"')
    reader.wait(lambda: reader.last_focus() == "±10 V", 60,
                lambda: f'the focus announced on "±10 V" last (heard last: {reader.events[-8:]})')

    do_action(jumpers["±5 V"], "Toggle")
    reader.wait(lambda: jumper_states(panel) == [False, True, False], 60, "the radio group to follow the toggle")
    reader.wait_announced("object:state-changed:checked", "±5 V", 1)
    reader.wait_announced("object:state-changed:checked", "±10 V", 0)
    reader.wait(lambda: reader.last_focus() == "±5 V", 60, "the keyboard mark to follow the toggle")
    reader.wait(lambda: "Input range: -5 V to +5 V." in texts_below(fresh(popup)), 60,
                "the popup to tell the new range")
    # Toggling the closed jumper of a radio group changes nothing.
    do_action(jumpers["±5 V"], "Toggle")
    do_action(jumpers["0 to 10 V"], "Toggle")
    reader.wait(lambda: jumper_states(panel) == [False, False, True], 60,
                "the radio group to follow the second toggle")
    check_chart(reader, app, highlights)
    exit_program(app)


def check_chart(reader, app, highlights):
    """The calibration popup's chart: named, read out with each channel's latest reading once
    a run is on, and its changes told at most about once a second."""
    popup = press_highlight(reader, app, highlights, "A/D Calibration")
    chart = reader.wait(lambda: find_all(fresh(popup), "chart", "Channel readings"), 60, "the chart of readings")[0]
    check(showing(chart), "the chart is not showing in the popup")
    check(chart.description.startswith("Channel 0 no reading;"), f"before a run the chart says {chart.description!r}")
    do_action(one(popup, "push button", "Start"), "Press")
    reading = re.compile(r"Channel 0 [+-][0-9]+\.[0-9]{4} V; Channel 1 ")
    reader.wait(lambda: reading.match(fresh(chart).description), 60, "the chart to tell the readings")
    check(fresh(chart).description.count("Channel ") == 8, f"the chart says {chart.description!r}")

    told_kind = "object:property-change:accessible-description"
    before = reader.count(told_kind, "Channel readings")

    def told():
        reader.pump()
        return reader.count(told_kind, "Channel readings") - before

    holds_for(lambda: told() <= 4, 3,
              lambda: f"the chart's description changing at most 4 times in 3 seconds of a run ({told()} so far)")
    changes = told()
    check(changes >= 1, f"the chart's description changed {changes} times in 3 seconds of a run")
    do_action(one(fresh(popup), "push button", "Stop"), "Press")
