#include "toolkit/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The bytes, split at each zero byte, are the arguments. Whatever they are, the line either
// parses or gives one short line of printable text; what is passed on to Qt is a copy of
// arguments that were given, in their order.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::vector<std::string> Arguments(1, "settings");
    std::string Current;
    for (size_t Index = 0; Index < Size; ++Index) {
        if (Data[Index] == 0) {
            Arguments.push_back(Current);
            Current.clear();
        } else Current += char(Data[Index]);
    }
    Arguments.push_back(Current);
    std::vector<const char*> Argv;
    for (const std::string& Argument : Arguments) Argv.push_back(Argument.c_str());
    Argv.push_back(nullptr);
    const TCommandLine Line = ParseCommandLine(int(Arguments.size()), Argv.data(), {"list-cards"});
    for (const char C : Line.Error)
        if (C < 0x20 || C >= 0x7F) std::abort();
    // Two quoted arguments at most, each of 48 bytes escaped to four characters at most.
    if (Line.Error.size() > 600) std::abort();
    size_t Next = 1;
    for (const std::string& Passed : Line.WindowSystemArguments) {
        while (Next < Arguments.size() && Arguments[Next] != Passed) ++Next;
        if (Next++ >= Arguments.size()) std::abort();
    }
    if (!Line.Error.empty()) return 0;
    if (Line.Options.size() > 1) std::abort();  // given twice is an error
    return 0;
}
