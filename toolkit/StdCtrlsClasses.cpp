/*
 * Registers the button, label, list box and memo classes under their type names.
 */
#include "toolkit/StdCtrls.h"

void RegisterStdCtrls() {
    RegisterComponentClass<TButton>("TButton");
    RegisterComponentClass<TLabel>("TLabel");
    RegisterComponentClass<TListBox>("TListBox");
    RegisterComponentClass<TMemo>("TMemo");
}
