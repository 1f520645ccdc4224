"""The one way a test waits: for a condition, never for a time. A failure says what was
awaited, and carries the screenshot and the output of the programs under test (added by the
desk that the failure happened on)."""

import time


class Failure(AssertionError):
    """A check of an end-to-end test failed; the message says what a user would see."""


# What a failure adds to its message: set by the desk for the length of a test.
_attachments = []


def attach(describe):
    """describe() gives lines to add to every failure while it is attached; returns a
    function that takes it off again."""
    _attachments.append(describe)
    return lambda: _attachments.remove(describe)


def fail(message):
    lines = [message]
    for describe in list(_attachments):
        try:
            lines.extend(describe())
        except Exception as error:  # a failure report must never fail itself
            lines.append(f"(could not attach: {error!r})")
    raise Failure("\n".join(lines))


def check(condition, message):
    if not condition:
        fail(message)


def poll(condition, seconds, pause=0.1):
    """condition() until it gives something true, at most seconds: that value, or None."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(pause)


def _said(what):
    return what() if callable(what) else what


def wait_until(condition, seconds, what):
    """condition() until it gives something true, which is returned; a failure naming what
    was awaited when it does not within seconds. Seconds are generous: a loaded machine
    runs a sanitized program several times slower. what may be a function, asked only on a
    failure, so that the message can tell what was seen last."""
    value = poll(condition, seconds)
    if not value:
        fail(f"timed out after {seconds} s waiting for {_said(what)}")
    return value


def holds_for(condition, seconds, what, pause=0.1):
    """For what must not happen, where no event says that it will not: condition() stays
    true for seconds; a failure naming what broke as soon as it does not."""
    end = time.monotonic() + seconds
    while True:
        if not condition():
            fail(f"{_said(what)} no longer holds")
        if time.monotonic() >= end:
            return
        time.sleep(pause)
