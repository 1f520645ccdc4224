#pragma once

// What the simulated card measures: a deterministic function of the card, the channel and
// the stand-in's clock, so that a calibration display has something slowly moving to show.

#include <cstdint>

namespace HWSim {

inline constexpr int32_t AdcMidScale = 0x8000;

// The code of a healthy A/D channel at TimeMs. Sequence numbers the channel's conversions
// and picks the noise, so repeated conversions at one instant still differ a little.
uint16_t AdcCode(int Card, int Channel, int64_t TimeMs, uint32_t Sequence);

// Board temperature in tenths of a degree Celsius, drifting slowly around 38 degrees.
int32_t BoardTemperature(int Card, int64_t TimeMs);

}  // namespace HWSim
