#pragma once
// The strip chart's axes as plain numbers and text: which values and times are labelled,
// and what each label says. Nothing here draws or measures; the chart places and paints
// what these say.

#include <array>

#include "toolkit/SysUtils.h"

namespace StripChartDetail {

constexpr int MaxTicks = 24;

// "−" (U+2212): a minus sign as wide as the plus beside it.
constexpr const char* Minus = "\xE2\x88\x92";

// The top of the range drawn for limits Minimum and Maximum: Maximum, unless that is not
// above Minimum; then one volt above it (a millionth of Minimum where that is more, so that
// it stays a range beyond 2^53).
double DrawnMaximum(double Minimum, double Maximum);
// Whether a range from Low to High (High above Low) can be drawn: its width must be a
// number, and its limits must be told apart from the values between them to twelve digits.
bool Drawable(double Low, double High);
// The distance between labelled values: 1, 2, 2.5 or 5 times a power of ten, at most
// MaxIntervals of them over the range; one that puts labels on both ends if there is one.
double ValueStep(double Low, double High, int MaxIntervals);
// The labelled values from Low to High, Step apart, into Values; how many (at most MaxTicks).
int ValueTicks(double Low, double High, double Step, std::array<double, MaxTicks>& Values);
// How many intervals the value axis may have on a plot Height logical pixels high.
int ValueIntervals(int Height);
// Seconds between time labels: enough room for a label such as "−30 s" between two.
int TimeStep(double Seconds, int PlotWidth);
// A value label ("+2.5 V", "−0.005 V", "0 V") with as many decimals as Step needs.
String VoltsLabel(double V, double Step);
// A range as a person reads it: "−5 V to +5 V", from Minimum to the top drawn for it.
String RangeLabel(double Minimum, double Maximum);

}  // namespace StripChartDetail

// The value axis of a range from Low to High (drawable, High above Low) with room for
// Intervals intervals: the labelled values, lowest first, and their texts.
class TChartValueLabels {
public:
    TChartValueLabels() = default;
    TChartValueLabels(double Low, double High, int Intervals);
    double Low() const { return FLow; }
    double High() const { return FHigh; }
    double Step() const { return FStep; }
    int Count() const { return FCount; }
    double Value(int I) const { return FValues[size_t(I)]; }
    String Text(int I) const { return StripChartDetail::VoltsLabel(Value(I), FStep); }

private:
    double FLow = 0, FHigh = 1, FStep = 1;
    std::array<double, StripChartDetail::MaxTicks> FValues{};
    int FCount = 0;
};

// The time axis of a plot that shows Seconds on PlotWidth logical pixels: a label every
// Step() seconds back from the latest pass, "now" first, as far back as the plot reaches.
class TChartTimeLabels {
public:
    TChartTimeLabels() = default;
    TChartTimeLabels(double Seconds, int PlotWidth);
    int Step() const { return FStep; }
    int Count() const { return FCount; }
    // Label I stands Seconds(I) before the latest pass.
    int Seconds(int I) const { return I * FStep; }
    String Text(int I) const;

private:
    int FStep = 1;
    int FCount = 0;
};
