#pragma once
// Listens to Qt's messages while Qt starts its platform, for as long as it lives. When none
// of the platforms that Qt is asked for starts, Qt ends the process with an abort, after a
// message that speaks of reinstalling; a program block has asked whether a display
// answers, but one may go away in between, or a platform that only Qt knows may fail. The
// program then says what it tried and ends with the status of no display. Every other
// message goes where it went before, also one that reaches the listener after it is gone.

#include <vector>

#include "toolkit/SysUtils.h"

class TPlatformStart {
public:
    TPlatformStart(const String& ProgramName, const std::vector<String>& WindowSystemArguments);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

private:
    friend struct TPlatformStartMessages;
    String FProgramName;
    std::vector<String> FArguments;
};
