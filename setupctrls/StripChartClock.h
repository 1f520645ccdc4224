#pragma once
// Arithmetic on the chart's clock readings: milliseconds from any origin, as a clock read
// from outside gives them, which may jump anywhere, backwards or past either end of 64 bits.
// Sums and differences saturate: two readings too far apart for 64 bits are as far apart as
// 64 bits go, in the direction they lie, which every use here reads as "very far apart".

#include <cstdint>
#include <limits>

// Later - Earlier, in milliseconds.
inline int64_t ClockApart(int64_t Later, int64_t Earlier) {
    int64_t Apart = 0;
    if (!__builtin_sub_overflow(Later, Earlier, &Apart)) return Apart;
    return Later > Earlier ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The reading Milliseconds after Time (before it, when negative).
inline int64_t ClockAfter(int64_t Time, int64_t Milliseconds) {
    int64_t Sum = 0;
    if (!__builtin_add_overflow(Time, Milliseconds, &Sum)) return Sum;
    return Milliseconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
