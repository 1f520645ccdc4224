/*
 * Decides at program start whether the command line already settles the run or windows may open.
 * The constructor parses the arguments and takes the first case that applies: a usage error, help,
 * version, an action, and last the check for a reachable window system. FOpenWindows is set only
 * when that check passes. HelpText and VersionText build what is printed from the same description
 * that supplies the action names to the parser.
 */
#include "toolkit/ProgramBlock.h"

#include <algorithm>
#include <iostream>

#include "toolkit/CommandLine.h"
#include "toolkit/WindowSystem.h"

namespace {

// Limits only the list of window system options; the help lines of actions are written as they
// come, without wrapping.
constexpr std::size_t LineWidth = 79;

// "      --name   first line", the further lines under the first.
void AddOption(std::string& Text, const std::string& Name, const std::vector<std::string>& Help, std::size_t Column) {
    std::string Line = "      --" + Name;
    for (const std::string& Part : Help) {
        // A name that reaches past Column still gets two spaces after it. From the second part on
        // Line is empty, so the padding alone brings the text to Column.
        Line.resize(std::max(Line.size() + 2, Column), ' ');
        Text += Line + Part + '\n';
        Line.clear();
    }
}

}  // namespace

std::string HelpText(const TProgramDescription& Description) {
    std::string Text = "Usage: " + Description.Name + " [OPTION]...\n" + Description.Summary + "\n\n";
    // Starts from the longer of the two built-in options, so the column also fits them when every
    // action's name is shorter.
    std::size_t Widest = std::string("version").size();
    for (const TProgramAction& Action : Description.Actions) Widest = std::max(Widest, Action.Option.size());
    // Six spaces, two dashes, the name and a gap of three: with "version" as the widest name, 6 +
    // 2 + 7 + 3 = 18 characters come before the help text.
    const std::size_t Column = 6 + 2 + Widest + 3;
    for (const TProgramAction& Action : Description.Actions) AddOption(Text, Action.Option, Action.Help, Column);
    AddOption(Text, "help", {"display this help and exit"}, Column);
    AddOption(Text, "version", {"output version information and exit"}, Column);

    Text += "\nOptions of the window system (Qt), passed on to it:\n";
    std::string Line = " ";
    const auto& Options = WindowSystemOptions();
    for (std::size_t Index = 0; Index < Options.size(); ++Index) {
        std::string Item = std::string(Options[Index].Name) + (Options[Index].Value ? " " : "") +
                           (Options[Index].Value ? Options[Index].Value : "") + (Index + 1 < Options.size() ? "," : "");
        // The 1 counts the space put before the item: after 60 characters an item of 18 just fits
        // in 79, while one of 19 starts a new line.
        if (Line.size() + 1 + Item.size() > LineWidth) {
            Text += Line + '\n';
            Line = " ";
        }
        Line += ' ' + Item;
    }
    Text += Line + "\n";

    Text += "\nExit status:\n";
    for (const std::string& Status : Description.ExitStatus) Text += " " + Status + '\n';
    if (!Description.Report.empty()) Text += '\n';
    for (const std::string& Report : Description.Report) Text += Report + '\n';
    return Text;
}

std::string VersionText(const TProgramDescription& Description) {
    std::string Text = Description.Name + ' ' + Description.Version + '\n';
    for (const std::string& Line : Description.VersionNotice) Text += Line + '\n';
    return Text;
}

TProgramBlock::TProgramBlock(const TProgramDescription& Description, int Argc, const char* const* Argv)
    : FName(Description.Name) {
    std::vector<std::string> ActionNames;
    for (const TProgramAction& Action : Description.Actions) ActionNames.push_back(Action.Option);
    const TCommandLine Line = ParseCommandLine(Argc, Argv, ActionNames);
    if (!Line.Error.empty()) {
        std::cerr << FName << ": " << Line.Error << "; see '" << FName << " --help'\n";
        FExitStatus = ExitUsage;
        return;
    }
    if (Line.Help) {
        std::cout << HelpText(Description) << std::flush;
        return;
    }
    if (Line.Version) {
        std::cout << VersionText(Description) << std::flush;
        return;
    }
    if (!Line.Options.empty()) {
        // The first option given selects the action, and what its Run returns becomes the exit
        // status.
        for (const TProgramAction& Action : Description.Actions)
            if (Action.Option == Line.Options.front()) FExitStatus = Action.Run(std::cout);
        std::cout << std::flush;
        return;
    }
    FWindowSystemArguments = Line.WindowSystemArguments;
    // Checked only now, so that help, version and the actions are reached on a machine without a
    // display.
    const TWindowSystemCheck Check = CheckWindowSystem(FWindowSystemArguments, TWindowSystemEnvironment::Current());
    if (!Check.Reachable) {
        std::cerr << NoDisplayMessage(FName, Check);
        FExitStatus = ExitNoDisplay;
        return;
    }
    FOpenWindows = true;
}
