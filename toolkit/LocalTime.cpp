/*
 * Formats milliseconds since 1970 as local ISO 8601 time with its UTC offset, and reads such a
 * count from the system clock.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "toolkit/SysUtils.h"

String LocalIsoTime(int64_t MillisecondsSinceEpoch) {
    // Whole seconds rounded down, so that the milliseconds of a time before 1970 stay 0 to 999.
    int64_t Seconds = MillisecondsSinceEpoch / 1000, Milliseconds = MillisecondsSinceEpoch % 1000;
    // Division truncates toward zero: -1 gives 0 s and -1 ms, corrected here to -1 s and 999 ms.
    if (Milliseconds < 0) Milliseconds += 1000, --Seconds;
    const std::time_t T = std::time_t(Seconds);
    std::tm Local{};
    if (!localtime_r(&T, &Local)) return String();
    const long Offset = Local.tm_gmtoff / 60;
    char Text[64];
    // The sign is printed separately, so -210 minutes gives -03:30.
    std::snprintf(Text, sizeof Text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", Local.tm_year + 1900,
                  Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min, Local.tm_sec, int(Milliseconds),
                  Offset < 0 ? '-' : '+', std::labs(Offset) / 60, std::labs(Offset) % 60);
    return Text;
}

int64_t WallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
