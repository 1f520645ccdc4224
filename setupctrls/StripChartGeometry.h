#pragma once
// What the strip chart's files share: its margins and colours, where things lie on the
// plot, and how its axes are labelled.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "setupctrls/StripChart.h"

namespace StripChartDetail {

constexpr int MaxTicks = 24;

constexpr TColor PlotBack = RGB(255, 255, 255);
constexpr TColor GridColor = RGB(229, 229, 229);
constexpr TColor ZeroColor = RGB(184, 184, 184);
constexpr TColor EdgeColor = RGB(150, 150, 150);
constexpr TColor SilentText = RGB(160, 160, 160);
// A change of range: black, dashed, unlike any trace.
constexpr TColor MarkColor = RGB(0, 0, 0);
// The keyboard's mark around the plot: a blue that stands out from the traces' grey edge.
constexpr TColor FocusColor = RGB(0, 95, 184);

// The margins around the plot, in logical pixels: value labels at the left, the legend at
// the right, time labels below, and half a label above so the top one fits. The value axis
// is as wide as its widest label needs, with the tick and a gap right of the label and a
// little room left of it; never narrower than MinAxisWidth, which the usual ranges' labels
// fit at the usual text sizes, so that moving between them leaves the plot where it is.
constexpr int MinAxisWidth = 48;
constexpr int LabelGap = 7;
constexpr int AxisPad = 2;
constexpr int LegendWidth = 60;
constexpr int TopMargin = 8;
constexpr int BottomMargin = 20;

// "−" (U+2212): a minus sign as wide as the plus beside it.
constexpr const char* Minus = "\xE2\x88\x92";

// Whether a range from Low to High (High above Low) can be drawn: its width must be a
// number, and its limits must be told apart from the values between them to twelve digits.
bool Drawable(double Low, double High);
// The distance between labelled values: 1, 2, 2.5 or 5 times a power of ten, at most
// MaxIntervals of them over the range; one that puts labels on both ends if there is one.
double ValueStep(double Low, double High, int MaxIntervals);
// The labelled values from Low to High, Step apart, into Values; how many (at most MaxTicks).
int ValueTicks(double Low, double High, double Step, std::array<double, MaxTicks>& Values);
// How many intervals the value axis may have on a plot Height pixels high.
inline int ValueIntervals(int Height) { return std::clamp(Height / 28, 1, 10); }
// Seconds between time labels: enough room for a label such as "−30 s" between two.
int TimeStep(double Seconds, int PlotWidth);
// A value label ("+2.5 V", "−0.005 V", "0 V") with as many decimals as Step needs.
String VoltsLabel(double V, double Step);

}  // namespace StripChartDetail

// Where things lie on the plot's bitmap, in device pixels, for one size and range. Columns
// are counted from the plot's left edge, not the ring's.
struct TStripChart::TGeometry {
    int W = 0, H = 0;
    int Newest = -1;   // the column of the latest pass
    double PerMs = 0;  // columns per millisecond
    double Join = 0;   // passes further apart than this, in milliseconds, are not joined
    int Thick = 1;     // a trace's thickness
    int Mark = 3;      // half the width of an arrowhead at the edge
    double Low = 0, High = 1;
    double ValueStep = 1;
    std::array<double, StripChartDetail::MaxTicks> Values{};  // labelled values, and their rows
    std::array<int, StripChartDetail::MaxTicks> Rows{};
    int RowCount = 0;
    int ZeroRow = -1;
    int TimeStep = 1;  // seconds between labelled times, and their columns
    std::array<int, StripChartDetail::MaxTicks> Columns{};
    int ColumnCount = 0;

    int ColumnAt(int64_t Latest, int64_t Time) const;
    // The row of value V, and whether it lies above (+1) or below (-1) the range. Halves
    // keep the arithmetic finite for limits near the largest numbers.
    int Row(double V, int& Outside) const {
        Outside = V > High ? 1 : V < Low ? -1 : 0;
        if (Outside > 0) return 0;
        if (Outside < 0) return H - 1;
        const double Share = (High / 2 - V / 2) / (High / 2 - Low / 2);
        return int(std::lround(std::clamp(Share, 0.0, 1.0) * (H - 1)));
    }
};
