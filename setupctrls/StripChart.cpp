#include "setupctrls/StripChart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "toolkit/LayoutReader.h"
#include "toolkit/SysUtils.h"

namespace {

constexpr double NoReading = std::numeric_limits<double>::quiet_NaN();
// Bounds the history, whatever a layout asks for.
constexpr int MaxPasses = 20000;
constexpr int MaxTicks = 24;
// Passes kept beyond the left edge: enough for the widest reach of a line or mark there.
constexpr int PassesBeyond = 16;

constexpr TColor PlotBack = RGB(255, 255, 255);
constexpr TColor GridColor = RGB(229, 229, 229);
constexpr TColor ZeroColor = RGB(184, 184, 184);
constexpr TColor EdgeColor = RGB(150, 150, 150);
constexpr TColor SilentText = RGB(160, 160, 160);

// The margins around the plot, in logical pixels: value labels at the left, the legend at
// the right, time labels below, and half a label above so the top one fits.
constexpr int AxisWidth = 48;
constexpr int LegendWidth = 60;
constexpr int TopMargin = 8;
constexpr int BottomMargin = 20;

// "−" (U+2212): a minus sign as wide as the plus beside it.
constexpr const char* Minus = "\xE2\x88\x92";

uint32_t Pixel(TColor C) { return 0xFF000000u | uint32_t(GetRValue(C)) << 16 | GetGValue(C) << 8 | GetBValue(C); }

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The distance between labelled values: 1, 2, 2.5 or 5 times a power of ten, at most
// MaxIntervals of them over the range; one that puts labels on both ends if there is one.
double ValueStep(double Low, double High, int MaxIntervals) {
    const double Range = High - Low;
    const double Base = std::pow(10.0, std::floor(std::log10(Range / MaxIntervals)));
    for (bool Aligned : {true, false})
        for (double Scale : {1.0, 10.0, 100.0})
            for (double M : {1.0, 2.0, 2.5, 5.0}) {
                const double Step = M * Base * Scale;
                if (Range / Step > MaxIntervals + 1e-9) continue;
                const auto OnGrid = [Step](double V) { return std::fabs(V / Step - std::round(V / Step)) < 1e-6; };
                if (!Aligned || (OnGrid(Low) && OnGrid(High))) return Step;
            }
    return Range;
}

// Seconds between time labels: enough room for a label such as "−30 s" between two.
int TimeStep(int TimeSpan, int PlotWidth) {
    for (int S : {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 1800, 3600})
        if (S * double(PlotWidth) / TimeSpan >= 64.0) return S;
    return TimeSpan;
}

void AppendText(char*& Out, const char* End, const char* Format, auto... Args) {
    const int N = std::snprintf(Out, size_t(End - Out), Format, Args...);
    if (N > 0) Out += std::min<ptrdiff_t>(N, End - Out - 1);
}

String VoltsLabel(double V, double Step) {
    if (std::fabs(V) < Step * 1e-6) return String("0 V");
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.2f", std::fabs(V));
    String Digits = Text;
    while (Digits.back() == '0') Digits.pop_back();
    if (Digits.back() == '.') Digits.pop_back();
    return String(V < 0 ? Minus : "+") + Digits + " V";
}

}  // namespace

// Where things lie on the plot's bitmap, in device pixels, for one size and range.
struct TStripChart::TGeometry {
    int W = 0, H = 0;
    int Newest = -1;  // the column of the latest pass
    double Step = 0;  // columns from one pass to the next
    int Thick = 1;    // a trace's thickness
    int Mark = 3;     // half the width of an arrowhead at the edge
    double Low = 0, High = 1;
    double ValueStep = 1;
    std::array<double, MaxTicks> Values{};  // labelled values, and their rows
    std::array<int, MaxTicks> Rows{};
    int RowCount = 0;
    int ZeroRow = -1;
    int TimeStep = 1;  // seconds between labelled times, and their columns
    std::array<int, MaxTicks> Columns{};
    int ColumnCount = 0;

    // The row of value V, and whether it lies above (+1) or below (-1) the range.
    int Row(double V, int& Outside) const {
        Outside = V > High ? 1 : V < Low ? -1 : 0;
        if (Outside > 0) return 0;
        if (Outside < 0) return H - 1;
        return int(std::lround((High - V) / (High - Low) * (H - 1)));
    }
};

TStripChart::TStripChart(TComponent* AOwner) : TCustomControl(AOwner), FPlot(std::make_unique<TBitmap>()) {
    FColor = clWindow;
    SetOpaque(true);
    FClock = SteadyMilliseconds;
    SetBounds(Left(), Top(), 360, 180);
    Reshape();
}

TStripChart::~TStripChart() = default;

void TStripChart::SetChannels(int Value) {
    Value = std::clamp(Value, 1, MaxChannels);
    if (FChannels == Value) return;
    FChannels = Value;
    Clear();
}

void TStripChart::SetMinimum(double Value) { SetRange(Value, FMaximum); }
void TStripChart::SetMaximum(double Value) { SetRange(FMinimum, Value); }

void TStripChart::SetRange(double AMinimum, double AMaximum) {
    if (!std::isfinite(AMinimum) || !std::isfinite(AMaximum)) return;
    if (FMinimum == AMinimum && FMaximum == AMaximum) return;
    FMinimum = AMinimum;
    FMaximum = AMaximum;
    Changed();
}

void TStripChart::SetTimeSpan(int Value) {
    Value = std::clamp(Value, 1, 24 * 3600);
    if (FTimeSpan == Value) return;
    FTimeSpan = Value;
    Reshape();
}

void TStripChart::SetInterval(int Value) {
    Value = std::clamp(Value, 1, 3600 * 1000);
    if (FInterval == Value) return;
    FInterval = Value;
    Reshape();
}

void TStripChart::SetClock(TClock Clock) { FClock = Clock ? std::move(Clock) : TClock(SteadyMilliseconds); }

void TStripChart::Reshape() {
    const double Passes = std::round(FTimeSpan * 1000.0 / FInterval);
    FCapacity = int(std::clamp(Passes, 1.0, double(MaxPasses)));
    FStore = FCapacity + PassesBeyond;
    FHistory.assign(size_t(FStore) * MaxChannels, NoReading);
    Clear();
}

void TStripChart::Clear() {
    FHead = -1;
    FCount = 0;
    FHeld = 0;
    FSilent = 0;
    FSequence = 0;
    FSpokenOnce = false;
    Changed();
}

// Everything on the plot must be drawn anew: at the next paint, which also gets the frame.
void TStripChart::Changed() {
    FStale = true;
    Invalidate();
}

double TStripChart::Reading(int Channel, int Age) const { return Age < FCount ? Held(Channel, Age) : NoReading; }

double TStripChart::Held(int Channel, int Age) const {
    if (Channel < 0 || Channel >= FChannels || Age < 0 || Age >= FHeld) return NoReading;
    const int Slot = (FHead - Age + FStore) % FStore;
    return FHistory[size_t(Slot) * MaxChannels + size_t(Channel)];
}

TColor TStripChart::ChannelColor(int Channel) {
    static constexpr TColor Palette[MaxChannels] = {
        RGB(0, 114, 178), RGB(213, 94, 0),   RGB(0, 158, 115), RGB(204, 121, 167),
        RGB(230, 159, 0), RGB(86, 180, 233), RGB(64, 64, 64),  RGB(240, 228, 66),
    };
    return Palette[((Channel % MaxChannels) + MaxChannels) % MaxChannels];
}

TRect TStripChart::PlotRect() const {
    const TRect R = Rect(AxisWidth, TopMargin, Width() - LegendWidth, Height() - BottomMargin);
    if (R.Width() < 4 || R.Height() < 4) return Rect(0, 0, 0, 0);
    return R;
}

TStripChart::TGeometry TStripChart::Geometry() const {
    TGeometry G;
    G.W = FPlot->Width();
    G.H = FPlot->Height();
    const double Ratio = FRatio > 0 ? FRatio : 1.0;
    G.Thick = std::max(1, int(std::lround(1.5 * Ratio)));
    G.Mark = std::max(2, int(std::lround(3.0 * Ratio)));
    G.Newest = G.W - 1 - G.Mark;
    G.Step = FCapacity > 1 && G.Newest > 0 ? double(G.Newest) / (FCapacity - 1) : 0.0;
    G.Low = LowEdge();
    G.High = HighEdge();

    const TRect Plot = PlotRect();
    const int MaxIntervals = std::clamp(Plot.Height() / 28, 1, 10);
    G.ValueStep = ValueStep(G.Low, G.High, MaxIntervals);
    for (double V = std::ceil(G.Low / G.ValueStep - 1e-6) * G.ValueStep;
         V <= G.High + G.ValueStep * 1e-6 && G.RowCount < MaxTicks; V += G.ValueStep) {
        int Outside = 0;
        G.Values[G.RowCount] = V;
        G.Rows[G.RowCount++] = G.Row(std::clamp(V, G.Low, G.High), Outside);
    }
    if (G.Low < 0 && G.High > 0) {
        int Outside = 0;
        G.ZeroRow = G.Row(0.0, Outside);
    }
    G.TimeStep = TimeStep(FTimeSpan, std::max(1, Plot.Width()));
    const double ColumnsPerSecond = G.Step * 1000.0 / FInterval;
    for (int T = 0; T <= FTimeSpan && G.ColumnCount < MaxTicks; T += G.TimeStep)
        G.Columns[G.ColumnCount++] = G.Newest - int(std::lround(T * ColumnsPerSecond));
    return G;
}

// Draws columns From to To (excluded) of the plot from the history alone, so that any run
// of columns comes out the same whether drawn alone or with its neighbours.
void TStripChart::RenderColumns(const TGeometry& G, int From, int To) {
    From = std::max(From, 0);
    To = std::min(To, G.W);
    if (From >= To || G.H <= 0) return;
    auto* Base = reinterpret_cast<uint32_t*>(FPlot->ScanLine(0));
    const ptrdiff_t Stride = G.H > 1 ? reinterpret_cast<uint32_t*>(FPlot->ScanLine(1)) - Base : G.W;
    const auto Fill = [&](int X1, int X2, int Y1, int Y2, uint32_t Colour) {
        X1 = std::max(X1, From);
        X2 = std::min(X2, To - 1);
        Y1 = std::max(Y1, 0);
        Y2 = std::min(Y2, G.H - 1);
        if (X1 > X2 || Y1 > Y2) return;
        for (int Y = Y1; Y <= Y2; ++Y) std::fill(Base + Y * Stride + X1, Base + Y * Stride + X2 + 1, Colour);
    };

    Fill(From, To - 1, 0, G.H - 1, Pixel(PlotBack));
    for (int I = 0; I < G.RowCount; ++I) Fill(From, To - 1, G.Rows[I], G.Rows[I], Pixel(GridColor));
    for (int I = 0; I < G.ColumnCount; ++I) Fill(G.Columns[I], G.Columns[I], 0, G.H - 1, Pixel(GridColor));
    if (G.ZeroRow >= 0) Fill(From, To - 1, G.ZeroRow, G.ZeroRow, Pixel(ZeroColor));
    if (FCount == 0 || G.Newest < 0) return;

    const int64_t Latest = FSequence - 1;
    const auto Column = [&](int Age) {
        return G.Newest - int(std::llround(Latest * G.Step) - std::llround((Latest - Age) * G.Step));
    };
    // A trace is its thickness wide and high around the line; an arrowhead reaches Mark.
    const int Reach = int(std::ceil(G.Step)) + G.Thick + G.Mark + 2;
    const int FirstAge = G.Step > 0 ? std::max(0, int((G.Newest - (To + Reach)) / G.Step) - 1) : 0;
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

    // Channel 0 last, so that it lies on top.
    for (int Channel = FChannels - 1; Channel >= 0; --Channel) {
        const uint32_t Colour = Pixel(ChannelColor(Channel));
        for (int Age = FirstAge; Age < FHeld; ++Age) {
            const int X = Column(Age);
            if (X < From - Reach) break;
            const double V = Held(Channel, Age);
            if (!std::isfinite(V)) continue;
            int Outside = 0;
            const int Y = G.Row(V, Outside);
            const double Older = Held(Channel, Age + 1);
            const bool Joined = std::isfinite(Older);
            if (Joined) {
                int OlderOutside = 0;
                Line(Column(Age + 1), G.Row(Older, OlderOutside), X, Y, Colour);
            }
            // A reading with no neighbour on either side shows as a dot.
            if (!Joined && !std::isfinite(Held(Channel, Age - 1)))
                Fill(X - Up - 1, X + Down + 1, Y - Up - 1, Y + Down + 1, Colour);
            if (Outside) Arrowhead(X, Outside, Colour);
        }
    }
}

void TStripChart::Scroll(const TGeometry& G, int Shift) {
    if (Shift <= 0 || Shift >= G.W) return;
    for (int Y = 0; Y < G.H; ++Y) {
        uint8_t* Row = FPlot->ScanLine(Y);
        std::memmove(Row, Row + size_t(Shift) * 4, size_t(G.W - Shift) * 4);
    }
}

void TStripChart::AddPass(const double* Values, int Count) {
    if (FStore <= 0) return;
    FHead = (FHead + 1) % FStore;
    FHeld = std::min(FHeld + 1, FStore);
    FCount = std::min(FHeld, FCapacity);
    ++FSequence;
    double* Slot = &FHistory[size_t(FHead) * MaxChannels];
    for (int I = 0; I < MaxChannels; ++I)
        Slot[I] = Values && I < Count && I < FChannels && std::isfinite(Values[I]) ? Values[I] : NoReading;
    RefreshSpoken(true);

    const TRect Plot = PlotRect();
    unsigned Silent = 0;
    for (int I = 0; I < FChannels; ++I)
        if (std::isnan(Slot[I])) Silent |= 1u << I;
    if (Silent != FSilent) {
        FSilent = Silent;
        InvalidateRect(Rect(Plot.Right + 1, 0, Width(), Height()));
    }
    if (FStale || FRatio <= 0 || FPlot->Width() <= 0) return InvalidateRect(Plot);
    const TGeometry G = Geometry();
    const int64_t Latest = FSequence - 1;
    const int Shift = int(std::llround(Latest * G.Step) - std::llround((Latest - 1) * G.Step));
    if (Shift >= G.W) {
        RenderColumns(G, 0, G.W);
    } else {
        Scroll(G, Shift);
        // The columns that scrolled in, and those the newest line, dot or arrowhead reach.
        const int Reach = G.Thick + G.Mark + 2;
        RenderColumns(G, std::min(G.Newest - Shift - Reach, G.W - Shift), G.W);
        // The time grid stands still while the traces move under it.
        for (int I = 0; I < G.ColumnCount; ++I) RenderColumns(G, G.Columns[I] - Shift, G.Columns[I] + 1);
    }
    InvalidateRect(Plot);
}

void TStripChart::RefreshSpoken(bool Announce) {
    const int64_t Now = FClock();
    if (FSpokenOnce && (FSpokenSequence == FSequence || Now - FSpokenAt < 1000)) return;
    char* Out = FSpoken.data();
    const char* End = FSpoken.data() + FSpoken.size();
    *Out = '\0';
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const double V = Reading(Channel);
        const char* Separator = Channel ? "; " : "";
        if (!std::isfinite(V)) AppendText(Out, End, "%sChannel %d no reading", Separator, Channel);
        else
            AppendText(Out, End, "%sChannel %d %+.4f V%s", Separator, Channel, V,
                       V > HighEdge()  ? " (above the range)"
                       : V < LowEdge() ? " (below the range)"
                                       : "");
    }
    FSpokenAt = Now;
    // Before the first pass there is nothing to hold back.
    FSpokenOnce = FSequence > 0;
    FSpokenSequence = FSequence;
    if (Announce) AccessibleDescriptionChanged(this);
}

TAccessibleInfo TStripChart::DescribeAccessible() {
    TAccessibleInfo Info = TCustomControl::DescribeAccessible();
    Info.Role = arChart;
    Info.Name = Caption().empty() ? String("Channel readings") : Caption();
    RefreshSpoken(false);
    Info.Description = FSpoken.data();
    return Info;
}

void TStripChart::PaintFrame(TCanvas& Canvas, const TRect& Plot) {
    const TGeometry G = Geometry();
    Canvas.Brush = {Color(), bsSolid};
    Canvas.FillRect(ClientRect());
    Canvas.Brush = {EdgeColor, bsSolid};
    Canvas.FillRect(Rect(Plot.Left - 1, Plot.Top - 1, Plot.Right + 1, Plot.Bottom + 1));
    Canvas.Font = Font();
    Canvas.Font.Color = clWindowText;
    const int TextH = Canvas.TextHeight("0");
    const double Scale = FRatio > 0 ? FRatio : 1.0;

    // Value labels, right-aligned beside short ticks, each centred on its grid row.
    for (int I = 0; I < G.RowCount; ++I) {
        const int Y = Plot.Top + int(std::lround(G.Rows[I] / Scale));
        Canvas.FillRect(Rect(Plot.Left - 5, Y, Plot.Left - 1, Y + 1));
        Canvas.TextRect(Rect(0, Y - TextH, Plot.Left - 7, Y + TextH), VoltsLabel(G.Values[I], G.ValueStep),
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
    const int X = Plot.Right + 8;
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const int Y = Plot.Top + Channel * LineH;
        Canvas.Brush = {ChannelColor(Channel), bsSolid};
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
        FPlot->SetSize(Pixels.Width(), Pixels.Height());
        RenderColumns(Geometry(), 0, Pixels.Width());
        FStale = false;
    }
    // A pass repaints only the plot; anything else brings the frame too.
    const TRect Clip = Canvas.ClipRect();
    if (Clip.Left < Plot.Left || Clip.Top < Plot.Top || Clip.Right > Plot.Right || Clip.Bottom > Plot.Bottom)
        PaintFrame(Canvas, Plot);
    Canvas.CopyRect(Plot, FPlot->Canvas(), Rect(0, 0, FPlot->Width(), FPlot->Height()));
}

bool TStripChart::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "Channels") SetChannels(R.Integer(P));
    else if (N == "Minimum") SetMinimum(R.Float(P));
    else if (N == "Maximum") SetMaximum(R.Float(P));
    else if (N == "TimeSpan") SetTimeSpan(R.Integer(P));
    else if (N == "Interval") SetInterval(R.Integer(P));
    else if (N == "OnClick") R.Method(P, [this](TNotifyEvent E) { OnClick = std::move(E); });
    else return TCustomControl::ReadProperty(R, P);
    return true;
}
