// The strip chart's drawing: the columns of the plot from the history, the axes, the legend
// and the keyboard's mark around them.

#include <algorithm>
#include <cmath>
#include <string>

#include "setupctrls/StripChart.h"
#include "setupctrls/StripChartClock.h"
#include "setupctrls/StripChartGeometry.h"
#include "setupctrls/StripChartLook.h"

using namespace StripChartDetail;

namespace {

uint32_t Pixel(TColor C) { return 0xFF000000u | uint32_t(GetRValue(C)) << 16 | GetGValue(C) << 8 | GetBValue(C); }

// Columns From to To (excluded) of the plot, in its ring bitmap: column X of the plot lies
// in column (X + Ring) mod W of the bitmap. Every figure is made of fills clipped to these
// columns, so that any run of columns comes out the same whether drawn alone or with its
// neighbours.
class TPlotColumns {
public:
    TPlotColumns(TBitmap& Plot, const TChartGeometry& Geometry, int Ring, int First, int Last)
        : G(Geometry), From(std::max(First, 0)), To(std::min(Last, Geometry.W)), FRing(Ring) {
        if (Empty()) return;
        FBase = reinterpret_cast<uint32_t*>(Plot.ScanLine(0));
        FStride = G.H > 1 ? reinterpret_cast<uint32_t*>(Plot.ScanLine(1)) - FBase : G.W;
    }
    bool Empty() const { return From >= To || G.H <= 0; }

    void Fill(int X1, int X2, int Y1, int Y2, uint32_t Colour) const;
    // The plot's white with its grid: a line at each labelled value, each labelled time, and
    // at zero.
    void Grid() const;
    // A line from (X0, Y0) to (X1, Y1), X0 <= X1: in every column it covers the rows it
    // passes through there, widened to the trace's thickness.
    void Line(int X0, int Y0, int X1, int Y1, uint32_t Colour) const;
    // A reading with no neighbour joined on either side.
    void Dot(int X, int Y, uint32_t Colour) const { Fill(X - Up - 1, X + Down + 1, Y - Up - 1, Y + Down + 1, Colour); }
    // At the top edge (Outside > 0) or the bottom one, pointing outwards.
    void Arrowhead(int X, int Outside, uint32_t Colour) const;

    const TChartGeometry& G;
    const int From, To;
    // A trace's thickness about its line.
    const int Up = (G.Thick - 1) / 2, Down = G.Thick / 2;

private:
    const int FRing;
    uint32_t* FBase = nullptr;
    ptrdiff_t FStride = 0;
};

void TPlotColumns::Fill(int X1, int X2, int Y1, int Y2, uint32_t Colour) const {
    X1 = std::max(X1, From);
    X2 = std::min(X2, To - 1);
    Y1 = std::max(Y1, 0);
    Y2 = std::min(Y2, G.H - 1);
    if (X1 > X2 || Y1 > Y2) return;
    // At most two runs of the bitmap: up to its right edge, and on from its left.
    const int P1 = (X1 + FRing) % G.W, P2 = (X2 + FRing) % G.W;
    for (int Y = Y1; Y <= Y2; ++Y) {
        uint32_t* Row = FBase + Y * FStride;
        if (P1 <= P2) std::fill(Row + P1, Row + P2 + 1, Colour);
        else {
            std::fill(Row + P1, Row + G.W, Colour);
            std::fill(Row, Row + P2 + 1, Colour);
        }
    }
}

void TPlotColumns::Grid() const {
    const TColor Back = TStripChart::PlotColor(), Ink = ColorToRGB(clWindowText);
    const auto Shade = [&](int Share) {
        const auto Mix = [Share](int B, int T) { return B + (T - B) * Share / 255; };
        return Pixel(RGB(Mix(GetRValue(Back), GetRValue(Ink)), Mix(GetGValue(Back), GetGValue(Ink)),
                         Mix(GetBValue(Back), GetBValue(Ink))));
    };
    const uint32_t GridPixel = Shade(GridShade);
    Fill(From, To - 1, 0, G.H - 1, Pixel(Back));
    for (int I = 0; I < G.Values.Count(); ++I) Fill(From, To - 1, G.Rows[I], G.Rows[I], GridPixel);
    for (int I = 0; I < G.Times.Count(); ++I) Fill(G.Columns[I], G.Columns[I], 0, G.H - 1, GridPixel);
    if (G.ZeroRow >= 0) Fill(From, To - 1, G.ZeroRow, G.ZeroRow, Shade(ZeroShade));
}

void TPlotColumns::Line(int X0, int Y0, int X1, int Y1, uint32_t Colour) const {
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
}

void TPlotColumns::Arrowhead(int X, int Outside, uint32_t Colour) const {
    for (int C = X - G.Mark; C <= X + G.Mark; ++C) {
        const int Inset = std::abs(C - X);
        if (Outside > 0) Fill(C, C, Inset, G.Mark + G.Thick, Colour);
        else Fill(C, C, G.H - 1 - G.Mark - G.Thick, G.H - 1 - Inset, Colour);
    }
}

int ColumnOfPass(const TChartHistory& History, const TChartGeometry& G, int64_t Age) {
    return G.ColumnAt(History.Time(0), History.Time(Age));
}

// Whether the pass Age passes ago is joined by a line to the one before it.
bool JoinedToOlder(const TChartHistory& History, const TChartGeometry& G, int Channel, int64_t Age) {
    return Age >= 0 && Age + 1 < History.Held() && std::isfinite(History.Reading(Channel, Age)) &&
           std::isfinite(History.Reading(Channel, Age + 1)) &&
           double(ClockApart(History.Time(Age), History.Time(Age + 1))) <= G.Join;
}

// The first pass to draw for the columns up to Right (a figure's reach included): the
// newest at or left of it, and one newer, whose line comes back to it. Columns fall as
// passes age.
int64_t NewestReaching(const TChartHistory& History, const TChartGeometry& G, int Right) {
    int64_t Lo = 0, Hi = History.Held();
    while (Lo < Hi) {
        const int64_t Mid = Lo + (Hi - Lo) / 2;
        if (ColumnOfPass(History, G, Mid) > Right) Lo = Mid + 1;
        else Hi = Mid;
    }
    return std::max<int64_t>(0, Lo - 1);
}

// One channel's trace, from the pass FirstAge passes ago back to the first whose figures
// no longer reach the columns: lines between joined readings, dots for lone ones, and an
// arrowhead on each reading outside the range.
void DrawTrace(const TPlotColumns& P, const TChartHistory& History, int Channel, uint32_t Colour, int64_t FirstAge,
               int Reach) {
    const TChartGeometry& G = P.G;
    for (int64_t Age = FirstAge; Age < History.Held(); ++Age) {
        const int X = ColumnOfPass(History, G, Age);
        if (X < P.From - Reach) break;
        const double V = History.Reading(Channel, Age);
        if (!std::isfinite(V)) continue;
        int Outside = 0;
        const int Y = G.Row(V, Outside);
        const bool Older = JoinedToOlder(History, G, Channel, Age);
        if (Older) {
            int OlderOutside = 0;
            const int OlderY = G.Row(History.Reading(Channel, Age + 1), OlderOutside);
            P.Line(ColumnOfPass(History, G, Age + 1), OlderY, X, Y, Colour);
        }
        if (!Older && !JoinedToOlder(History, G, Channel, Age - 1)) P.Dot(X, Y, Colour);
        if (Outside) P.Arrowhead(X, Outside, Colour);
    }
}

// Channel 0 last, so that it lies on top, unless another is chosen: that one comes last.
int ChannelInOrder(int Order, int Chosen) {
    if (Chosen >= 0 && Order == 0) return Chosen;
    if (Chosen >= 0 && Order <= Chosen) return Order - 1;
    return Order;
}

}  // namespace

// Draws columns From to To (excluded) of the plot from the history alone.
void TStripChart::RenderColumns(const TChartGeometry& G, int From, int To) {
    const TPlotColumns Columns(*FPlot, G, FRing, From, To);
    if (Columns.Empty()) return;
    Columns.Grid();
    if (FHistory.Count() == 0 || G.Newest < 0) return;
    // A trace is its thickness wide and high around the line; an arrowhead reaches Mark.
    const int Reach = int(std::ceil(G.Join * G.PerMs)) + G.Thick + G.Mark + 2;
    const int64_t FirstAge = NewestReaching(FHistory, G, Columns.To + Reach);
    for (int Order = FChannels - 1; Order >= 0; --Order) {
        const int Channel = ChannelInOrder(Order, FChosen);
        DrawTrace(Columns, FHistory, Channel, Pixel(TraceColor(Channel)), FirstAge, Reach);
    }
}

void TStripChart::PaintFrame(TCanvas& Canvas, const TRect& Plot) {
    const TChartGeometry G = Geometry();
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
    for (int I = 0; I < G.Values.Count(); ++I) {
        const int Y = Plot.Top + int(std::lround(G.Rows[I] / Scale));
        Canvas.FillRect(Rect(Plot.Left - 5, Y, Plot.Left - 1, Y + 1));
        Canvas.TextRect(Rect(0, Y - TextH, Plot.Left - LabelGap, Y + TextH), G.Values.Text(I),
                        tfRight | tfVerticalCenter);
    }
    // Time labels under their grid columns: seconds before the latest pass.
    for (int I = 0; I < G.Times.Count(); ++I) {
        const int X = Plot.Left + int(std::lround(G.Columns[I] / Scale));
        Canvas.FillRect(Rect(X, Plot.Bottom + 1, X + 1, Plot.Bottom + 4));
        const String Label = G.Times.Text(I);
        const int W = Canvas.TextWidth(Label);
        // The ends stay within the plot's width, clear of the value labels and the legend.
        const int Left = I == 0 ? X - W + 1 : I + 1 == G.Times.Count() && X - W / 2 < Plot.Left ? Plot.Left : X - W / 2;
        Canvas.TextRect(Rect(Left, Plot.Bottom + 4, Left + W, Plot.Bottom + 4 + TextH), Label, tfLeft);
    }
    // The legend: a stroke of each channel's colour and its name, greyed while it gives no
    // reading.
    const int LineH = LabelRoom().LegendLine, Column = LabelRoom().LegendColumn;
    const TLegendLayout Legend = LegendLayout();
    // Greyed, yet read as text on the chart's own background, light or dark (4.5:1): a
    // little over half the way from the background to the text's colour.
    const TColor Text = ColorToRGB(clWindowText), Back = ColorToRGB(Color());
    const auto Mix = [](int T, int B) { return (55 * T + 45 * B) / 100; };
    const TColor Silent = RGB(Mix(GetRValue(Text), GetRValue(Back)), Mix(GetGValue(Text), GetGValue(Back)),
                              Mix(GetBValue(Text), GetBValue(Back)));
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const int X = Plot.Right + 8 + Channel / Legend.Rows * Column, Y = Plot.Top + Channel % Legend.Rows * LineH;
        // The chosen channel's entry stands out in a box, to its column's right end.
        if (Channel == FChosen) {
            const int Right = std::min(Width(), X - 8 + Column) - 2;
            Canvas.Brush = {clWindowText, bsSolid};
            Canvas.FillRect(Rect(X - 3, Y, Right, Y + 1));
            Canvas.FillRect(Rect(X - 3, Y + LineH - 1, Right, Y + LineH));
            Canvas.FillRect(Rect(X - 3, Y, X - 2, Y + LineH));
            Canvas.FillRect(Rect(Right - 1, Y, Right, Y + LineH));
        }
        Canvas.Brush = {TraceColor(Channel), bsSolid};
        Canvas.FillRect(Rect(X, Y + LineH / 2 - 1, X + 14, Y + LineH / 2 + 2));
        Canvas.Font.Color = FSilent & (1u << Channel) ? Silent : clWindowText;
        Canvas.TextRect(Rect(X + 18, Y, std::min(Width(), X - 8 + Column), Y + LineH), "Ch " + std::to_string(Channel),
                        tfVerticalCenter);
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
    const TColor Back = PlotColor(), Ink = ColorToRGB(clWindowText);
    if (FStale || Ratio != FRatio || FPlot->Width() != Pixels.Width() || FPlot->Height() != Pixels.Height() ||
        Back != FDrawnBack || Ink != FDrawnInk) {
        // The bitmap first: its allocation may fail, and then nothing has changed.
        FPlot->SetSize(Pixels.Width(), Pixels.Height());
        FRatio = Ratio;
        FRing = 0;
        FDrawnBack = Back;
        FDrawnInk = Ink;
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
    if (Index < 0 || Index >= FMarkCount || FHistory.Count() == 0 || FPlot->Width() <= 0) return -1;
    const TChartGeometry G = Geometry();
    const int Column = G.ColumnAt(FHistory.Time(0), FMarks[size_t(Index)].Time);
    if (Column < 0 || Column >= G.W) return -1;
    const double Scale = FRatio > 0 ? FRatio : 1.0;
    return PlotRect().Left + int(std::lround(Column / Scale));
}

String TStripChart::RangeMarkLabel(int Index) const {
    if (Index < 0 || Index >= FMarkCount) return String();
    const TRangeMark& M = FMarks[size_t(Index)];
    return RangeLabel(M.Low, M.High);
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
        Canvas.Brush = {clWindowText, bsSolid};
        for (int Y = Plot.Top; Y < Plot.Bottom; Y += 6)
            Canvas.FillRect(Rect(X, Y, X + 1, std::min(Y + 4, Plot.Bottom)));
        const String Label = RangeMarkLabel(I);
        const int W = Canvas.TextWidth(Label) + 4;
        // Right of the line where it fits, else left of it; on the plot's colour, over the
        // traces.
        const int Left = X + 2 + W <= Plot.Right ? X + 2 : std::max(Plot.Left, X - 1 - W);
        const TRect Box = Rect(Left, Plot.Top + 1, std::min(Left + W, Plot.Right), Plot.Top + 1 + TextH);
        Canvas.Brush = {TStripChart::PlotColor(), bsSolid};
        Canvas.FillRect(Box);
        Canvas.TextRect(Rect(Box.Left + 2, Box.Top, Box.Right, Box.Bottom), Label, tfLeft);
    }
}
