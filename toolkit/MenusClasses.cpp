/*
 * Registers the menu classes under the same strings their ClassName() returns.
 */
#include "toolkit/Menus.h"

void RegisterMenus() {
    RegisterComponentClass<TMainMenu>("TMainMenu");
    RegisterComponentClass<TMenuItem>("TMenuItem");
    RegisterComponentClass<TPopupMenu>("TPopupMenu");
}
