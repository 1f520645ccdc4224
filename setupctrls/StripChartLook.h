#pragma once
// How the strip chart looks: its colours, and the margins around its plot.

#include "toolkit/Types.h"

namespace StripChartDetail {

constexpr TColor PlotBack = RGB(255, 255, 255);
constexpr TColor GridColor = RGB(229, 229, 229);
constexpr TColor ZeroColor = RGB(184, 184, 184);
constexpr TColor EdgeColor = RGB(150, 150, 150);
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

}  // namespace StripChartDetail
