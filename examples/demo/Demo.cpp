// The demonstration utility's program block.

#include "examples/demo/DemoForm.h"
#include "setupctrls/ProgramCommandLine.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

TDemoForm* DemoForm = nullptr;

int main(int argc, char** argv) {
    const TProgramBlock Program(
        CardUtilityProgram("kestrel16a-settings-demo",
                           "Demonstrate the Kestrel-16A settings components on a simulated card."),
        argc, argv);
    if (!Program.OpenWindows()) return Program.ExitStatus();
    TApplicationHost Host(Program.Name(), Program.WindowSystemArguments());
    // The settings utility's icon, but no desktop entry and a window class of its own, so
    // that no taskbar takes the demonstration's windows for the settings utility's.
    Application->SetDesktopIdentity({.DesktopId = "",
                                     .WindowClass = "org.ordan.Kestrel16ASettings.Demo",
                                     .IconName = "org.ordan.Kestrel16ASettings",
                                     .IconResource = "org.ordan.Kestrel16ASettings.png"});
    RegisterSetupCtrls();
    return Application->RunMainForm(Program.Name().c_str(), DemoForm);
}
