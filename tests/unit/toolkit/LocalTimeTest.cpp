// The time of day as a record gives it: ISO 8601 in the local zone, to the millisecond,
// with the zone's offset from UTC.

#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/SysUtils.h"

namespace {

TEST(LocalTime, GivesTheLocalTimeWithItsOffset) {
    struct TCase {
        const char* Zone;  // POSIX rules, which need no zone files
        int64_t Time;
        const char* Want;
    };
    const TCase Cases[] = {
        {"UTC0", 1797591600123, "2026-12-18T11:00:00.123+00:00"},
        {"CET-1", 1797591600123, "2026-12-18T12:00:00.123+01:00"},
        // West of Greenwich, with minutes, across midnight.
        {"NST3:30", 1797553800000, "2026-12-17T21:00:00.000-03:30"},
        {"IST-5:30", 1797553800999, "2026-12-18T06:00:00.999+05:30"},
        // Before 1970 the milliseconds still count forwards within their second.
        {"UTC0", -1, "1969-12-31T23:59:59.999+00:00"},
    };
    for (const TCase& C : Cases) {
        const TTimeZoneScope Zone(C.Zone);
        EXPECT_EQ(LocalIsoTime(C.Time), C.Want) << C.Zone << " " << C.Time;
    }
}

}  // namespace
