// The chart's clock read anywhere in 64 bits: a clock from outside may jump backwards, past
// either end, or wrap. Two passes, the second where the clock says: it must be placed one
// interval after the first when the readings cannot be trusted, and what assistive
// technology is told must follow the once-a-second rule, with readings too far apart for 64
// bits counted as very far apart.

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Forms.h"

namespace {

constexpr int64_t Least = std::numeric_limits<int64_t>::min();
constexpr int64_t Most = std::numeric_limits<int64_t>::max();

TEST(ChartClock, PassesAtTheEndsOfTheClockArePlacedAndToldByTheRules) {
    struct TCase {
        const char* Name;
        int64_t First, Second;  // the clock at each pass
        int64_t Apart;          // between the passes' times, in milliseconds
        bool ToldAtOnce;        // the second pass's readings, or held back for the timer
    };
    const TCase Cases[] = {
        // The fuzzer's input: the clock moves on 100 ms and wraps to the far end.
        {"a clock that wraps past its largest reading", Most - 10, Least + 89, 100, false},
        {"from the smallest reading to the largest", Least, Most, 100, true},
        {"from the largest reading to the smallest", Most, Least, 100, false},
        {"a clock that runs backwards", 5000, 4000, 100, false},
        {"a second on at the top of the clock", Most - 1000, Most, 1000, true},
        {"a second on from the bottom of the clock", Least, Least + 1000, 1000, true},
        {"less than a second on across zero", -300, 300, 600, false},
        {"further on than any run lasts", 0, int64_t(1) << 51, 100, true},
    };
    TForm Form(nullptr);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* Chart = new TStripChart(&Form);
        int64_t Now = C.First;
        Chart->SetClock([&Now] { return Now; });
        const double First[] = {1.0}, Second[] = {2.0};
        Chart->AddPass(First, 1);
        Now = C.Second;
        Chart->AddPass(Second, 1);
        ASSERT_EQ(Chart->PassCount(), 2);
        EXPECT_EQ(Chart->PassTime(0) - Chart->PassTime(1), C.Apart) << "the second pass's place";
        const String Said = Chart->DescribeAccessible().Description;
        const bool SaysSecond = Said.find("Channel 0 +2.0000 V") != String::npos;
        EXPECT_EQ(SaysSecond, C.ToldAtOnce) << Said;
        if (!C.ToldAtOnce) EXPECT_NE(Said.find("Channel 0 +1.0000 V"), String::npos) << Said;
        delete Chart;
    }
}

}  // namespace
