#pragma once
// The Qt objects behind menu entries, for the toolkit's own sources and its tests.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "toolkit/Menus.h"

// What a menu entry stands on: its action in the menu that holds it, and the widget its
// own entries live in, made when the first one comes (a drop-down) or given (the bar of a
// main menu, for that menu's root).
struct TNativeMenu {
    QAction* Action;
    QMenu* Menu = nullptr;
    QMenuBar* Bar = nullptr;
};

inline QAction* NativeAction(const TMenuItem* Item) { return Item->Native()->Action; }
// The widget the entries of Item live in: its drop-down (made now if need be), or the bar
// for a main menu's root.
QWidget* NativeContainer(TMenuItem* Item);
// The bar a form shows; the form parents it while the menu is its Menu.
inline QMenuBar* NativeBar(const TMainMenu* Menu) { return Menu->Items()->Native()->Bar; }
// The window that the bar of a main menu owned by Owner will show in, when known as the
// menu is made: a bar made there is spared moving there later, which costs Qt a pass over
// fonts and palettes. The menus know no forms, so the forms unit answers for its own.
using TMenuBarHome = std::function<QWidget*(TComponent* Owner)>;
void SetMenuBarHome(TMenuBarHome Home);
