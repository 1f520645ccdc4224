#pragma once
// What the bare reference windows of the benchmarks share with our main window, built with
// plain Qt: the photograph, decoded by the same decoder, and a white window with the menus
// our main window ends up with ("File", "Options" with an entry for each highlight, "Help").

class QAction;
class QImage;
class QMenuBar;
class QWidget;

QImage DecodedPhoto();

struct TBareMenus {
    QMenuBar* Bar;
    QAction* Exit;
};
// Makes Window white and gives it the menu bar; the bar is not yet placed.
TBareMenus MakeBareWindow(QWidget* Window);
