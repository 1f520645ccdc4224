// Rounding halves to the even neighbour: the same answers in every floating-point rounding
// mode, since a handler or library that changes the mode must not move a control by a pixel.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "toolkit/SysUtils.h"

namespace {

struct TRoundCase {
    const char* Name;
    double Value;
    double Expected;
};

const TRoundCase RoundCases[] = {
    {"Zero", 0.0, 0.0},
    {"HalfGoesDownToZero", 0.5, 0.0},
    {"OneAndAHalfGoesUpToTwo", 1.5, 2.0},
    {"TwoAndAHalfGoesDownToTwo", 2.5, 2.0},
    {"ThreeAndAHalfGoesUpToFour", 3.5, 4.0},
    {"MinusHalfGoesToZero", -0.5, 0.0},
    {"MinusOneAndAHalfGoesToMinusTwo", -1.5, -2.0},
    {"MinusTwoAndAHalfGoesToMinusTwo", -2.5, -2.0},
    {"JustBelowAHalfGoesDown", 0.49999999999999994, 0.0},
    {"JustAboveAHalfGoesUp", 0.5000000000000001, 1.0},
    {"NegativeJustBelowAHalf", -0.49999999999999994, 0.0},
    {"OrdinaryDown", 2.4, 2.0},
    {"OrdinaryUp", 2.6, 3.0},
    {"NegativeOrdinary", -2.6, -3.0},
    {"JumperPinSpacing", 34 / 3.5, 10.0},
    {"LargeHalfToEvenBelow", 2251799813685248.5, 2251799813685248.0},
    {"LargeHalfToEvenAbove", 4503599627370495.5, 4503599627370496.0},
    {"NegativeLargeHalf", -4503599627370495.5, -4503599627370496.0},
    {"LargeWholeStays", 9007199254740994.0, 9007199254740994.0},
    {"HugeStays", 1e300, 1e300},
    {"InfinityStays", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
};

struct TModeCase {
    const char* Name;
    int Mode;
};

const TModeCase Modes[] = {
    {"ToNearest", FE_TONEAREST},
    {"Upward", FE_UPWARD},
    {"Downward", FE_DOWNWARD},
    {"TowardZero", FE_TOWARDZERO},
};

// Puts the rounding mode back however the test ends.
struct TRoundingModeGuard {
    int Saved = std::fegetround();
    ~TRoundingModeGuard() { std::fesetround(Saved); }
};

class TRoundHalfEven : public ::testing::TestWithParam<TModeCase> {};

TEST_P(TRoundHalfEven, HalvesGoToTheEvenNeighbourWhateverTheRoundingMode) {
    TRoundingModeGuard Guard;
    ASSERT_EQ(std::fesetround(GetParam().Mode), 0) << "the processor offers this rounding mode";
    for (const TRoundCase& C : RoundCases) {
        // Read at run time, so that no answer is worked out while compiling, in the
        // compiler's own rounding mode.
        volatile double Value = C.Value;
        EXPECT_EQ(RoundHalfEven(Value), C.Expected) << C.Name << ": " << C.Value;
    }
    volatile double NotANumber = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(RoundHalfEven(NotANumber))) << "NaN stays NaN";
}

INSTANTIATE_TEST_SUITE_P(Modes, TRoundHalfEven, ::testing::ValuesIn(Modes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
