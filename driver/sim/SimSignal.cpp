#include "driver/sim/SimSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace HWSim {

namespace {

// A small integer hash (from the family of splitmix finalisers), enough for noise that is
// the same on every run.
uint32_t Mix(uint32_t X) {
    X ^= X >> 16;
    X *= 0x7FEB352Du;
    X ^= X >> 15;
    X *= 0x846CA68Bu;
    X ^= X >> 16;
    return X;
}

double Sine(int64_t TimeMs, double PeriodMs, double Phase) {
    // The remainder keeps the argument small, so precision does not fade over long runs.
    const double Within = static_cast<double>(TimeMs % static_cast<int64_t>(PeriodMs));
    return std::sin(2.0 * std::numbers::pi * Within / PeriodMs + Phase);
}

}  // namespace

uint16_t AdcCode(int Card, int Channel, int64_t TimeMs, uint32_t Sequence) {
    const double Amplitude = 1500.0 + 150.0 * Channel;   // at most 3750
    const double PeriodMs = 20000.0 + 1300.0 * Channel;  // 20 s to 39.5 s
    const double Phase = 0.7 * Channel + 1.9 * Card;
    const int Offset = (Card * 7 + Channel * 13) % 64 - 32;
    const uint32_t Seed = Mix(Sequence * 0x9E3779B9u + static_cast<uint32_t>(Card * 16 + Channel));
    const int Noise = static_cast<int>(Seed % 9) - 4;
    const double Code = AdcMidScale + Offset + Noise + Amplitude * Sine(TimeMs, PeriodMs, Phase);
    return static_cast<uint16_t>(std::clamp(std::lround(Code), 0L, 0xFFFFL));
}

int32_t BoardTemperature(int Card, int64_t TimeMs) {
    return 380 + 5 * Card + static_cast<int32_t>(std::lround(15.0 * Sine(TimeMs, 300000.0, Card)));
}

}  // namespace HWSim
