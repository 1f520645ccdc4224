// The demonstration utility's program block.

#include <iostream>

#include "examples/demo/DemoForm.h"
#include "toolkit/Application.h"

TDemoForm* DemoForm = nullptr;

int main() {
    TApplicationHost Host;
    RegisterDemoClasses();
    try {
        Application->Initialize();
        Application->CreateForm(DemoForm);
        Application->Run();
    } catch (const std::exception& E) {
        std::cerr << "settings-demo: " << E.what() << '\n';
        Application->HandleException(E);
        return 1;
    }
    return 0;
}
