/*
 * Reads what a run expects of its library from the command line, then runs the tests. GoogleTest
 * removes its own flags first; the rest fill the global options that the tests read later, and an
 * unknown argument ends the program with status 2 before any test.
 */
#include "DriverTestOptions.h"

#include "driver/HWLINKDefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string_view>

TDriverTestOptions DriverTestOptions;

namespace {

uint32_t ParseChannels(std::string_view List) {
    // Shifting one past the last channel and subtracting 1 sets each lower bit: four channels
    // would give 0x10 - 1 = 0xF.
    if (List == "all") return (uint32_t{1} << HW_ADC_CHANNELS) - 1;
    uint32_t Mask = 0;
    std::istringstream Items{std::string(List)};
    for (std::string Item; std::getline(Items, Item, ',');) Mask |= uint32_t{1} << std::stoi(Item);
    return Mask;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int Index = 1; Index < argc; ++Index) {
        const std::string_view Arg = argv[Index];
        if (Arg.starts_with("--cards=")) DriverTestOptions.Cards = std::stoi(std::string(Arg.substr(8)));
        else if (Arg.starts_with("--dead=")) DriverTestOptions.DeadChannels = ParseChannels(Arg.substr(7));
        else if (Arg.starts_with("--library=")) DriverTestOptions.Library = Arg.substr(10);
        else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[Index]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
