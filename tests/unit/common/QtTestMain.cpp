// The main of every Qt-based unit test program: one application object for the run, the
// component classes registered, and a message-box answerer that fails the test on any box
// a test did not script, so that no test ever blocks on a modal box.

#include <gtest/gtest.h>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    TApplicationHost Host;
    RegisterSetupCtrls();
    Application->MessageBoxAnswerer = UnexpectedMessageBox;
    return RUN_ALL_TESTS();
}
