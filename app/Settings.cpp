// The program block: start the application, create the main window from its stored
// layout, run the message loop until that window closes.

#include "app/template.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

int main() {
    TApplicationHost Host;
    RegisterSetupCtrls();
    return Application->RunMainForm("settings", MainForm);
}
