#include "setupctrls/StripChartGeometry.h"

TChartGeometry::TChartGeometry(int Width, int Height, double Ratio, double SpanMs, int64_t Interval,
                               const TChartValueLabels& ValueLabels, const TChartTimeLabels& TimeLabels)
    : W(Width), H(Height), Values(ValueLabels), Times(TimeLabels) {
    Thick = std::max(1, int(std::lround(1.5 * Ratio)));
    Mark = std::max(2, int(std::lround(3.0 * Ratio)));
    Newest = W - 1 - Mark;
    PerMs = Newest > 0 && SpanMs > 0 ? Newest / SpanMs : 0.0;
    Join = 3.0 * double(Interval);
    Low = Values.Low();
    High = Values.High();
    int Outside = 0;
    for (int I = 0; I < Values.Count(); ++I) Rows[size_t(I)] = Row(std::clamp(Values.Value(I), Low, High), Outside);
    if (Low < 0 && High > 0) ZeroRow = Row(0.0, Outside);
    for (int I = 0; I < Times.Count(); ++I)
        Columns[size_t(I)] = Newest - int(std::lround(Times.Seconds(I) * 1000.0 * PerMs));
}

// Both times are rounded to columns on their own, so that a pass stays in its column as
// newer ones come. Each lies within 1e15 columns, so their difference is exact in 64 bits,
// and is clamped before it becomes an int.
int TChartGeometry::ColumnAt(int64_t Latest, int64_t Time) const {
    const auto At = [this](int64_t T) { return int64_t(std::llround(std::clamp(double(T) * PerMs, -1e15, 1e15))); };
    const int64_t Column = int64_t(Newest) - (At(Latest) - At(Time));
    return int(std::clamp<int64_t>(Column, -Far, int64_t(Newest) + Far));
}
