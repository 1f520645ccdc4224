// The strip chart's drawing: the columns of the plot from the history, the axes, the legend
// and the keyboard's mark around them, and the axes' labels.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "setupctrls/StripChartGeometry.h"

namespace StripChartDetail {

bool Drawable(double Low, double High) {
    if (!std::isfinite(Low) || !std::isfinite(High) || !(High > Low)) return false;
    const double HalfWidth = High / 2 - Low / 2;
    const double Magnitude = std::max(std::fabs(Low), std::fabs(High));
    return HalfWidth >= 1e-300 && HalfWidth >= Magnitude * 5e-13;
}

double ValueStep(double Low, double High, int MaxIntervals) {
    // Half the range: the whole may exceed the largest number.
    const double Half = High / 2 - Low / 2;
    const double Base = std::pow(10.0, std::floor(std::log10(Half / MaxIntervals) + std::log10(2.0)));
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
        const double V = First + I * Step;
        if (!std::isfinite(V) || !(V <= High + Step * 1e-6)) break;
        Values[size_t(Count++)] = V;
    }
    return Count;
}

int TimeStep(double Seconds, int PlotWidth) {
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
        const int Digits = std::clamp(int(Magnitude) + Decimals + 1, 1, 15);
        std::snprintf(Text, sizeof Text, "%.*g", Digits, std::fabs(V));
        return String(V < 0 ? Minus : "+") + Text + " V";
    }
    std::snprintf(Text, sizeof Text, "%.*f", Decimals, std::fabs(V));
    String Digits = Text;
    if (Digits.find('.') != String::npos) {
        while (Digits.back() == '0') Digits.pop_back();
        if (Digits.back() == '.') Digits.pop_back();
    }
    return String(V < 0 ? Minus : "+") + Digits + " V";
}

}  // namespace StripChartDetail

using namespace StripChartDetail;

namespace {

uint32_t Pixel(TColor C) { return 0xFF000000u | uint32_t(GetRValue(C)) << 16 | GetGValue(C) << 8 | GetBValue(C); }

}  // namespace

// Draws columns From to To (excluded) of the plot from the history alone, so that any run
// of columns comes out the same whether drawn alone or with its neighbours. Column X of the
// plot lies in column (X + FRing) mod W of the bitmap.
void TStripChart::RenderColumns(const TGeometry& G, int From, int To) {
    From = std::max(From, 0);
    To = std::min(To, G.W);
    if (From >= To || G.H <= 0) return;
    auto* Base = reinterpret_cast<uint32_t*>(FPlot->ScanLine(0));
    const ptrdiff_t Stride = G.H > 1 ? reinterpret_cast<uint32_t*>(FPlot->ScanLine(1)) - Base : G.W;
    const int Ring = FRing;
    const auto Fill = [&](int X1, int X2, int Y1, int Y2, uint32_t Colour) {
        X1 = std::max(X1, From);
        X2 = std::min(X2, To - 1);
        Y1 = std::max(Y1, 0);
        Y2 = std::min(Y2, G.H - 1);
        if (X1 > X2 || Y1 > Y2) return;
        // At most two runs of the bitmap: up to its right edge, and on from its left.
        const int P1 = (X1 + Ring) % G.W, P2 = (X2 + Ring) % G.W;
        for (int Y = Y1; Y <= Y2; ++Y) {
            uint32_t* Row = Base + Y * Stride;
            if (P1 <= P2) std::fill(Row + P1, Row + P2 + 1, Colour);
            else {
                std::fill(Row + P1, Row + G.W, Colour);
                std::fill(Row, Row + P2 + 1, Colour);
            }
        }
    };

    Fill(From, To - 1, 0, G.H - 1, Pixel(PlotBack));
    for (int I = 0; I < G.RowCount; ++I) Fill(From, To - 1, G.Rows[I], G.Rows[I], Pixel(GridColor));
    for (int I = 0; I < G.ColumnCount; ++I) Fill(G.Columns[I], G.Columns[I], 0, G.H - 1, Pixel(GridColor));
    if (G.ZeroRow >= 0) Fill(From, To - 1, G.ZeroRow, G.ZeroRow, Pixel(ZeroColor));
    if (FCount == 0 || G.Newest < 0) return;

    const int64_t Latest = HeldTime(0);
    const auto Column = [&](int Age) { return G.ColumnAt(Latest, HeldTime(Age)); };
    const auto Joined = [&](int Channel, int Age) {
        return Age >= 0 && Age + 1 < FHeld && std::isfinite(Held(Channel, Age)) &&
               std::isfinite(Held(Channel, Age + 1)) && double(HeldTime(Age) - HeldTime(Age + 1)) <= G.Join;
    };
    // A trace is its thickness wide and high around the line; an arrowhead reaches Mark.
    const int Reach = int(std::ceil(G.Join * G.PerMs)) + G.Thick + G.Mark + 2;
    // The newest pass that can reach these columns: columns fall as passes age.
    int FirstAge = 0;
    for (int Lo = 0, Hi = FHeld; Lo < Hi;) {
        const int Mid = Lo + (Hi - Lo) / 2;
        if (Column(Mid) > To + Reach) Lo = Mid + 1;
        else Hi = Mid;
        FirstAge = Lo;
    }
    FirstAge = std::max(0, FirstAge - 1);
    const int Up = (G.Thick - 1) / 2, Down = G.Thick / 2;

    // A line from (X0, Y0) to (X1, Y1), X0 <= X1: in every column it covers the rows it
    // passes through there, widened to the trace's thickness.
    const auto Line = [&](int X0, int Y0, int X1, int Y1, uint32_t Colour) {
        for (int X = std::max(X0, From - Down - 1); X <= std::min(X1, To + Up); ++X) {
            double A = Y0, B = Y1;
            if (X1 > X0) {
                const double T0 = (std::max(X - 0.5, double(X0)) - X0) / (X1 - X0);
                const double T1 = (std::min(X + 0.5, double(X1)) - X0) / (X1 - X0);
                A = Y0 + (Y1 - Y0) * T0;
                B = Y0 + (Y1 - Y0) * T1;
            }
            const int Lo = int(std::floor(std::min(A, B) + 0.5)), Hi = int(std::floor(std::max(A, B) + 0.5));
            Fill(X - Up, X + Down, Lo - Up, Hi + Down, Colour);
        }
    };
    const auto Arrowhead = [&](int X, int Outside, uint32_t Colour) {
        for (int C = X - G.Mark; C <= X + G.Mark; ++C) {
            const int Inset = std::abs(C - X);
            if (Outside > 0) Fill(C, C, Inset, G.Mark + G.Thick, Colour);
            else Fill(C, C, G.H - 1 - G.Mark - G.Thick, G.H - 1 - Inset, Colour);
        }
    };

    // Channel 0 last, so that it lies on top, unless another is chosen: that one comes last.
    for (int Order = FChannels - 1; Order >= 0; --Order) {
        int Channel = Order;
        if (FChosen >= 0 && Order == 0) Channel = FChosen;
        else if (FChosen >= 0 && Order <= FChosen) Channel = Order - 1;
        const uint32_t Colour = Pixel(TraceColor(Channel));
        for (int Age = FirstAge; Age < FHeld; ++Age) {
            const int X = Column(Age);
            if (X < From - Reach) break;
            const double V = Held(Channel, Age);
            if (!std::isfinite(V)) continue;
            int Outside = 0;
            const int Y = G.Row(V, Outside);
            const bool Older = Joined(Channel, Age);
            if (Older) {
                int OlderOutside = 0;
                Line(Column(Age + 1), G.Row(Held(Channel, Age + 1), OlderOutside), X, Y, Colour);
            }
            // A reading with no neighbour joined on either side shows as a dot.
            if (!Older && !Joined(Channel, Age - 1)) Fill(X - Up - 1, X + Down + 1, Y - Up - 1, Y + Down + 1, Colour);
            if (Outside) Arrowhead(X, Outside, Colour);
        }
    }
}

void TStripChart::PaintFrame(TCanvas& Canvas, const TRect& Plot) {
    const TGeometry G = Geometry();
    Canvas.Brush = {Color(), bsSolid};
    Canvas.FillRect(ClientRect());
    Canvas.Brush = {EdgeColor, bsSolid};
    Canvas.FillRect(Rect(Plot.Left - 1, Plot.Top - 1, Plot.Right + 1, Plot.Bottom + 1));
    // The keyboard's mark: the plot's edge in blue and two pixels thick, above, right and
    // below (the value axis's ticks stand at its left).
    if (Focused() && !FPicturing) {
        Canvas.Brush = {FocusColor, bsSolid};
        Canvas.FillRect(Rect(Plot.Left, Plot.Top - 2, Plot.Right + 2, Plot.Top));
        Canvas.FillRect(Rect(Plot.Right, Plot.Top - 2, Plot.Right + 2, Plot.Bottom + 2));
        Canvas.FillRect(Rect(Plot.Left, Plot.Bottom, Plot.Right + 2, Plot.Bottom + 2));
        Canvas.Brush = {EdgeColor, bsSolid};
    }
    Canvas.Font = Font();
    Canvas.Font.Color = clWindowText;
    const int TextH = Canvas.TextHeight("0");
    const double Scale = FRatio > 0 ? FRatio : 1.0;

    // Value labels, right-aligned beside short ticks, each centred on its grid row.
    for (int I = 0; I < G.RowCount; ++I) {
        const int Y = Plot.Top + int(std::lround(G.Rows[I] / Scale));
        Canvas.FillRect(Rect(Plot.Left - 5, Y, Plot.Left - 1, Y + 1));
        Canvas.TextRect(Rect(0, Y - TextH, Plot.Left - LabelGap, Y + TextH), VoltsLabel(G.Values[I], G.ValueStep),
                        tfRight | tfVerticalCenter);
    }
    // Time labels under their grid columns: seconds before the latest pass.
    for (int I = 0; I < G.ColumnCount; ++I) {
        const int X = Plot.Left + int(std::lround(G.Columns[I] / Scale));
        Canvas.FillRect(Rect(X, Plot.Bottom + 1, X + 1, Plot.Bottom + 4));
        const int Seconds = I * G.TimeStep;
        const String Label = Seconds ? String(Minus) + std::to_string(Seconds) + " s" : String("now");
        const int W = Canvas.TextWidth(Label);
        // The ends stay within the plot's width, clear of the value labels and the legend.
        const int Left = I == 0 ? X - W + 1 : I + 1 == G.ColumnCount && X - W / 2 < Plot.Left ? Plot.Left : X - W / 2;
        Canvas.TextRect(Rect(Left, Plot.Bottom + 4, Left + W, Plot.Bottom + 4 + TextH), Label, tfLeft);
    }
    // The legend: a stroke of each channel's colour and its name, greyed while it gives no
    // reading.
    const int LineH = std::max(TextH + 2, 14);
    FLegendLine = LineH;
    const int X = Plot.Right + 8;
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const int Y = Plot.Top + Channel * LineH;
        // The chosen channel's entry stands out in a box.
        if (Channel == FChosen) {
            Canvas.Brush = {clWindowText, bsSolid};
            Canvas.FillRect(Rect(X - 3, Y, Width() - 2, Y + 1));
            Canvas.FillRect(Rect(X - 3, Y + LineH - 1, Width() - 2, Y + LineH));
            Canvas.FillRect(Rect(X - 3, Y, X - 2, Y + LineH));
            Canvas.FillRect(Rect(Width() - 3, Y, Width() - 2, Y + LineH));
        }
        Canvas.Brush = {TraceColor(Channel), bsSolid};
        Canvas.FillRect(Rect(X, Y + LineH / 2 - 1, X + 14, Y + LineH / 2 + 2));
        Canvas.Font.Color = FSilent & (1u << Channel) ? SilentText : clWindowText;
        Canvas.TextRect(Rect(X + 18, Y, Width(), Y + LineH), "Ch " + std::to_string(Channel), tfVerticalCenter);
    }
}

void TStripChart::Paint(TCanvas& Canvas) {
    const TRect Plot = PlotRect();
    if (Plot.Width() <= 0) {
        Canvas.Brush = {Color(), bsSolid};
        Canvas.FillRect(ClientRect());
        return;
    }
    const TRect Pixels = Canvas.PixelRect(Plot);
    const double Ratio = Canvas.PixelRatio();
    if (FStale || Ratio != FRatio || FPlot->Width() != Pixels.Width() || FPlot->Height() != Pixels.Height()) {
        FRatio = Ratio;
        FRing = 0;
        FPlot->SetSize(Pixels.Width(), Pixels.Height());
        RenderColumns(Geometry(), 0, Pixels.Width());
        FStale = false;
    }
    // A pass repaints only the plot; anything else brings the frame too.
    const TRect Clip = Canvas.ClipRect();
    if (Clip.Left < Plot.Left || Clip.Top < Plot.Top || Clip.Right > Plot.Right || Clip.Bottom > Plot.Bottom)
        PaintFrame(Canvas, Plot);
    Canvas.CopyRing(Plot, FPlot->Canvas(), Rect(0, 0, FPlot->Width(), FPlot->Height()), FRing);
    PaintRangeMarks(Canvas, Plot);
}

int TStripChart::RangeMarkX(int Index) const {
    if (Index < 0 || Index >= FMarkCount || FCount == 0 || FPlot->Width() <= 0) return -1;
    const TGeometry G = Geometry();
    const int Column = G.ColumnAt(HeldTime(0), FMarks[size_t(Index)].Time);
    if (Column < 0 || Column >= G.W) return -1;
    const double Scale = FRatio > 0 ? FRatio : 1.0;
    return PlotRect().Left + int(std::lround(Column / Scale));
}

String TStripChart::RangeMarkLabel(int Index) const {
    if (Index < 0 || Index >= FMarkCount) return String();
    const TRangeMark& M = FMarks[size_t(Index)];
    const double High = DrawnMaximum(M.Low, M.High);
    const double Step = ValueStep(M.Low, High, 10);
    return VoltsLabel(M.Low, Step) + " to " + VoltsLabel(High, Step);
}

// Drawn over the plot at each paint, not into its columns: a label is wider than the
// columns a pass draws.
void TStripChart::PaintRangeMarks(TCanvas& Canvas, const TRect& Plot) {
    if (FMarkCount == 0) return;
    Canvas.Font = Font();
    Canvas.Font.Color = clWindowText;
    const int TextH = Canvas.TextHeight("0");
    for (int I = 0; I < FMarkCount; ++I) {
        const int X = RangeMarkX(I);
        if (X < Plot.Left || X >= Plot.Right) continue;
        // Dashed, so that it is not read as a trace.
        Canvas.Brush = {MarkColor, bsSolid};
        for (int Y = Plot.Top; Y < Plot.Bottom; Y += 6)
            Canvas.FillRect(Rect(X, Y, X + 1, std::min(Y + 4, Plot.Bottom)));
        const String Label = RangeMarkLabel(I);
        const int W = Canvas.TextWidth(Label) + 4;
        // Right of the line where it fits, else left of it; on white, over the traces.
        const int Left = X + 2 + W <= Plot.Right ? X + 2 : std::max(Plot.Left, X - 1 - W);
        const TRect Box = Rect(Left, Plot.Top + 1, std::min(Left + W, Plot.Right), Plot.Top + 1 + TextH);
        Canvas.Brush = {PlotBack, bsSolid};
        Canvas.FillRect(Box);
        Canvas.TextRect(Rect(Box.Left + 2, Box.Top, Box.Right, Box.Bottom), Label, tfLeft);
    }
}
