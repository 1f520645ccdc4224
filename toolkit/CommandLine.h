#pragma once
// The command line of a program block, read before the window system starts, so that
// --help, --version and a mistake need no display. Options follow GNU programs: long
// options of the program ("--list-cards"), and the window system's own options, which are
// passed on to it untouched ("-platform xcb", "-display :1", "-style=fusion"). Whatever the
// bytes or the length of an argument, parsing ends in a result or a one-line error.

#include <string>
#include <string_view>
#include <vector>

struct TCommandLine {
    bool Help = false;     // --help
    bool Version = false;  // --version
    // The program's own options that were given, by name without dashes, in order.
    std::vector<std::string> Options;
    // The window system's options with their values, in order, for the application object.
    std::vector<std::string> WindowSystemArguments;
    // Empty when the line is good; else one line of printable text saying what is wrong,
    // without the program's name.
    std::string Error;
};

// Reads Argv[1] to Argv[Argc - 1]. ProgramOptions names the program's own long options
// without their dashes; none takes a value. An unknown option, a value where none is
// taken, a missing value, an option given twice and any argument that is not an option
// (the program takes no files) are errors.
TCommandLine ParseCommandLine(int Argc, const char* const* Argv, const std::vector<std::string>& ProgramOptions);

// An argument as an error message shows it: in single quotes, printable ASCII as it is,
// every other byte (and the quote and backslash) escaped, and a long one cut short with
// its length, so that no argument can break the message's one line or flood the terminal.
std::string QuoteArgument(std::string_view Argument);

// A window-system option as --help lists it.
struct TWindowSystemOption {
    const char* Name;   // with its single dash, as Qt spells it
    const char* Value;  // what the value is, or nullptr for an option without one
};

// The window system's options that the program passes on.
const std::vector<TWindowSystemOption>& WindowSystemOptions();
