// The demonstration utility's program block.

#include "examples/demo/DemoForm.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

TDemoForm* DemoForm = nullptr;

int main() {
    TApplicationHost Host;
    // The settings utility's icon, but no desktop entry and a window class of its own, so
    // that no taskbar takes the demonstration's windows for the settings utility's.
    Application->SetDesktopIdentity({.DesktopId = "",
                                     .WindowClass = "org.ordan.Kestrel16ASettings.Demo",
                                     .IconName = "org.ordan.Kestrel16ASettings",
                                     .IconResource = "org.ordan.Kestrel16ASettings.png"});
    RegisterSetupCtrls();
    return Application->RunMainForm("settings-demo", DemoForm);
}
