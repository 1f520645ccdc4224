"""The setup supporter's dialogs in the real program: the help dialog opens by itself shortly
after start, at its described width, its Start button and Esc hide it, the Help menu brings
it and the technical-support dialog back, and Esc hides the technical-support dialog."""

from desk import check
from desk.ours import HELP, SETUP, TECH, choose_from_menu, hide_help


def test_help_dialogs(desk, settings):
    screen = desk.start(1280, 1024)
    app = desk.run([settings])
    main = screen.window(SETUP, 60)
    help_dialog = screen.window(HELP, 30)
    desk.shot("help_dialog.png")

    # 200 pixels times the screen's factor, min(1024 / 450, 1280 / 800) = 1.6, at the standard
    # text size: nothing grows it.
    width = screen.geometry(help_dialog)[2]
    check(width == 320, f"the help dialog's client area is {width} pixels wide, not 320")

    # The dialog opens over the photograph. Once it hides, the main window finds the pointer
    # wherever Start stood, and a highlight there opens its popup, which takes the keyboard: as
    # late as the loaded program gets to it, so no wait could rule it out. So the dialog is
    # first moved into the empty top left of the window, and Start clicked there.
    screen.move(help_dialog, 40, 100)
    x, y, w, h = screen.geometry(help_dialog)
    # The Start button stands centred at the bottom of the dialog, 8 pixels above its edge.
    screen.click(x + w // 2, y + h - 8 - 12)
    screen.gone(HELP)

    def help_menu(letter):
        screen.activate(main)
        choose_from_menu(screen, app, "h", letter)

    help_menu("o")
    hide_help(screen, 10)

    help_menu("t")
    tech = screen.window(TECH, 10)
    desk.shot("technical_support.png")
    screen.activate(tech)
    screen.key("Escape")
    screen.gone(TECH)

    help_menu("o")
    screen.window(HELP, 10)
    check(screen.windows(SETUP), "the main window went away")
