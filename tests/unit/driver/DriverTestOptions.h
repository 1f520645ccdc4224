#pragma once

// What a run of the driver test program is told about the library it meets. The binding
// itself reads nothing of the kind: each test registration states its scenario twice, once
// in the stand-in's environment and once here, so a test knows what to expect.

#include <cstdint>
#include <string>

struct TDriverTestOptions {
    int Cards = -1;             // --cards=N: cards the stand-in simulates
    uint32_t DeadChannels = 0;  // --dead=a,b,...: channels it reports as dead ("all" for every one)
    std::string Library;        // --library=PATH: a stand-in to load by path
};

extern TDriverTestOptions DriverTestOptions;
