/*
 * Turns the argument vector into a TCommandLine in one pass from left to right, stopping at the
 * first mistake with Error set. An argument is split into dashes, name and an optional part after
 * '=', then looked up among the program's own options and after that in the table of Qt options,
 * whose arguments are copied unchanged for the application object. Fields filled before a mistake
 * stay filled, so a caller has to look at Error first. Argument text reaches a message only
 * through QuoteArgument.
 */
#include "toolkit/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Qt's own options (QGuiApplication, QApplication and the X platform), each taken with one
// dash or two, as Qt takes them.
const std::vector<TWindowSystemOption> Options = {
    {"-platform", "NAME"},
    {"-platformpluginpath", "FOLDER"},
    {"-platformtheme", "NAME"},
    {"-plugin", "NAME"},
    {"-display", "DISPLAY"},
    {"-geometry", "GEOMETRY"},
    {"-qwindowgeometry", "GEOMETRY"},
    {"-title", "TITLE"},
    {"-qwindowtitle", "TITLE"},
    {"-icon", "FILE"},
    {"-qwindowicon", "FILE"},
    {"-name", "NAME"},
    {"-session", "ID"},
    {"-style", "STYLE"},
    {"-stylesheet", "FILE"},
    {"-visual", "ID"},
    {"-reverse", nullptr},
    {"-nograb", nullptr},
    {"-dograb", nullptr},
    {"-widgetcount", nullptr},
};

// Only these two does Qt also take as "-style=fusion".
bool TakesJoinedValue(std::string_view Name) { return Name == "style" || Name == "stylesheet"; }

// Name comes without dashes, so the table's one dash is cut off before comparing: "title" finds
// "-title". The pointer leads into the constant table; the caller does not own it.
const TWindowSystemOption* FindWindowSystemOption(std::string_view Name) {
    for (const TWindowSystemOption& Option : Options)
        if (std::string_view(Option.Name).substr(1) == Name) return &Option;
    return nullptr;
}

// The longest part of an argument that an error message shows.
constexpr std::size_t QuotedMaximum = 48;

}  // namespace

const std::vector<TWindowSystemOption>& WindowSystemOptions() { return Options; }

// Shows at most 48 bytes, counted before escaping. A 60-byte argument gives its first 48 bytes
// followed by "...' (60 bytes)".
std::string QuoteArgument(std::string_view Argument) {
    std::string Quoted = "'";
    for (std::size_t Index = 0; Index < Argument.size() && Index < QuotedMaximum; ++Index) {
        // Where char is signed, byte 0xE9 would widen to 0xFFFFFFE9 and be cut to "\xFF" below.
        const auto Byte = static_cast<unsigned char>(Argument[Index]);
        if (Byte == '\'' || Byte == '\\') {
            Quoted += '\\';
            Quoted += char(Byte);
        } else if (Byte >= 0x20 && Byte < 0x7F) {
            Quoted += char(Byte);
        } else {
            // Backslash, x, two hex digits and the terminating null.
            char Escape[5];
            std::snprintf(Escape, sizeof Escape, "\\x%02X", unsigned(Byte));
            Quoted += Escape;
        }
    }
    if (Argument.size() > QuotedMaximum) Quoted += "...' (" + std::to_string(Argument.size()) + " bytes)";
    else Quoted += '\'';
    return Quoted;
}

TCommandLine ParseCommandLine(int Argc, const char* const* Argv, const std::vector<std::string>& ProgramOptions) {
    TCommandLine Line;
    std::set<std::string, std::less<>> Given;
    // Records an option by the name it is known by, whatever its spelling; false (with
    // the error set) when it came before.
    auto FirstTime = [&](std::string_view Name, std::string_view Spelling) {
        // Own options are stored bare and Qt options with the table's dash, so "-title" and
        // "--title" of Qt count as the same option, while an own option "title" is kept apart.
        if (Given.insert(std::string(Name)).second) return true;
        Line.Error = "option " + QuoteArgument(Spelling) + " is given more than once";
        return false;
    };
    bool OptionsEnded = false;
    // A null pointer ends the loop even when Argc promises more.
    for (int Index = 1; Index < Argc && Argv && Argv[Index]; ++Index) {
        const std::string_view Arg = Argv[Index];
        // A closing "--" is accepted, but whatever follows it is an error, a second "--" included.
        if (!OptionsEnded && Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            Line.Error = "unexpected argument " + QuoteArgument(Arg) + " (the program takes no files)";
            return Line;
        }
        const bool Long = Arg[1] == '-';
        const std::string_view Body = Arg.substr(Long ? 2 : 1);
        const std::size_t Equals = Body.find('=');
        const std::string_view Name = Body.substr(0, Equals);
        const bool Joined = Equals != std::string_view::npos;
        const bool OwnOption = Name == "help" || Name == "version" ||
                               std::find(ProgramOptions.begin(), ProgramOptions.end(), Name) != ProgramOptions.end();
        // Own options need two dashes: "-help" goes on to the Qt table and ends as unknown.
        if (Long && OwnOption) {
            const std::string_view Spelling = Arg.substr(0, 2 + Name.size());
            if (Joined) {
                Line.Error = "option " + QuoteArgument(Spelling) + " takes no value";
                return Line;
            }
            if (!FirstTime(Name, Spelling)) return Line;
            if (Name == "help") Line.Help = true;
            else if (Name == "version") Line.Version = true;
            else Line.Options.emplace_back(Name);
            continue;
        }
        const TWindowSystemOption* Option = FindWindowSystemOption(Name);
        if (!Option) {
            Line.Error = "unknown option " + QuoteArgument(Arg);
            return Line;
        }
        if (Joined && !(Option->Value && TakesJoinedValue(Name))) {
            // Keeps the dashes and the name as typed: for "--title=Main" that is 12 - 10 + 5 = 7
            // characters, "--title".
            const std::string Spelling = QuoteArgument(Arg.substr(0, Arg.size() - Body.size() + Name.size()));
            Line.Error = Option->Value ? "option " + Spelling + " takes its value as the next argument, not after '='"
                                       : "option " + Spelling + " takes no value";
            return Line;
        }
        if (!FirstTime(Name, Option->Name)) return Line;
        Line.WindowSystemArguments.emplace_back(Arg);
        if (Option->Value && !Joined) {
            if (Index + 1 >= Argc || !Argv[Index + 1]) {
                Line.Error = "option " + QuoteArgument(Arg) + " needs a value (" + Option->Value + ")";
                return Line;
            }
            // The next argument is the value whatever it looks like: "-title --help" sets the
            // title and asks for no help.
            Line.WindowSystemArguments.emplace_back(Argv[++Index]);
        }
    }
    return Line;
}
