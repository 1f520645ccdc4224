// The program block: start the application, create the main window from its stored
// layout, run the message loop until that window closes.

#include <iostream>

#include "app/template.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

int main() {
    TApplicationHost Host;
    RegisterSetupCtrls();
    try {
        Application->Initialize();
        Application->CreateForm(MainForm);
        Application->Run();
    } catch (const std::exception& E) {
        // Nothing to run without a main window: say why and stop.
        std::cerr << "settings: " << E.what() << '\n';
        Application->HandleException(E);
        return 1;
    }
    return 0;
}
