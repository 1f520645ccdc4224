// The program block: start the application, create the main window from its stored
// layout, run the message loop until that window closes.

#include "app/template.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

int main() {
    TApplicationHost Host;
    // The names of the desktop entry and of the icons that the package installs.
    Application->SetDesktopIdentity({.DesktopId = "org.ordan.Kestrel16ASettings",
                                     .WindowClass = "org.ordan.Kestrel16ASettings",
                                     .IconName = "org.ordan.Kestrel16ASettings",
                                     .IconResource = "org.ordan.Kestrel16ASettings.png"});
    RegisterSetupCtrls();
    return Application->RunMainForm("settings", MainForm);
}
