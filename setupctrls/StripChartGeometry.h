#pragma once
// TChartGeometry: where things lie on the strip chart's plot, in device pixels, for one size,
// span and range: the column of a pass's time, the row of a reading, the grid. Plain
// numbers: the chart draws by it, and tests and fuzzers use it without a window.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "setupctrls/StripChartLabels.h"

struct TChartGeometry {
    TChartGeometry() = default;
    // A plot Width by Height device pixels, Ratio of them to a logical pixel, that shows
    // SpanMs milliseconds of passes Interval milliseconds apart, with these axes.
    TChartGeometry(int Width, int Height, double Ratio, double SpanMs, int64_t Interval,
                   const TChartValueLabels& Values, const TChartTimeLabels& Times);

    // Columns are counted from the plot's left edge, whatever column of a bitmap it lies in.
    int W = 0, H = 0;
    int Newest = -1;   // the column of the latest pass
    double PerMs = 0;  // columns per millisecond
    double Join = 0;   // passes further apart than this, in milliseconds, are not joined
    int Thick = 1;     // a trace's thickness
    int Mark = 3;      // half the width of an arrowhead at the edge
    double Low = 0, High = 1;
    TChartValueLabels Values;  // labelled values, and their rows
    std::array<int, StripChartDetail::MaxTicks> Rows{};
    int ZeroRow = -1;
    TChartTimeLabels Times;  // labelled times, and their columns
    std::array<int, StripChartDetail::MaxTicks> Columns{};

    // A column this far off the plot, or further, is reported as this far: far enough to
    // be off any plot, near enough that sums of a few such columns stay within an int.
    static constexpr int Far = 1000000;
    // The column of the pass at Time when the latest is at Latest (both clock times in
    // milliseconds, any two): left of 0 for one too old to show, at most Newest + Far.
    int ColumnAt(int64_t Latest, int64_t Time) const;
    // The row of value V, and whether it lies above (+1) or below (-1) the range. Halves
    // keep the arithmetic finite for limits near the largest numbers.
    int Row(double V, int& Outside) const {
        Outside = V > High ? 1 : V < Low ? -1 : 0;
        if (Outside > 0) return 0;
        if (Outside < 0) return H - 1;
        const double Share = (High / 2 - V / 2) / (High / 2 - Low / 2);
        return int(std::lround(std::fmin(std::fmax(Share, 0.0), 1.0) * (H - 1)));
    }
};
