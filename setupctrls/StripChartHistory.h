#pragma once
// TChartHistory: the strip chart's passes, newest first, as plain numbers: a ring of a fixed
// number of passes, each with up to MaxChannels readings in volts and its time. It knows
// nothing of windows or drawing; the chart draws from it, and tests and fuzzers use it alone.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

class TChartHistory {
public:
    static constexpr int MaxChannels = 8;
    // Passes held beyond the capacity, older than any shown: enough for the widest reach of
    // a line or mark from beyond the plot's left edge into it.
    static constexpr int64_t Beyond = 16;
    static constexpr double NoReading = std::numeric_limits<double>::quiet_NaN();
    // Bounds the history, whatever a layout asks for.
    static constexpr int64_t MaxPasses = 20000;

    // The passes that SpanMs milliseconds hold at Interval milliseconds apart (both above
    // 0): 1 to MaxPasses.
    static int64_t PassesFor(double SpanMs, double Interval);

    // Room for Capacity passes shown (at least one) and Beyond more, and forgets every pass.
    // Room that cannot be had (std::bad_alloc, std::length_error) leaves the history as it
    // was, passes included. Room once had is kept, so that a run whose span or interval
    // changes allocates only to grow; it is not filled: a span of hours costs its memory
    // only as passes come.
    void Reshape(int64_t Capacity);
    // Forgets every pass; the next one starts the time again.
    void Clear();
    // One pass at clock reading Time (milliseconds): Values[i] is channel i's reading for i
    // below Count and Channels, and a channel without one, or whose value is not a finite
    // number, has none. Returns the pass's time: milliseconds after the first pass held since
    // Clear, never before the previous pass's. A reading before the first pass's, or one so
    // far after it that no run lasts that long, is taken for a clock that jumped: the pass
    // then comes Interval milliseconds after the previous one. Allocates nothing.
    int64_t Add(int64_t Time, int64_t Interval, const double* Values, int Count, int Channels);

    // Passes shown at most, passes shown now, and passes held (those beyond included).
    int64_t Capacity() const { return FCapacity; }
    int64_t Count() const { return FHeld < FCapacity ? FHeld : FCapacity; }
    int64_t Held() const { return FHeld; }
    // Channel's reading Age passes ago (0: the latest), NaN where there is none; and that
    // pass's time as Add returned it, 0 where there is none. Ages up to Held() - 1.
    double Reading(int Channel, int64_t Age) const {
        if (Channel < 0 || Channel >= MaxChannels || Age < 0 || Age >= FHeld) return NoReading;
        return FReadings[size_t(Slot(Age)) * MaxChannels + size_t(Channel)];
    }
    int64_t Time(int64_t Age) const { return Age >= 0 && Age < FHeld ? FTimes[size_t(Slot(Age))] : 0; }

private:
    int64_t Slot(int64_t Age) const { return FHead >= Age ? FHead - Age : FHead - Age + FStore; }

    int64_t FCapacity = 0;
    // Passes in the ring, and passes there is room for.
    int64_t FStore = 0;
    int64_t FRoom = 0;
    // Only the FHeld slots from FHead back have been written since the last Clear; no
    // other is read.
    std::unique_ptr<double[]> FReadings;
    std::unique_ptr<int64_t[]> FTimes;
    // The clock reading of the first pass held.
    int64_t FOrigin = 0;
    int64_t FHead = -1;
    int64_t FHeld = 0;
};
