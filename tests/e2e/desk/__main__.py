"""The desk from the command line, for scripts that want a program's picture without a
display of their own:

    python3 -m desk shot FILE WINDOW_NAME PROGRAM [ARGUMENT...]

starts a private X session of 1280 x 1024 with a window manager, runs PROGRAM, waits until a
window named WINDOW_NAME is shown and the screen stands still, and saves the screen to FILE
(PNG). Exit status 0 when it did; 1, with the reason, when not."""

import os
import sys

from . import Failure, Program
from .program import test_environment
from .screen import Screen
from .session import Session


def shot(path, window_name, argv):
    session = Session(1280, 1024)
    program = None
    try:
        screen = Screen()
        log = os.path.join(session.logs, "program.log")
        env = test_environment()
        program = Program(argv, log, env)
        try:
            screen.window(window_name, 120)
            screen.settled()
        except Failure as failure:
            raise Failure(f"{failure}\n--- output of {' '.join(argv)}:\n{program.output()}") from None
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        screen.shot(path)
        screen.close()
    finally:
        if program is not None:
            program.kill()
        session.close()


def main(arguments):
    if len(arguments) < 4 or arguments[0] != "shot":
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        shot(arguments[1], arguments[2], arguments[3:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
