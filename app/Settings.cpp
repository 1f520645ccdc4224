// The program block: read the command line, start the application, create the main
// window from its stored layout, run the message loop until that window closes.

#include "app/template.h"
#include "setupctrls/ProgramCommandLine.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    // Before the window system: --help, --version and --list-cards need no display, and
    // without one the program says so instead of opening nothing.
    const TProgramBlock Program(
        CardUtilityProgram("kestrel16a-settings", "Show and explain the settings of the Kestrel-16A card."), argc,
        argv);
    if (!Program.OpenWindows()) return Program.ExitStatus();
    TApplicationHost Host(Program.Name(), Program.WindowSystemArguments());
    // The names of the desktop entry and of the icons that the package installs.
    Application->SetDesktopIdentity({.DesktopId = "org.ordan.Kestrel16ASettings",
                                     .WindowClass = "org.ordan.Kestrel16ASettings",
                                     .IconName = "org.ordan.Kestrel16ASettings",
                                     .IconResource = "org.ordan.Kestrel16ASettings.png"});
    RegisterSetupCtrls();
    return Application->RunMainForm(Program.Name().c_str(), MainForm);
}
