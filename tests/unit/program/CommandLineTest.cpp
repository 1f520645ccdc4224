// The command line of a program block: what each line asks for, what is wrong with a bad
// one, and that the window system's own options reach Qt as they were given.

#include "toolkit/CommandLine.h"
#include "toolkit/ProgramBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

using testing::HasSubstr;
using Args = std::vector<std::string>;

// Builds the arguments as main would receive them: a program name, the given arguments and a
// closing null. The count leaves out that null, so {"--help"} gives a vector of three pointers and
// a count of 2. The only option of the program's own that the parser is told about is list-cards.
TCommandLine Parse(const Args& Arguments) {
    std::vector<const char*> Argv = {"settings"};
    // The pointers refer to the strings in Arguments, which must not change or go away before the
    // parse is done.
    for (const std::string& Argument : Arguments) Argv.push_back(Argument.c_str());
    Argv.push_back(nullptr);
    return ParseCommandLine(int(Argv.size() - 1), Argv.data(), {"list-cards"});
}

struct TGoodCase {
    const char* Name;
    Args Arguments;
    bool Help, Version;
    Args Options;       // the program's own, in order
    Args WindowSystem;  // passed on to Qt, in order
};

// Options of the program are recorded without their dashes, those for Qt exactly as spelled. In
// FlagsAndValues, --list-cards stands among Qt's options and is taken out, while the other five
// arguments keep their order. A lone "--" ends the options and appears in neither list. After
// -title even --help is a value, so Help stays false.
const TGoodCase GoodCases[] = {
    {"Nothing", {}, false, false, {}, {}},
    {"Help", {"--help"}, true, false, {}, {}},
    {"Version", {"--version"}, false, true, {}, {}},
    {"HelpAndVersion", {"--version", "--help"}, true, true, {}, {}},
    {"ListCards", {"--list-cards"}, false, false, {"list-cards"}, {}},
    {"EndOfOptionsAlone", {"--list-cards", "--"}, false, false, {"list-cards"}, {}},
    {"PlatformWithOneDash", {"-platform", "offscreen"}, false, false, {}, {"-platform", "offscreen"}},
    {"PlatformWithTwoDashes", {"--platform", "xcb"}, false, false, {}, {"--platform", "xcb"}},
    // Qt takes the next argument whatever it looks like.
    {"ValueThatLooksLikeAnOption", {"-title", "--help"}, false, false, {}, {"-title", "--help"}},
    {"StyleJoined", {"-style=fusion"}, false, false, {}, {"-style=fusion"}},
    {"FlagsAndValues",
     {"-reverse", "-display", ":3", "--list-cards", "-geometry", "640x480+0+0"},
     false,
     false,
     {"list-cards"},
     {"-reverse", "-display", ":3", "-geometry", "640x480+0+0"}},
};

class GoodLine : public testing::TestWithParam<TGoodCase> {};

TEST_P(GoodLine, AsksForWhatItSays) {
    const TGoodCase& Case = GetParam();
    const TCommandLine Line = Parse(Case.Arguments);
    // An empty Error is how the parser says that the line is good.
    EXPECT_EQ(Line.Error, "");
    EXPECT_EQ(Line.Help, Case.Help);
    EXPECT_EQ(Line.Version, Case.Version);
    EXPECT_EQ(Line.Options, Case.Options);
    EXPECT_EQ(Line.WindowSystemArguments, Case.WindowSystem) << "Qt gets its options as they were given";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, GoodLine, testing::ValuesIn(GoodCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TBadCase {
    const char* Name;
    Args Arguments;
    const char* Error;  // the whole message
};

// Repeats are found across spellings, so -platform and --platform count as one option, and so do
// -style with a separate value and -style=windows. An argument quoted in a message is made
// printable: the escape byte becomes \x1B, a line feed \x0A, and a quote or backslash gets a
// backslash in front. A long one is cut and its full length given, here two dashes and 5000
// letters, 5002 bytes.
const TBadCase BadCases[] = {
    {"UnknownLong", {"--bogus"}, "unknown option '--bogus'"},
    {"UnknownShort", {"-x"}, "unknown option '-x'"},
    {"HelpWithOneDash", {"-help"}, "unknown option '-help'"},
    {"LoneDash", {"-"}, "unexpected argument '-' (the program takes no files)"},
    {"File", {"board.jpg"}, "unexpected argument 'board.jpg' (the program takes no files)"},
    {"OptionAfterTheEnd", {"--", "--help"}, "unexpected argument '--help' (the program takes no files)"},
    {"EmptyArgument", {""}, "unexpected argument '' (the program takes no files)"},
    {"ValueForHelp", {"--help=yes"}, "option '--help' takes no value"},
    {"ValueForListCards", {"--list-cards="}, "option '--list-cards' takes no value"},
    {"HelpTwice", {"--help", "--help"}, "option '--help' is given more than once"},
    {"ListCardsTwice", {"--list-cards", "--version", "--list-cards"}, "option '--list-cards' is given more than once"},
    {"PlatformTwiceSpelledApart",
     {"-platform", "xcb", "--platform", "wayland"},
     "option '-platform' is given more than once"},
    {"StyleTwiceSpelledApart", {"-style", "fusion", "-style=windows"}, "option '-style' is given more than once"},
    {"PlatformWithoutValue", {"-platform"}, "option '-platform' needs a value (NAME)"},
    {"PlatformJoined", {"-platform=xcb"}, "option '-platform' takes its value as the next argument, not after '='"},
    {"FlagWithValue", {"-reverse=1"}, "option '-reverse' takes no value"},
    // The first mistake is the one told, even after a good --help.
    {"MistakeAfterHelp", {"--help", "--bogus"}, "unknown option '--bogus'"},
    {"ControlBytes", {"--\x1b[2J\n\x7f"}, "unknown option '--\\x1B[2J\\x0A\\x7F'"},
    {"Quotes", {"--it's\\"}, "unknown option '--it\\'s\\\\'"},
    {"Utf8", {"--l\xc3\xafst"}, "unknown option '--l\\xC3\\xAFst'"},
    {"Long",
     {"--" + std::string(5000, 'a')},
     "unknown option '--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' (5002 bytes)"},
};

class BadLine : public testing::TestWithParam<TBadCase> {};

TEST_P(BadLine, SaysWhatIsWrongOnOneLine) {
    const TBadCase& Case = GetParam();
    const TCommandLine Line = Parse(Case.Arguments);
    EXPECT_EQ(Line.Error, Case.Error);
    // The two bounds catch bytes from 0x80 up whether char is signed or not: as signed values they
    // are negative and fail the first test, as unsigned ones they fail the second.
    for (const char C : Line.Error)
        EXPECT_TRUE(C >= 0x20 && C < 0x7F) << "a byte " << int(static_cast<unsigned char>(C)) << " in the message";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadLine, testing::ValuesIn(BadCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CommandLine, ArgumentsPastTheCountOrANullEndTheLine) {
    const char* Argv[] = {"settings", "--help", nullptr, "--bogus"};
    // The count of 4 covers --bogus, but the null before it ends the line, so no unknown option is
    // reported.
    EXPECT_EQ(ParseCommandLine(4, Argv, {}).Error, "") << "a null argument ends the line";
    // A count of 2 takes in only the name and --help, so here the count ends the line.
    EXPECT_TRUE(ParseCommandLine(2, Argv, {}).Help);
    EXPECT_EQ(ParseCommandLine(0, nullptr, {}).Error, "") << "no arguments at all, not even the name";
}

// Describes a small program with one action, shared by the help, version and program tests. Runs,
// if given, counts how often the action is run; the pointer is stored in the action, so the int
// must outlive the description.
TProgramDescription Description(int* Runs = nullptr) {
    TProgramDescription D;
    D.Name = "kestrel16a-settings";
    D.Version = "9.8.7";
    D.Summary = "Show the card.";
    D.Actions = {{"list-cards", {"print the cards", "and exit"}, [Runs](std::ostream& Out) {
                      if (Runs) ++*Runs;
                      Out << "cards: 0\n";
                      // A status that neither help (0) nor a mistake (2) gives, so the program
                      // test can tell that it came from the action.
                      return 3;
                  }}};
    D.ExitStatus = {"0  closed", "3  no card"};
    D.VersionNotice = {"Copyright (C) 2026 ORDAN", "License MIT: <https://opensource.org/licenses/MIT>"};
    D.Report = {"Report problems at <https://www.ordan.example/>."};
    return D;
}

// Empty lines inside the text are kept, but a line feed at its very end adds no extra one. The
// last element is therefore the last line of text.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Result;
    std::istringstream Stream(Text);
    for (std::string Line; std::getline(Stream, Line);) Result.push_back(Line);
    return Result;
}

TEST(ProgramHelp, FollowsTheGnuLayoutAndNamesEveryOption) {
    const std::string Text = HelpText(Description());
    const auto All = Lines(Text);
    // Guards the fixed indexes 0 and 1 and the call to back() below.
    ASSERT_GE(All.size(), 3u);
    EXPECT_EQ(All[0], "Usage: kestrel16a-settings [OPTION]...");
    EXPECT_EQ(All[1], "Show the card.");
    for (const std::string& Line : All) EXPECT_LE(Line.size(), 79u) << "too wide for a terminal: " << Line;
    // MatchesRegex has to match a whole line. The runs of spaces are left open, so the columns can
    // move without breaking the test, but the option and its first help line must share a line.
    EXPECT_THAT(All, testing::Contains(testing::MatchesRegex(" +--list-cards +print the cards")));
    // The second help line of the action has to stand on a line of its own, indented and without
    // the option name.
    EXPECT_THAT(All, testing::Contains(testing::MatchesRegex(" +and exit")));
    EXPECT_THAT(All, testing::Contains(testing::MatchesRegex(" +--help +display this help and exit")));
    EXPECT_THAT(All, testing::Contains(testing::MatchesRegex(" +--version +output version information and exit")));
    // Takes the names from the same list the toolkit offers, so an option added there is also
    // required in the help text.
    for (const TWindowSystemOption& Option : WindowSystemOptions())
        EXPECT_THAT(Text, HasSubstr(std::string(" ") + Option.Name)) << "the window system's options are listed";
    EXPECT_THAT(Text, HasSubstr("\nExit status:\n 0  closed\n 3  no card\n"));
    EXPECT_EQ(All.back(), "Report problems at <https://www.ordan.example/>.");
}

TEST(ProgramHelp, VersionGivesNameVersionAndLicence) {
    EXPECT_EQ(VersionText(Description()),
              "kestrel16a-settings 9.8.7\nCopyright (C) 2026 ORDAN\n"
              "License MIT: <https://opensource.org/licenses/MIT>\n");
}

// What reaches standard output and the error stream while it lives.
struct TCapturedStreams {
    std::ostringstream Out, Err;
    // Setting a new buffer returns the old one, which is kept for the destructor. Members are
    // initialised in the order they are declared, so Out and Err have to stay above the saved
    // pointers.
    std::streambuf* SavedOut = std::cout.rdbuf(Out.rdbuf());
    std::streambuf* SavedErr = std::cerr.rdbuf(Err.rdbuf());
    // Runs before the members are destroyed, so the global streams have their own buffers back by
    // the time Out and Err go away. This also holds when a test leaves its scope early.
    ~TCapturedStreams() {
        std::cout.rdbuf(SavedOut);
        std::cerr.rdbuf(SavedErr);
    }
};

TEST(ProgramBlock, AnswersOnTheCommandLineWithoutWindows) {
    struct TCase {
        const char* Name;
        Args Arguments;
        int Status;
        const char* Out;  // the start of standard output
        const char* Err;  // the error stream, whole
        int Runs;         // runs of the action
    };
    // The statuses are 0 for help and version, 2 for a mistake and 3 from the action itself. Two
    // rows give a valid --list-cards first and still expect no run: a later --help takes
    // precedence over it, and a later mistake stops it.
    const TCase Cases[] = {
        {"Help", {"--help"}, 0, "Usage: kestrel16a-settings [OPTION]...\n", "", 0},
        {"Version", {"--version"}, 0, "kestrel16a-settings 9.8.7\n", "", 0},
        {"HelpBeforeAction", {"--list-cards", "--help"}, 0, "Usage: ", "", 0},
        {"Action", {"--list-cards"}, 3, "cards: 0\n", "", 1},
        {"Mistake",
         {"--list-cards", "--bogus"},
         2,
         "",
         "kestrel16a-settings: unknown option '--bogus'; see 'kestrel16a-settings --help'\n",
         0},
    };
    for (const TCase& Case : Cases) {
        // Adds the case name to the failures reported in this pass of the loop.
        SCOPED_TRACE(Case.Name);
        std::vector<const char*> Argv = {"settings"};
        // Unlike Parse, no closing null is added, so the vector's full size is the count.
        for (const std::string& Argument : Case.Arguments) Argv.push_back(Argument.c_str());
        int Runs = 0;
        // Declared before Program so that the streams are already redirected when its constructor
        // runs, and stay so until it has been destroyed.
        TCapturedStreams Streams;
        const TProgramBlock Program(Description(&Runs), int(Argv.size()), Argv.data());
        EXPECT_FALSE(Program.OpenWindows());
        EXPECT_EQ(Program.ExitStatus(), Case.Status);
        // Searching backwards from position 0 can only match at the start, so this compares a
        // prefix. The help text is long, and its content is checked by the help test.
        EXPECT_EQ(Streams.Out.str().rfind(Case.Out, 0), 0u) << Streams.Out.str();
        EXPECT_EQ(Streams.Err.str(), Case.Err);
        EXPECT_EQ(Runs, Case.Runs);
    }
}

}  // namespace
