"""How the desktop knows the program's windows, under Xvfb and openbox. Every window that the
settings program opens (the main window, the help dialog, a highlight's popup) bears the X
window class that its desktop entry names as StartupWMClass, and the icon that its package
installs, taken from the icon theme; where no theme has it, the icon compiled into the program,
the same picture. The demonstration bears the same icon and a class of its own, since it has
no desktop entry."""

import os
import shutil

import pytest

from desk import check, test_environment
from desk.icons import check_window, class_of
from desk.ours import DEMO, HELP, SETUP, choose_from_menu, exit_by_menu, hide_help, park_pointer

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENTRY = os.path.join(SOURCE, "packaging", "org.ordan.Kestrel16ASettings.desktop")
ADC = "ADC DIO Connector"
CARDS = "Kestrel-16A Cards installed"


def entry_key(key):
    with open(ENTRY) as entry:
        return next((line.split("=", 1)[1].strip() for line in entry if line.startswith(key + "=")), "")


@pytest.fixture
def themes(tmp_path):
    """(data, bare): a data folder with the icons where the package puts them, beside the
    theme's index that every desktop has; and a data folder without them."""
    data, bare = tmp_path / "data", tmp_path / "bare"
    bare.mkdir()
    shutil.copytree(os.path.join(SOURCE, "packaging", "icons", "hicolor"), data / "icons" / "hicolor")
    index = "/usr/share/icons/hicolor/index.theme"
    if not os.path.exists(index):
        pytest.fail("no index of the hicolor icon theme")
    shutil.copy(index, data / "icons" / "hicolor")
    return str(data), str(bare)


@pytest.fixture
def identity():
    """(class, icon) that the desktop entry names."""
    wm_class, icon = entry_key("StartupWMClass"), entry_key("Icon")
    check(wm_class and icon, "the desktop entry names no StartupWMClass or no Icon")
    return wm_class, icon


def start(desk, argv, name, data_dirs, home, driver=None):
    """A program in a new session, its icons looked for in data_dirs and its home at home:
    the screen, the program and its main window named name."""
    screen = desk.start(1280, 1024)
    # Off the photograph, where the pointer would open a highlight's popup once the help hides.
    park_pointer(screen)
    app = desk.run(argv, env=test_environment(driver=driver, extra={"XDG_DATA_DIRS": data_dirs, "HOME": home}))
    return screen, app, desk.screen.window(name, 60)


def test_settings_icon_from_the_theme(desk, settings, themes, identity):
    data, bare = themes
    wm_class, icon = identity
    theme = os.path.join(data, "icons", "hicolor")
    screen, app, main = start(desk, [settings], SETUP, data, bare)
    sizes = check_window(screen, main, SETUP, wm_class, theme, icon)
    # The theme has the icon at many sizes; the program compiles in only one.
    check(len(sizes) > 1, f"the main window's icon comes at one size only ({sizes}): not the theme's")
    help_dialog = screen.window(HELP, 30)
    check_window(screen, help_dialog, HELP, wm_class, theme, icon)
    hide_help(screen)
    screen.activate(main)
    choose_from_menu(screen, app, "o", "a")
    popup = screen.window(ADC, 10)
    check_window(screen, popup, ADC, wm_class, theme, icon)
    desk.shot("window_identity.png")
    exit_by_menu(screen, app, main)


def test_settings_icon_compiled_in(desk, settings, themes, identity):
    data, bare = themes
    wm_class, icon = identity
    theme = os.path.join(data, "icons", "hicolor")
    screen, app, main = start(desk, [settings], SETUP, bare, bare)
    # The compiled-in picture is taken as it is, at its one size: pixel for pixel the file's.
    check_window(screen, main, SETUP, wm_class, theme, icon, drawn=set())
    help_dialog = screen.window(HELP, 30)
    check_window(screen, help_dialog, HELP, wm_class, theme, icon, drawn=set())
    exit_by_menu(screen, app, main)


def test_demonstration_same_icon_own_class(desk, demo, driver, themes, identity):
    data, bare = themes
    wm_class, icon = identity
    theme = os.path.join(data, "icons", "hicolor")
    screen, app, main = start(desk, [demo], DEMO, data, bare, driver=driver)
    demo_class = class_of(main)
    check(demo_class and demo_class != wm_class,
          f'the demonstration\'s class "{demo_class}" is the settings program\'s, whose desktop entry would claim '
          f"its windows")
    check_window(screen, main, DEMO, demo_class, theme, icon)
    cards = screen.window(CARDS, 30)
    check_window(screen, cards, CARDS, demo_class, theme, icon)
    # The help dialog opens by itself at the first idle moment, and takes the keyboard from
    # whatever window has it then: the menu is opened only once it stands.
    screen.window(HELP, 30)
    exit_by_menu(screen, app, main)
