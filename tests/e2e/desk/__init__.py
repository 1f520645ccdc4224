"""The desk library: everything an end-to-end test needs to use the real program in real
windows, on a private desktop.

    desk = Desk(shots)                  one per test (the pytest fixture `desk`)
    screen = desk.start(1280, 1024)     an X session with a window manager; its Screen
    app = desk.run([program], env=...)  a program under test, ended with the test

Every wait is wait_until; every failure carries the screenshot and the programs' output."""

import os
import re

from .program import Program, test_environment
from .screen import Screen
from .session import Session
from .wait import Failure, attach, check, fail, holds_for, poll, wait_until

__all__ = ["Desk", "Failure", "Program", "Screen", "check", "fail", "holds_for", "poll", "test_environment",
           "wait_until"]

# What a sanitizer prints when it finds a fault; a program that printed one failed, whatever
# the test saw on the screen.
SANITIZER_REPORT = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error: ")


class Desk:
    def __init__(self, shots, name="test"):
        self.shots = shots
        self.name = name
        os.makedirs(shots, exist_ok=True)
        self.session = None
        self.screen = None
        self.programs = []
        self._detach = attach(self._describe)

    def start(self, width=1280, height=1024, window_manager="openbox", bus=False):
        """A new X session (the last one, and its programs, end first)."""
        self.end_session()
        self.session = Session(width, height, window_manager)
        if bus:
            self.session.start_session_bus()
        self.screen = Screen()
        return self.screen

    def run(self, argv, env=None, name=None, cwd=None):
        name = name or os.path.basename(argv[0])
        log = os.path.join(self.shots, f"{self.name}-{name}-{len(self.programs)}.log")
        program = Program(list(argv), log, env if env is not None else test_environment(), cwd)
        self.programs.append(program)
        return program

    def path(self, name):
        return os.path.join(self.shots, name)

    def shot(self, name, window=None):
        """A screenshot kept in the test's folder; returns its pixels."""
        return self.screen.shot(self.path(name), window)

    def _describe(self):
        lines = []
        if self.screen is not None:
            path = self.path(f"failed-{self.name}.png")
            try:
                self.screen.shot(path)
                lines.append(f"screenshot of the failure: {path}")
            except Exception as error:
                lines.append(f"(no screenshot: {error!r})")
        for program in self.programs:
            tail = program.output().strip().splitlines()[-30:]
            if tail:
                lines.append(f"--- output of {' '.join(program.argv)} (whole in {program.log}):")
                lines.extend(tail)
        return lines

    def sanitizer_reports(self):
        return [p for p in self.programs if SANITIZER_REPORT.search(p.output())]

    def end_session(self):
        for program in self.programs:
            program.kill()
        if self.screen is not None:
            self.screen.close()
            self.screen = None
        if self.session is not None:
            self.session.close()
            self.session = None

    def close(self):
        try:
            reported = self.sanitizer_reports()
            check(not reported, "a sanitizer reported a fault in " + ", ".join(" ".join(p.argv) for p in reported))
        finally:
            self._detach()
            self.end_session()
