/*
 * Keeps the latest passes in a ring of parallel arrays, one time and MaxChannels readings to a
 * slot. Reshape must give the ring its size before Add stores anything. Each Add then moves the
 * head on by one slot, overwriting the oldest pass once the ring is full.
 */
#include "setupctrls/StripChartHistory.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "setupctrls/StripChartClock.h"

int64_t TChartHistory::PassesFor(double SpanMs, double Interval) {
    // Clamped as a double, so a huge quotient never reaches the integer cast; 60000 ms at 250 ms
    // gives 240.
    return int64_t(std::clamp(std::round(SpanMs / Interval), 1.0, double(MaxPasses)));
}

void TChartHistory::Reshape(int64_t Capacity) {
    Capacity = std::max<int64_t>(Capacity, 1);
    // No array is larger than the largest difference of two pointers.
    constexpr size_t Largest = PTRDIFF_MAX / (MaxChannels * sizeof(double));
    int64_t Store = 0;
    if (__builtin_add_overflow(Capacity, Beyond, &Store) || uint64_t(Store) > Largest)
        throw std::length_error("The chart's history cannot hold that many passes.");
    if (Store > FRoom) {
        // Both allocations before anything changes: either may fail.
        auto NewReadings = std::make_unique_for_overwrite<double[]>(size_t(Store) * MaxChannels);
        auto NewTimes = std::make_unique_for_overwrite<int64_t[]>(size_t(Store));
        FReadings = std::move(NewReadings);
        FTimes = std::move(NewTimes);
        FRoom = Store;
    }
    FCapacity = Capacity;
    // The ring wraps at FStore, which may be smaller than the room kept in FRoom.
    FStore = Store;
    Clear();
}

void TChartHistory::Clear() {
    FHead = -1;
    FHeld = 0;
}

int64_t TChartHistory::Add(int64_t Time, int64_t Interval, const double* Values, int Count, int Channels) {
    if (FStore <= 0) return 0;
    if (FHeld == 0) FOrigin = Time;
    // Read before FHead moves, while age 0 is still the pass before this one.
    const int64_t Previous = FHeld ? this->Time(0) : 0;
    // 2^50 ms is some 35,000 years: beyond it, the clock is wrong, not the run long.
    const int64_t Apart = ClockApart(Time, FOrigin);
    int64_t Since = Apart < 0 || Apart > int64_t(1) << 50 ? ClockAfter(Previous, Interval) : Apart;
    Since = std::max(Since, Previous);
    FHead = FHead + 1 == FStore ? 0 : FHead + 1;
    FHeld = std::min(FHeld + 1, FStore);
    FTimes[size_t(FHead)] = Since;
    double* Slot = &FReadings[size_t(FHead) * MaxChannels];
    // Every channel is written, since the slot may hold an overwritten pass's readings or
    // uninitialised memory.
    for (int I = 0; I < MaxChannels; ++I)
        Slot[I] = Values && I < Count && I < Channels && std::isfinite(Values[I]) ? Values[I] : NoReading;
    return Since;
}
