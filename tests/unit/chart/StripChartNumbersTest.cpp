// The strip chart's plain parts at their limits, without a window: clock arithmetic at the
// ends of 64 bits, the pace of what assistive technology is told, a history that cannot
// have the room it is asked for, and the columns of times far from the latest.

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <stdexcept>

#include "setupctrls/StripChartClock.h"
#include "setupctrls/StripChartGeometry.h"
#include "setupctrls/StripChartHistory.h"
#include "setupctrls/StripChartSpeechPace.h"

namespace {

// Calls the chart's clock functions, speech pace, history and geometry directly and compares their
// answers with tables of worked cases, so no case waits on a timer or a real clock. The pace and
// the history carry state from call to call, so each of their cases starts with a fresh object.
// The geometry is built once and asked for every column.
constexpr int64_t Least = std::numeric_limits<int64_t>::min();
constexpr int64_t Most = std::numeric_limits<int64_t>::max();

TEST(ChartClock, SumsAndDifferencesSaturateInTheDirectionTheyLie) {
    struct TCase {
        const char* Name;
        int64_t A, B;
        int64_t Apart;  // ClockApart(A, B)
        int64_t After;  // ClockAfter(A, B)
    };
    // ClockApart is A less B and ClockAfter is A plus B, each stopping at the end it would pass.
    // Least + 89 less Most - 10 lies far below Least, so it gives Least, while their sum fits and
    // is exactly 78. -1 less Most is Least itself, reached without saturating.
    const TCase Cases[] = {
        {"readings an ordinary run apart", 5000, 4000, 1000, 9000},
        {"a clock that wrapped past its largest reading", Least + 89, Most - 10, Least, 78},
        {"the smallest reading less the largest", Least, Most, Least, -1},
        {"the largest reading less the smallest", Most, Least, Most, -1},
        {"exactly the smallest difference", -1, Most, Least, Most - 1},
        {"past the top", Most, 1, Most - 1, Most},
        {"past the bottom", Least, -1, Least + 1, Least},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(ClockApart(C.A, C.B), C.Apart) << C.Name;
        EXPECT_EQ(ClockAfter(C.A, C.B), C.After) << C.Name;
    }
}

TEST(ChartSpeechPace, ReadingsAreToldOnceASecondAndHeldBackNoLongerThanThat) {
    struct TCase {
        const char* Name;
        int64_t Told, Now;  // the clock at the last telling, and now
        TSpeechTurn Turn;   // for the next pass's readings
        unsigned Wait;      // for the timer, when held back
    };
    // A reading 400 ms after the last telling waits the remaining 600. When the clock has gone
    // backwards the time passed cannot be known, so the wait is a whole second and no longer.
    const TCase Cases[] = {
        {"within the second", 0, 400, TSpeechTurn::HoldBack, 600},
        {"a second later", 0, 1000, TSpeechTurn::TellNow, 0},
        {"a clock that runs backwards", 5000, 4000, TSpeechTurn::HoldBack, 1000},
        {"a clock that wraps past its largest reading", Most - 10, Least + 89, TSpeechTurn::HoldBack, 1000},
        {"from the smallest reading to the largest", Least, Most, TSpeechTurn::TellNow, 0},
        {"from the largest reading to the smallest", Most, Least, TSpeechTurn::HoldBack, 1000},
    };
    for (const TCase& C : Cases) {
        TChartSpeechPace Pace;
        Pace.Told(C.Told, 1);
        EXPECT_EQ(Pace.Turn(C.Now, 1, false), TSpeechTurn::AlreadyTold) << C.Name;
        EXPECT_EQ(Pace.Turn(C.Now, 2, false), C.Turn) << C.Name;
        // Asking for a turn must not count as telling: after this forced answer, HoldFor still
        // measures from Told, giving 600 in the first case and not 1000.
        EXPECT_EQ(Pace.Turn(C.Now, 2, true), TSpeechTurn::TellNow) << C.Name << ": forced";
        if (C.Turn == TSpeechTurn::HoldBack) EXPECT_EQ(Pace.HoldFor(C.Now), C.Wait) << C.Name;
    }
}

TEST(ChartHistory, RoomThatCannotBeHadLeavesTheHistoryAsItWas) {
    struct TCase {
        const char* Name;
        int64_t Capacity;
    };
    // At 8 bytes a double, 2^60 passes of a single reading already need 2^63 bytes.
    const TCase Cases[] = {
        {"more passes than 64 bits count", Most},
        {"more bytes than an array holds", int64_t(1) << 60},
    };
    for (const TCase& C : Cases) {
        TChartHistory History;
        History.Reshape(300);
        for (int I = 0; I < 5; ++I) {
            const double Values[] = {double(I)};
            History.Add(1000 + I * 100, 100, Values, 1, 1);
        }
        bool Refused = false;
        try {
            // Either exception counts as a refusal, since a standard container may throw
            // length_error for a size beyond its limit and bad_alloc when memory cannot be had.
            History.Reshape(C.Capacity);
        } catch (const std::bad_alloc&) {
            Refused = true;
        } catch (const std::length_error&) {
            Refused = true;
        }
        EXPECT_TRUE(Refused) << C.Name << ": room for " << C.Capacity << " passes";
        EXPECT_EQ(History.Capacity(), 300) << C.Name;
        ASSERT_EQ(History.Count(), 5) << C.Name;
        // Index 0 is the newest pass and 4 the oldest, whose time is 0 because times count from
        // the first pass.
        EXPECT_EQ(History.Reading(0, 0), 4.0) << C.Name;
        EXPECT_EQ(History.Time(4), 0) << C.Name;
        // The ring still turns as it did.
        const double Next[] = {5.0};
        // Clock 1500 less the first pass's 1000 gives 500; the first pass, now the sixth back,
        // must still read 0.0.
        EXPECT_EQ(History.Add(1500, 100, Next, 1, 1), 500) << C.Name;
        EXPECT_EQ(History.Reading(0, 5), 0.0) << C.Name;
    }
}

TEST(ChartGeometry, TimesFarFromTheLatestLieFarOffThePlot) {
    // 400 columns for 30 s: the latest pass a few columns in from the right edge.
    const TChartGeometry G(400, 100, 1.0, 30000, 100, TChartValueLabels(-10, 10, 4), TChartTimeLabels(30, 400));
    ASSERT_GT(G.Newest, 300);
    struct TCase {
        const char* Name;
        int64_t Latest, Time;
        int Column;
    };
    // The 30,000 ms span covers more than 300 columns, so 2^40 ms would be over 10^10 columns,
    // more than a 32-bit int holds. Columns therefore stop at Far left of column 0 or Far right of
    // Newest.
    const TCase Cases[] = {
        {"the latest pass", 7000, 7000, G.Newest},
        {"the span before the latest", 30000, 0, 0},
        {"the oldest reading at the newest's end of the clock", Most, Least, -TChartGeometry::Far},
        {"the newest reading at the oldest's end of the clock", Least, Most, G.Newest + TChartGeometry::Far},
        {"2^40 ms after the latest", 0, int64_t(1) << 40, G.Newest + TChartGeometry::Far},
        {"2^40 ms before the latest", int64_t(1) << 40, 0, -TChartGeometry::Far},
    };
    for (const TCase& C : Cases) EXPECT_EQ(G.ColumnAt(C.Latest, C.Time), C.Column) << C.Name;
}

}  // namespace
