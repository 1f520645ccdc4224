#pragma once
// The start of a program block, before any window: the command line is read, --help,
// --version and the program's own actions are answered on standard output, a mistake gets
// one line on the error stream, and a program that is to open windows first learns whether
// a display can be reached at all. Needs no display and no application object.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses of the block itself.
inline constexpr int ExitNoDisplay = 1;
inline constexpr int ExitUsage = 2;

// An option of the program's own that does its work on the command line instead of opening
// windows, and ends the program with the status that Run returns.
struct TProgramAction {
    std::string Option;             // without its dashes: "list-cards"
    std::vector<std::string> Help;  // its lines in --help, each at most 50 characters
    std::function<int(std::ostream& Out)> Run;
};

struct TProgramDescription {
    std::string Name;     // the command as installed; every message and the usage line give it
    std::string Version;  // "1.0.0"
    std::string Summary;  // what the program does, one sentence
    std::vector<TProgramAction> Actions;
    // The lines of --help's "Exit status" section, each "N  meaning".
    std::vector<std::string> ExitStatus;
    // The lines after "NAME VERSION" in --version: copyright, licence, warranty.
    std::vector<std::string> VersionNotice;
    // The lines of --help's last section: where to report problems.
    std::vector<std::string> Report;
};

std::string HelpText(const TProgramDescription& Description);
std::string VersionText(const TProgramDescription& Description);

class TProgramBlock {
public:
    // Reads Argv and does what it asks, unless that is to open the program's windows.
    TProgramBlock(const TProgramDescription& Description, int Argc, const char* const* Argv);

    // True when the program goes on to start its application object and windows; else it
    // ends at once with ExitStatus.
    bool OpenWindows() const { return FOpenWindows; }
    int ExitStatus() const { return FExitStatus; }
    const std::string& Name() const { return FName; }
    // Qt's own options from the command line, for the application object.
    const std::vector<std::string>& WindowSystemArguments() const { return FWindowSystemArguments; }

private:
    std::string FName;
    bool FOpenWindows = false;
    int FExitStatus = 0;
    std::vector<std::string> FWindowSystemArguments;
};
