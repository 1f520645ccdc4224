// The main of every benchmark program: the windows on the offscreen platform, so that a
// run measures the same with or without a display, and one application object.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
#ifdef KESTREL_BENCH_SCREEN
    // A window wider than the screen would be shrunk to it and scrolled: a program that
    // measures screen-wide windows gets a screen that holds them.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KESTREL_BENCH_SCREEN);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TApplicationHost Host;
    RegisterSetupCtrls();
    // A box would block the run; say what it was instead.
    Application->MessageBoxAnswerer = [](const String& Text, const String&, unsigned) {
        std::fprintf(stderr, "message box: %s\n", Text.c_str());
        return IDOK;
    };
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
