// The demonstration utility's program block.

#include "examples/demo/DemoForm.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

TDemoForm* DemoForm = nullptr;

int main() {
    TApplicationHost Host;
    RegisterSetupCtrls();
    return Application->RunMainForm("settings-demo", DemoForm);
}
