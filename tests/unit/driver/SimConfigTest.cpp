// The stand-in's reading of its own environment variables.

#include "driver/sim/SimConfig.h"

#include "driver/HWLINKDefs.h"

#include <gtest/gtest.h>

using HWSim::DefaultCardCount;
using HWSim::ParseCardCount;
using HWSim::ParseDeadChannels;

namespace {

constexpr uint32_t Bit(int Channel) { return uint32_t{1} << Channel; }

// Subtracting 1 from the bit just above the last channel sets each bit below it, as Bit(4) - 1 is
// 0xF.
constexpr uint32_t AllChannels = Bit(HW_ADC_CHANNELS) - 1;

// A variable's text (nullptr: not set) and what the stand-in makes of it.
template <class T>
struct TReading {
    const char* Name;
    const char* Text;
    T Expected;
};

// The array is taken by reference so that its length N is deduced and a table can grow freely.
// EXPECT lets the remaining cases run after a failure, and the case's name tells which one failed.
template <class T, class TParse, std::size_t N>
void ExpectReadings(TParse Parse, const TReading<T> (&Cases)[N]) {
    for (const TReading<T>& Case : Cases) EXPECT_EQ(Parse(Case.Text), Case.Expected) << Case.Name;
}

}  // namespace

TEST(SimConfig, CardCountIsClampedAndGarbageGivesTheDefault) {
    // The whole text must be one number, apart from spaces around it, so "3x" gives the default
    // and not 3. A number out of range is clamped to 0 or HW_MAX_CARDS, even one too long for an
    // integer.
    const TReading<int> Cases[] = {
        {"unset", nullptr, DefaultCardCount},
        {"empty", "", DefaultCardCount},
        {"zero", "0", 0},
        {"three", "3", 3},
        {"signed", "+5", 5},
        {"surrounded by spaces", " 4 ", 4},
        {"the most", "16", HW_MAX_CARDS},
        {"one too many", "17", HW_MAX_CARDS},
        {"far too many", "99999999999999999999999", HW_MAX_CARDS},
        {"negative", "-2", 0},
        {"letters", "abc", DefaultCardCount},
        {"trailing letters", "3x", DefaultCardCount},
        {"a sign alone", "-", DefaultCardCount},
        {"a fraction", "2.5", DefaultCardCount},
    };
    ExpectReadings(ParseCardCount, Cases);
}

TEST(SimConfig, DeadChannelsAreAllOrAListWithBadItemsSkipped) {
    // Commas and spaces both separate items. A bad item is dropped without spoiling the others:
    // "x,7,,all9" keeps only channel 7.
    const TReading<uint32_t> Cases[] = {
        {"unset", nullptr, 0},
        {"empty", "", 0},
        {"all", "all", AllChannels},
        {"all, any case, with spaces", " ALL ", AllChannels},
        {"one channel", "7", Bit(7)},
        {"commas", "0,3,15", Bit(0) | Bit(3) | Bit(15)},
        {"spaces", "5 9", Bit(5) | Bit(9)},
        {"out of range", "16,-1,2", Bit(2)},
        {"garbage between", "x,7,,all9", Bit(7)},
        {"nothing usable", "none", 0},
    };
    ExpectReadings(ParseDeadChannels, Cases);
}
