#pragma once
// The command line that the utilities built on this component set share: --help,
// --version, and --list-cards, which tells where the driver library was looked for, what
// became of it and which cards it reports, without opening a window.

#include <string>

#include "toolkit/ProgramBlock.h"

// Name is the command as installed, Summary one sentence on what it does.
TProgramDescription CardUtilityProgram(const std::string& Name, const std::string& Summary);
