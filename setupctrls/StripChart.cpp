#include "setupctrls/StripChart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "setupctrls/StripChartGeometry.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/SysUtils.h"

using namespace StripChartDetail;

namespace {

constexpr double NoReading = std::numeric_limits<double>::quiet_NaN();
// Bounds the history, whatever a layout asks for.
constexpr int MaxPasses = 20000;
// Passes kept beyond the left edge: enough for the widest reach of a line or mark there.
constexpr int PassesBeyond = 16;

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A limit as a person reads it in an error box.
String Volts(double V) {
    char Text[48];
    std::snprintf(Text, sizeof Text, "%.10g V", V);
    return Text;
}

}  // namespace

TStripChart::TStripChart(TComponent* AOwner) : TCustomControl(AOwner), FPlot(std::make_unique<TBitmap>()) {
    FColor = clWindow;
    SetOpaque(true);
    SetTabStop(true);
    FClock = SteadyMilliseconds;
    FSpeech = std::make_unique<TMessageWindow>([this](TMessage& M) { SpeechTimer(M); });
    FMenu = new TPopupMenu(this);
    const auto Entry = [this](const char* Caption, void (TStripChart::*Run)()) {
        auto* Item = new TMenuItem(FMenu);
        Item->SetCaption(Caption);
        Item->OnClick = [this, Run](TObject*) { (this->*Run)(); };
        FMenu->Items()->Add(Item);
    };
    Entry("&Copy readings", &TStripChart::CopyReadings);
    Entry("&Save readings\xE2\x80\xA6", &TStripChart::SaveReadings);
    Entry("Save &picture\xE2\x80\xA6", &TStripChart::SavePicture);
    SetPopupMenu(FMenu);
    SetBounds(Left(), Top(), 360, 180);
    Reshape();
}

TStripChart::~TStripChart() = default;

void TStripChart::SetChannels(int Value) {
    Value = std::clamp(Value, 1, MaxChannels);
    if (FChannels == Value) return;
    FChannels = Value;
    if (FChosen >= FChannels) FChosen = -1;
    Clear();
}

void TStripChart::SetChosenChannel(int Value) {
    if (Value < -1 || Value >= FChannels) Value = -1;
    if (FChosen == Value) return;
    FChosen = Value;
    Changed();
    FSpokenOnce = false;
    RefreshSpoken(true);
    const TNotifyEvent Handler = OnChoose;
    if (Handler) Handler(this);
}

TColor TStripChart::TraceColor(int Channel) const {
    const TColor C = ChannelColor(Channel);
    if (FChosen < 0 || Channel == FChosen) return C;
    // A quarter of the colour on the plot's white: still told apart, no longer in the way.
    const auto Fade = [](int V) { return (V + 3 * 255) / 4; };
    return RGB(Fade(GetRValue(C)), Fade(GetGValue(C)), Fade(GetBValue(C)));
}

void TStripChart::SetMinimum(double Value) { SetRange(Value, FMaximum); }
void TStripChart::SetMaximum(double Value) { SetRange(FMinimum, Value); }

double TStripChart::DrawnMaximum(double Minimum, double Maximum) {
    if (Maximum > Minimum) return Maximum;
    // Beyond 2^53 one volt is lost in the rounding: the range must still have a width.
    return Minimum + std::max(1.0, std::fabs(Minimum) * 1e-6);
}

void TStripChart::SetRange(double AMinimum, double AMaximum) {
    if (!std::isfinite(AMinimum) || !std::isfinite(AMaximum))
        throw EInvalidOperation("The chart cannot show the range from " + Volts(AMinimum) + " to " + Volts(AMaximum) +
                                ": its limits must be numbers.");
    const double High = DrawnMaximum(AMinimum, AMaximum);
    if (!Drawable(AMinimum, High))
        throw EInvalidOperation("The chart cannot show the range from " + Volts(AMinimum) + " to " + Volts(AMaximum) +
                                ": it is too narrow for numbers that large to tell its rows apart.");
    if (FMinimum == AMinimum && FMaximum == AMaximum) return;
    const double OldLow = FMinimum, OldHigh = FMaximum;
    FMinimum = AMinimum;
    FMaximum = AMaximum;
    if (FCount > 0) MarkRange(OldLow, OldHigh);
    Changed();
}

void TStripChart::MarkRange(double OldLow, double OldHigh) {
    // Half an interval after the last pass: between it and the first pass on the new range.
    const int64_t Time = HeldTime(0) + FInterval / 2;
    if (FMarkCount > 0 && FMarks[size_t(FMarkCount - 1)].Time == Time) {
        // Changed again before the next pass: one mark, from the range the passes had.
        TRangeMark& Last = FMarks[size_t(FMarkCount - 1)];
        if (Last.OldLow == FMinimum && Last.OldHigh == FMaximum) --FMarkCount;
        else Last.Low = FMinimum, Last.High = FMaximum;
    } else {
        if (FMarkCount == MaxRangeMarks) {
            std::move(FMarks.begin() + 1, FMarks.end(), FMarks.begin());
            --FMarkCount;
        }
        FMarks[size_t(FMarkCount++)] = {Time, OldLow, OldHigh, FMinimum, FMaximum};
    }
    FSpokenOnce = false;
    RefreshSpoken(true);
}

void TStripChart::DropScrolledMarks() {
    // A mark older than the oldest pass shown has nothing left on its old side.
    int Gone = 0;
    while (Gone < FMarkCount && (FCount == 0 || FMarks[size_t(Gone)].Time < HeldTime(FCount - 1))) ++Gone;
    if (Gone == 0) return;
    std::move(FMarks.begin() + Gone, FMarks.begin() + FMarkCount, FMarks.begin());
    FMarkCount -= Gone;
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

double TStripChart::SpanShown() const { return double(FCapacity) * FInterval; }

void TStripChart::SetClock(TClock Clock) { FClock = Clock ? std::move(Clock) : TClock(SteadyMilliseconds); }

void TStripChart::Reshape() {
    const double Passes = std::round(FTimeSpan * 1000.0 / FInterval);
    FCapacity = int(std::clamp(Passes, 1.0, double(MaxPasses)));
    FStore = FCapacity + PassesBeyond;
    FHistory.assign(size_t(FStore) * MaxChannels, NoReading);
    FTimes.assign(size_t(FStore), 0);
    Clear();
}

void TStripChart::Clear() {
    FHead = -1;
    FCount = 0;
    FHeld = 0;
    FSilent = 0;
    FSequence = 0;
    FMarkCount = 0;
    FSpokenOnce = false;
    if (FSpeech) FSpeech->KillTimer(1);
    Changed();
}

// Everything on the plot must be drawn anew: at the next paint, which also gets the frame.
void TStripChart::Changed() {
    FStale = true;
    Invalidate();
}

double TStripChart::Reading(int Channel, int Age) const { return Age < FCount ? Held(Channel, Age) : NoReading; }

int64_t TStripChart::PassTime(int Age) const { return Age >= 0 && Age < FCount ? HeldTime(Age) : 0; }

double TStripChart::Held(int Channel, int Age) const {
    if (Channel < 0 || Channel >= FChannels || Age < 0 || Age >= FHeld) return NoReading;
    const int Slot = (FHead - Age + FStore) % FStore;
    return FHistory[size_t(Slot) * MaxChannels + size_t(Channel)];
}

int64_t TStripChart::HeldTime(int Age) const { return FTimes[size_t((FHead - Age + FStore) % FStore)]; }

TColor TStripChart::ChannelColor(int Channel) {
    static constexpr TColor Palette[MaxChannels] = {
        RGB(0, 114, 178), RGB(213, 94, 0),   RGB(0, 158, 115), RGB(204, 121, 167),
        RGB(230, 159, 0), RGB(86, 180, 233), RGB(64, 64, 64),  RGB(240, 228, 66),
    };
    return Palette[((Channel % MaxChannels) + MaxChannels) % MaxChannels];
}

int TStripChart::AxisWidth() const {
    const double Low = LowEdge(), High = HighEdge();
    const int Intervals = ValueIntervals(Height() - TopMargin - BottomMargin);
    TAxisWidth& A = FAxisWidth;
    if (A.Width > 0 && A.Low == Low && A.High == High && A.Intervals == Intervals && A.Font == Font()) return A.Width;
    // Measured only when the labels or their font change: a pass measures nothing.
    TCanvas Measure;
    Measure.Font = Font();
    const double Step = ValueStep(Low, High, Intervals);
    std::array<double, MaxTicks> Values{};
    const int Count = ValueTicks(Low, High, Step, Values);
    int Widest = 0;
    for (int I = 0; I < Count; ++I) Widest = std::max(Widest, Measure.TextWidth(VoltsLabel(Values[size_t(I)], Step)));
    A = {Font(), Low, High, Intervals, std::max(MinAxisWidth, AxisPad + Widest + LabelGap)};
    return A.Width;
}

TRect TStripChart::PlotRect() const {
    const TRect R = Rect(AxisWidth(), TopMargin, Width() - LegendWidth, Height() - BottomMargin);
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
    G.PerMs = G.Newest > 0 ? G.Newest / SpanShown() : 0.0;
    G.Join = 3.0 * FInterval;
    G.Low = LowEdge();
    G.High = HighEdge();

    const TRect Plot = PlotRect();
    // The same labels that the axis's width was measured for.
    G.ValueStep = ValueStep(G.Low, G.High, ValueIntervals(Height() - TopMargin - BottomMargin));
    G.RowCount = ValueTicks(G.Low, G.High, G.ValueStep, G.Values);
    for (int I = 0; I < G.RowCount; ++I) {
        int Outside = 0;
        G.Rows[size_t(I)] = G.Row(std::clamp(G.Values[size_t(I)], G.Low, G.High), Outside);
    }
    if (G.Low < 0 && G.High > 0) {
        int Outside = 0;
        G.ZeroRow = G.Row(0.0, Outside);
    }
    // Only the seconds the plot spans are labelled, however long a span was asked for.
    const double Seconds = SpanShown() / 1000.0;
    G.TimeStep = TimeStep(Seconds, std::max(1, Plot.Width()));
    for (int I = 0; I * G.TimeStep <= Seconds + 1e-9 && G.ColumnCount < MaxTicks; ++I)
        G.Columns[G.ColumnCount++] = G.Newest - int(std::lround(I * G.TimeStep * 1000.0 * G.PerMs));
    return G;
}

// The column, counted from the plot's left, of the pass at Time when the latest is at
// Latest: both rounded on their own, so a pass stays in its column as newer ones come.
int TStripChart::TGeometry::ColumnAt(int64_t Latest, int64_t Time) const {
    const auto At = [this](int64_t T) { return std::llround(std::clamp(double(T) * PerMs, -1e15, 1e15)); };
    const int64_t Back = At(Latest) - At(Time);
    return Back > Newest + 1e6 ? -1000000 : Newest - int(Back);
}

void TStripChart::AddPass(const double* Values, int Count) { AddPassAt(FClock(), Values, Count); }

void TStripChart::AddPassAt(int64_t Time, const double* Values, int Count) {
    if (FStore <= 0) return;
    if (FHeld == 0) FOrigin = Time;
    const int64_t Previous = FHeld ? HeldTime(0) : 0;
    // Well before the origin or after a day's passes, a clock cannot be trusted: the pass
    // then comes one interval after the previous one.
    // In 128 bits: two clock readings far apart differ by more than 64 bits hold.
    const __int128 Apart = __int128(Time) - __int128(FOrigin);
    int64_t Since = int64_t(Apart);
    if (Apart < 0 || Apart > __int128(1) << 50) Since = Previous + FInterval;
    Since = std::max(Since, Previous);
    FHead = (FHead + 1) % FStore;
    FHeld = std::min(FHeld + 1, FStore);
    FCount = std::min(FHeld, FCapacity);
    ++FSequence;
    FTimes[size_t(FHead)] = Since;
    double* Slot = &FHistory[size_t(FHead) * MaxChannels];
    for (int I = 0; I < MaxChannels; ++I)
        Slot[I] = Values && I < Count && I < FChannels && std::isfinite(Values[I]) ? Values[I] : NoReading;
    DropScrolledMarks();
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
    const int Shift = FHeld > 1 ? G.Newest - G.ColumnAt(Since, Previous) : 0;
    if (Shift < 0 || Shift >= G.W) {
        FRing = 0;
        RenderColumns(G, 0, G.W);
    } else {
        // The ring turns: the columns that leave at the left come back at the right.
        FRing = (FRing + Shift) % G.W;
        // The columns that scrolled in, and those the newest line, dot or arrowhead reach.
        const int Reach = G.Thick + G.Mark + 2;
        RenderColumns(G, std::min(G.Newest - Shift - Reach, G.W - Shift), G.W);
        // The time grid stands still while the traces move under it.
        for (int I = 0; I < G.ColumnCount; ++I) RenderColumns(G, G.Columns[I] - Shift, G.Columns[I] + 1);
    }
    InvalidateRect(Plot);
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
