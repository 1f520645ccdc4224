#include "setupctrls/StripChartLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace StripChartDetail {

double DrawnMaximum(double Minimum, double Maximum) {
    if (Maximum > Minimum) return Maximum;
    // Beyond 2^53 one volt is lost in the rounding: the range must still have a width.
    return Minimum + std::max(1.0, std::fabs(Minimum) * 1e-6);
}

bool Drawable(double Low, double High) {
    if (!std::isfinite(Low) || !std::isfinite(High) || !(High > Low)) return false;
    const double HalfWidth = High / 2 - Low / 2;
    const double Magnitude = std::max(std::fabs(Low), std::fabs(High));
    // A 1 V range passes near 1e9 V (0.5 against 0.0005) but fails near 1e13 V (0.5 against 5).
    return HalfWidth >= 1e-300 && HalfWidth >= Magnitude * 5e-13;
}

double ValueStep(double Low, double High, int MaxIntervals) {
    // Half the range: the whole may exceed the largest number.
    const double Half = High / 2 - Low / 2;
    // Base is a power of ten no larger than an even share of the range, bar rounding; the doubling
    // is added as a logarithm so that it cannot overflow. For 0 to 5 in 10 intervals Base is 0.1,
    // and 0.5 is the first step that fits.
    const double Base = std::pow(10.0, std::floor(std::log10(Half / MaxIntervals) + std::log10(2.0)));
    // The first round wants both limits on the grid, the second takes any step that fits: 0 to 7
    // in 5 intervals has no aligned step and gets 2.
    for (bool Aligned : {true, false})
        for (double Scale : {1.0, 10.0, 100.0})
            for (double M : {1.0, 2.0, 2.5, 5.0}) {
                const double Step = M * Base * Scale;
                if (!std::isfinite(Step) || Step <= 0 || Half / Step * 2 > MaxIntervals + 1e-9) continue;
                const auto OnGrid = [Step](double V) { return std::fabs(V / Step - std::round(V / Step)) < 1e-6; };
                if (!Aligned || (OnGrid(Low) && OnGrid(High))) return Step;
            }
    return Half;
}

int ValueTicks(double Low, double High, double Step, std::array<double, MaxTicks>& Values) {
    const double First = std::ceil(Low / Step - 1e-6) * Step;
    int Count = 0;
    for (int I = 0; Count < MaxTicks; ++I) {
        // Multiplied afresh from First, so that rounding errors do not add up along the axis.
        const double V = First + I * Step;
        if (!std::isfinite(V) || !(V <= High + Step * 1e-6)) break;
        Values[size_t(Count++)] = V;
    }
    return Count;
}

int ValueIntervals(int Height) { return std::clamp(Height / 28, 1, 10); }

int TimeStep(double Seconds, int PlotWidth) {
    // For 60 s on 300 pixels, 10 s would span only 50 pixels, so 15 s with 75 is taken.
    for (int S : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600, 7200, 14400, 21600, 43200, 86400})
        if (S * double(PlotWidth) / Seconds >= 64.0) return S;
    return std::max(1, int(std::ceil(Seconds)));
}

String VoltsLabel(double V, double Step) {
    if (!std::isfinite(V)) return String();
    if (V == 0 || std::fabs(V) < Step * 1e-6) return String("0 V");
    // The decimals that the step needs: 0.0025 V apart needs four, 0.01 V two.
    int Decimals = 0;
    while (Decimals < 15) {
        const double Scaled = Step * std::pow(10.0, Decimals);
        if (std::fabs(Scaled - std::round(Scaled)) <= Scaled * 1e-6) break;
        ++Decimals;
    }
    char Text[64];
    if (std::fabs(V) >= 1e9 || Decimals > 9) {
        // Beyond what fixed decimals show in the axis's width: significant digits enough to
        // tell one line from the next.
        const double Magnitude = std::clamp(std::floor(std::log10(std::fabs(V))), -400.0, 400.0);
        // 3e-12 V at a step of 1e-12 has magnitude -12 and 12 decimals, hence one digit.
        const int Digits = std::clamp(int(Magnitude) + Decimals + 1, 1, 15);
        std::snprintf(Text, sizeof Text, "%.*g", Digits, std::fabs(V));
        return String(V < 0 ? Minus : "+") + Text + " V";
    }
    std::snprintf(Text, sizeof Text, "%.*f", Decimals, std::fabs(V));
    String Digits = Text;
    // Zeros are dropped only after a point, or 10 would become 1; at a step of 0.25, 1.00 becomes
    // 1.
    if (Digits.find('.') != String::npos) {
        while (Digits.back() == '0') Digits.pop_back();
        if (Digits.back() == '.') Digits.pop_back();
    }
    return String(V < 0 ? Minus : "+") + Digits + " V";
}

String RangeLabel(double Minimum, double Maximum) {
    const double High = DrawnMaximum(Minimum, Maximum);
    const double Step = ValueStep(Minimum, High, 10);
    return VoltsLabel(Minimum, Step) + " to " + VoltsLabel(High, Step);
}

}  // namespace StripChartDetail

using namespace StripChartDetail;

TChartValueLabels::TChartValueLabels(double Low, double High, int Intervals)
    : FLow(Low), FHigh(High), FStep(ValueStep(Low, High, Intervals)) {
    FCount = ValueTicks(Low, High, FStep, FValues);
}

// 60 s on 300 pixels gives a step of 15 and five labels, from 0 to 60.
TChartTimeLabels::TChartTimeLabels(double Seconds, int PlotWidth) : FStep(TimeStep(Seconds, std::max(1, PlotWidth))) {
    // Only the seconds the plot spans are labelled, however long a span was asked for.
    while (FCount < MaxTicks && FCount * double(FStep) <= Seconds + 1e-9) ++FCount;
}

String TChartTimeLabels::Text(int I) const {
    return I ? String(Minus) + std::to_string(Seconds(I)) + " s" : String("now");
}
