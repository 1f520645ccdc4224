#pragma once

// The stand-in's own settings, read from its environment once, when it is loaded.

#include <cstdint>

namespace HWSim {

inline constexpr int DefaultCardCount = 1;

struct TSimConfig {
    int CardCount = DefaultCardCount;
    uint32_t DeadChannels = 0;  // bit n: A/D channel n gives no reading
};

// KESTREL_SIM_CARDS: a decimal number, clamped to 0..HW_MAX_CARDS; anything else (or
// nothing) gives DefaultCardCount.
int ParseCardCount(const char* Text);

// KESTREL_SIM_DEAD_CHANNELS: "all", or channel numbers separated by commas or spaces.
// Items that are not a channel number are skipped.
uint32_t ParseDeadChannels(const char* Text);

TSimConfig ReadSimConfig();

}  // namespace HWSim
