"""Both programs on the command line with no display at all, as built and as installed
(cmake --install into a folder of our own; the demonstration through its launcher): --help and
--version on standard output with status 0; a mistake in one line with status 2, whatever the
bytes or the length of the argument; a display that is not there in two lines with status 1
and no abort; --list-cards with the stand-in driver at 0, 1 and 3 cards (status 0 or 3),
without a driver library, with one that lacks an entry point and with one the loader refuses
(status 4). The manual pages name every option and every exit status that --help gives."""

import glob
import os
import re
import shutil
import subprocess

import pytest

from desk import SANITIZER_REPORT, check, wait_until

SETTINGS, DEMO = "kestrel16a-settings", "kestrel16a-settings-demo"
# The built programs, by fixture, and the installed ones, by their place under the prefix.
PROGRAMS = {
    "settings (built)": (SETTINGS, "settings", None),
    "demonstration (built)": (DEMO, "demo", None),
    "settings (installed)": (SETTINGS, None, "bin/kestrel16a-settings"),
    # The launcher, which points the loader at the stand-in installed with it.
    "demonstration (installed)": (DEMO, None, "bin/kestrel16a-settings-demo"),
}
MISTAKES = [["--frobnicate"], ["--list-cards", "--list-cards"], ["--help=all"], ["-platform"], ["stray"],
            ["--" + "a" * 100000], [b"--\n\x1b[2J\x7f\xc3"]]
CARD_LINE = re.compile(r"^Card [0-9]+: Kestrel-16A, serial [0-9]+, bus [0-9]+ slot [0-9]+, base [0-9A-F]{4}h$", re.M)
FACT_LINE = re.compile(r"^[A-Za-z_ ]+( [0-9]+)?: ")


def given(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run the end-to-end tests through CTest, or set it by hand")
    return value


@pytest.fixture(scope="module")
def work():
    """The test's folder: a runtime folder with no compositor in it, a driver library that is
    not one, and the installed tree, laid anew each run."""
    folder = os.path.join(given("KESTREL_SHOTS"), "work")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "runtime"), mode=0o700)
    os.makedirs(os.path.join(folder, "junk"))
    with open(os.path.join(folder, "junk", "HWLINK.dll"), "w") as junk:
        junk.write("not a shared object\n")
    return folder


@pytest.fixture(scope="module")
def installed(work):
    root = os.path.join(work, "root")
    out, err, status = finish(["cmake", "--install", given("KESTREL_BUILD"), "--prefix", root], dict(os.environ),
                              work, "install", 300)
    check(status == 0, f"cmake --install: {(out + err).decode(errors='replace')}")
    return root


def finish(argv, env, folder, name="run", seconds=60):
    """Runs argv to its end, its two streams kept apart in files of folder: (standard output,
    standard error, exit status)."""
    out_path, err_path = os.path.join(folder, f"{name}.out"), os.path.join(folder, f"{name}.err")
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        process = subprocess.Popen(argv, stdout=out, stderr=err, env=env)
    try:
        wait_until(lambda: process.poll() is not None, seconds,
                   f"{os.path.basename(argv[0])} with {len(argv) - 1} arguments to end")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    with open(out_path, "rb") as out, open(err_path, "rb") as err:
        return out.read(), err.read(), process.returncode


def program(request, label):
    """(name, path) of a program by its label."""
    name, fixture, place = PROGRAMS[label]
    if fixture:
        return name, request.getfixturevalue(fixture)
    return name, os.path.join(request.getfixturevalue("installed"), place)


class Run:
    """A finished run: standard output and error as the shell's $(...) gives them, without the
    newlines at their end, and the exit status."""

    def __init__(self, out, err, status):
        self.err_bytes = err.rstrip(b"\n")
        self.out = out.rstrip(b"\n").decode("utf-8", "surrogateescape")
        self.err = self.err_bytes.decode("utf-8", "surrogateescape")
        self.status = status

    def __str__(self):
        return f"(stdout: {self.out}) (stderr: {self.err})"


def lines(text):
    return 0 if not text else text.count("\n") + 1


def first_line(text):
    return text.split("\n", 1)[0]


def run(work, argv, **variables):
    """The program with no display of any kind, no compositor in the runtime folder, no driver
    and no choice of platform, but for the variables given."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "KESTREL_SIM_CARDS",
                        "KESTREL_SIM_DEAD_CHANNELS", "LD_LIBRARY_PATH")}
    env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")
    env.update(variables)
    result = Run(*finish(argv, env, work))
    check(not SANITIZER_REPORT.search(result.err), f"a sanitizer reported a fault in {argv[0]}: {result.err}")
    return result


def expect_status(result, status, what):
    check(result.status == status, f"{what}: status {result.status}, not {status} {result}")


# ---- What needs no driver: help, version, mistakes, no display ----

@pytest.mark.parametrize("label", list(PROGRAMS))
def test_help_version_mistakes_and_no_display(request, work, label):
    name, path = program(request, label)
    version = given("KESTREL_VERSION")

    r = run(work, [path, "--help"])
    expect_status(r, 0, f"{label} --help")
    check(not r.err, f"{label} --help writes to the error stream: {r.err}")
    check(first_line(r.out) == f"Usage: {name} [OPTION]...", f'{label} --help begins "{first_line(r.out)}"')
    for option in ("--list-cards", "--help", "--version"):
        check(re.search(rf"^ +{option} +[a-z]", r.out, re.M), f"{label} --help does not describe {option}")
    for code in range(5):
        check(re.search(rf"^ {code}  [a-z]", r.out, re.M), f"{label} --help does not give exit status {code}")
    check(re.search(r"^Report problems at ", r.out, re.M), f"{label} --help says nowhere where to report problems")

    r = run(work, [path, "--version"])
    expect_status(r, 0, f"{label} --version")
    check(first_line(r.out) == f"{name} {version}", f'{label} --version begins "{first_line(r.out)}"')
    check(re.search(r"^License MIT", r.out, re.M), f"{label} --version gives no licence")

    for mistake in MISTAKES:
        shown = " ".join(m.decode("utf-8", "backslashreplace") if isinstance(m, bytes) else m for m in mistake)[:40]
        what = f"{label} {shown}"
        r = run(work, [path, *mistake])
        expect_status(r, 2, what)
        check(not r.out, f"{what} writes to standard output: {r.out}")
        check(lines(r.err) == 1, f"{what} gives {lines(r.err)} lines: {r.err}")
        check(len(r.err) < 400, f"{what} gives an error of {len(r.err)} characters")
        check(r.err.startswith(f"{name}: ") and r.err.endswith(f"; see '{name} --help'"),
              f'{what}: "{r.err}" does not point to --help')
        check(all(0x20 <= b <= 0x7e for b in r.err_bytes.replace(b"\n", b"")),
              f"{what}: the error holds unprintable bytes")
    r = run(work, [path, "--frobnicate"])
    check(r.err == f"{name}: unknown option '--frobnicate'; see '{name} --help'", f'{label}: "{r.err}"')

    # A display that is not there: X, then Wayland, each named, and what to do.
    r = run(work, [path], DISPLAY=":9371", WAYLAND_DISPLAY="kestrel-none")
    expect_status(r, 1, f"{label} with DISPLAY at nothing")
    check(lines(r.err) == 2, f"{label} with DISPLAY at nothing says {lines(r.err)} lines: {r.err}")
    check(r.err.startswith(f"{name}: cannot open a window: no X server answers at DISPLAY=':9371'; no Wayland "
                           f"compositor answers at WAYLAND_DISPLAY='kestrel-none'."),
          f"{label} with DISPLAY at nothing: {r.err}")
    check("set DISPLAY to a running X server" in r.err, f"{label} says not what to do: {r.err}")
    check(not re.search(r"(?i)plugin|reinstall", r.err),
          f"{label} with DISPLAY at nothing speaks of Qt's plugins: {r.err}")
    r = run(work, [path])
    expect_status(r, 1, f"{label} with no DISPLAY")
    check(r.err.startswith(f"{name}: cannot open a window: DISPLAY is not set; "), f"{label} with no DISPLAY: {r.err}")


# ---- The cards ----

def list_cards(work, label, expected, argv, **variables):
    """--list-cards, every line of its answer one fact."""
    r = run(work, [*argv, "--list-cards"], **variables)
    expect_status(r, expected, label)
    check(not r.err, f"{label} writes to the error stream: {r.err}")
    check(first_line(r.out) == "driver library: HWLINK.dll, looked for through the dynamic loader's normal search",
          f'{label} begins "{first_line(r.out)}"')
    not_facts = [line for line in r.out.split("\n") if not FACT_LINE.match(line)]
    check(not not_facts, f"{label} has a line that is not one fact: {not_facts}")
    check("searched: /usr/lib" in r.out.split("\n"), f"{label} does not say that it searched /usr/lib: {r.out}")
    return r


def expect_line(r, label, line):
    check(line in r.out.split("\n"), f'{label} lacks the line "{line}": {r.out}')


def expect_cards(r, label, n):
    """n card lines as the demonstration's list shows them."""
    expect_line(r, label, f"cards: {n}")
    check(len(CARD_LINE.findall(r.out)) == n, f"{label} lists not {n} cards: {r.out}")
    numbers = [int(number) for number in re.findall(r"^Card ([0-9]+): ", r.out, re.M)]
    check(numbers == list(range(1, n + 1)), f"{label} numbers its cards not from 1 on: {r.out}")


@pytest.mark.parametrize("label", ["settings (built)", "demonstration (built)", "settings (installed)"])
def test_list_cards(request, work, label):
    _, path = program(request, label)
    sim = os.path.join(given("KESTREL_BUILD"), "driver", "sim")
    full = os.path.join(sim, "full")
    for cards in (0, 1, 3):
        what = f"{label}, {cards} cards"
        r = list_cards(work, what, 0 if cards > 0 else 3, [path], KESTREL_SIM_CARDS=str(cards), LD_LIBRARY_PATH=full)
        expect_line(r, what, f"LD_LIBRARY_PATH: {full}")
        expect_line(r, what, f"searched: {full}")
        expect_line(r, what, f"driver: loaded from {full}/HWLINK.dll")
        expect_line(r, what, "entry points: all 33 found")
        expect_cards(r, what, cards)

    what = f"{label}, no driver"
    r = list_cards(work, what, 4, [path])
    expect_line(r, what, "LD_LIBRARY_PATH: not set")
    expect_line(r, what, "driver: not found")
    expect_line(r, what, "loader: HWLINK.dll: cannot open shared object file: No such file or directory")

    what = f"{label}, no GetNumCards"
    r = list_cards(work, what, 4, [path], LD_LIBRARY_PATH=os.path.join(sim, "no-getnumcards"))
    expect_line(r, what, "missing entry point: GetNumCards")
    expect_line(r, what, "entry points: 32 of 33 found")

    what = f"{label}, no RelOutPortDWord"
    r = list_cards(work, what, 4, [path], KESTREL_SIM_CARDS="2",
                   LD_LIBRARY_PATH=os.path.join(sim, "no-reloutportdword"))
    expect_line(r, what, "missing entry point: RelOutPortDWord")
    expect_cards(r, what, 2)

    what = f"{label}, refused"
    junk = os.path.join(work, "junk")
    r = list_cards(work, what, 4, [path], LD_LIBRARY_PATH=junk)
    expect_line(r, what, f"driver: found at {junk}/HWLINK.dll, but the loader cannot load it")
    check(any(line.startswith(f"loader: {junk}/HWLINK.dll: ") for line in r.out.split("\n")),
          f"{what} gives not the loader's reason: {r.out}")


def test_installed_demonstration_loads_its_stand_in(request, work, installed):
    """The launcher points the loader at the private stand-in, whatever the caller's path says."""
    _, launcher = program(request, "demonstration (installed)")
    stand_ins = glob.glob(os.path.join(installed, "**", "HWLINK.dll"), recursive=True)
    check(len(stand_ins) == 1, f"not one stand-in installed: {stand_ins}")
    for cards in (0, 1, 3):
        what = f"demonstration (installed), {cards} cards"
        r = list_cards(work, what, 0 if cards > 0 else 3, [launcher], KESTREL_SIM_CARDS=str(cards),
                       LD_LIBRARY_PATH="/nonexistent")
        loaded = next((line[len("driver: loaded from "):] for line in r.out.split("\n")
                       if line.startswith("driver: loaded from ")), None)
        check(loaded is not None and os.path.realpath(loaded) == os.path.realpath(stand_ins[0]),
              f'the installed demonstration loaded "{loaded}", not the stand-in {stand_ins[0]}')
        expect_cards(r, what, cards)


@pytest.mark.parametrize("name", [SETTINGS, DEMO])
def test_manual_page_tells_what_help_tells(work, installed, name):
    page = os.path.join(installed, "share", "man", "man1", f"{name}.1.gz")
    out, err, status = finish(["man", "-E", "UTF-8", "-l", page], dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200"),
                              work, "man")
    check(status == 0, f"no manual page for {name}: {err.decode(errors='replace')}")
    text = out.decode("utf-8", "replace")
    for option in ("list-cards", "help", "version"):
        check(re.search(rf"^ +--{option}( |$)", text, re.M), f"the manual page of {name} does not describe --{option}")
    for code in range(5):
        check(re.search(rf"^ +{code} +[A-Z]", text, re.M),
              f"the manual page of {name} does not give exit status {code}")
