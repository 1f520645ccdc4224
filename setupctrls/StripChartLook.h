#pragma once
// How the strip chart looks: its colours, and the margins around its plot.

#include "toolkit/Types.h"

namespace StripChartDetail {

// The plot takes the desktop's colours for the inside of a view: its background, and its
// text for a change of range (dashed, unlike any trace). The grid and the zero line lie
// between the two, this many 255ths of the way from the background to the text.
constexpr int GridShade = 26;
constexpr int ZeroShade = 71;
constexpr TColor EdgeColor = RGB(150, 150, 150);
// The keyboard's mark around the plot: a blue that stands out from the traces' grey edge.
constexpr TColor FocusColor = RGB(0, 95, 184);

// The margins around the plot, in logical pixels, at the least (larger text takes more): value
// labels at the left, the legend at the right, time labels below, and half a label above so
// the top one fits. The value axis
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
