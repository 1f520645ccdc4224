#include "setupctrls/StripChart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "setupctrls/StripChartClock.h"
#include "setupctrls/StripChartGeometry.h"
#include "setupctrls/StripChartLook.h"
#include "toolkit/AppendFile.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/SysUtils.h"

using namespace StripChartDetail;

namespace {

constexpr double NoReading = TChartHistory::NoReading;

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
    FWallClock = WallMilliseconds;
    FSpeech = std::make_unique<TMessageWindow>([this](TMessage& M) { SpeechTimer(M); });
    FMenu = new TPopupMenu(this);
    const auto Entry = [this](const char* Caption, void (TStripChart::*Run)()) {
        auto* Item = new TMenuItem(FMenu);
        Item->SetCaption(Caption);
        Item->OnClick = [this, Run](TObject*) { (this->*Run)(); };
        FMenu->Items()->Add(Item);
        return Item;
    };
    Entry("&Copy readings", &TStripChart::CopyReadings);
    Entry("&Save readings\xE2\x80\xA6", &TStripChart::SaveReadings);
    Entry("Save &picture\xE2\x80\xA6", &TStripChart::SavePicture);
    FRecordMenuItem = Entry("&Record readings\xE2\x80\xA6", &TStripChart::RecordReadings);
    SetPopupMenu(FMenu);
    SetBounds(Left(), Top(), 360, 180);
    Reshape(FTimeSpan, FInterval);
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
    FPace.Forget();
    RefreshSpoken(true);
    const TNotifyEvent Handler = OnChoose;
    if (Handler) Handler(this);
}

TColor TStripChart::TraceColor(int Channel) const {
    const TColor C = ChannelColor(Channel);
    if (FChosen < 0 || Channel == FChosen) return C;
    // A quarter of the colour on the plot: still told apart, no longer in the way.
    const TColor P = PlotColor();
    const auto Fade = [](int V, int Back) { return (V + 3 * Back) / 4; };
    return RGB(Fade(GetRValue(C), GetRValue(P)), Fade(GetGValue(C), GetGValue(P)), Fade(GetBValue(C), GetBValue(P)));
}

TColor TStripChart::PlotColor() { return ColorToRGB(clWindow); }

void TStripChart::SetMinimum(double Value) { SetRange(Value, FMaximum); }
void TStripChart::SetMaximum(double Value) { SetRange(FMinimum, Value); }

double TStripChart::HighEdge() const { return DrawnMaximum(FMinimum, FMaximum); }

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
    if (FHistory.Count() > 0) MarkRange(OldLow, OldHigh);
    Changed();
}

void TStripChart::MarkRange(double OldLow, double OldHigh) {
    // Half an interval after the last pass: between it and the first pass on the new range.
    const int64_t Time = ClockAfter(FHistory.Time(0), FInterval / 2);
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
    FPace.Forget();
    RefreshSpoken(true);
}

void TStripChart::DropScrolledMarks() {
    // A mark older than the oldest pass shown has nothing left on its old side.
    const int64_t Count = FHistory.Count();
    int Gone = 0;
    while (Gone < FMarkCount && (Count == 0 || FMarks[size_t(Gone)].Time < FHistory.Time(Count - 1))) ++Gone;
    if (Gone == 0) return;
    std::move(FMarks.begin() + Gone, FMarks.begin() + FMarkCount, FMarks.begin());
    FMarkCount -= Gone;
}

void TStripChart::SetTimeSpan(int Value) {
    Value = std::clamp(Value, 1, 24 * 3600);
    if (FTimeSpan == Value) return;
    Reshape(Value, FInterval);
    FTimeSpan = Value;
}

void TStripChart::SetInterval(int Value) {
    Value = std::clamp(Value, 1, 3600 * 1000);
    if (FInterval == Value) return;
    Reshape(FTimeSpan, Value);
    FInterval = Value;
}

double TStripChart::SpanShown() const { return double(FHistory.Capacity()) * FInterval; }

void TStripChart::SetClock(TClock Clock) { FClock = Clock ? std::move(Clock) : TClock(SteadyMilliseconds); }

// The history for a span and interval: the caller keeps them only once it has its room.
void TStripChart::Reshape(int TimeSpan, int Interval) {
    // The history may be refused (a span of hours at short intervals): then nothing changed.
    // The run's room is bounded.
    FHistory.Reshape(TChartHistory::PassesFor(TimeSpan * 1000.0, Interval));
    FRun.Reshape(std::clamp<int64_t>(2 * 3600 * 1000 / Interval, FHistory.Capacity(), MaxRunPasses));
    Clear();
}

void TStripChart::Clear() {
    FHistory.Clear();
    FRun.Clear();
    FRunRanges.clear();
    FSilent = 0;
    FSequence = 0;
    FMarkCount = 0;
    FPace.Forget();
    if (FSpeech) FSpeech->KillTimer(1);
    Changed();
}

// Everything on the plot must be drawn anew: at the next paint, which also gets the frame.
void TStripChart::Changed() {
    FStale = true;
    Invalidate();
}

double TStripChart::Reading(int Channel, int Age) const {
    return Age < FHistory.Count() ? Held(Channel, Age) : NoReading;
}

int64_t TStripChart::PassTime(int Age) const { return Age >= 0 && Age < FHistory.Count() ? FHistory.Time(Age) : 0; }

// A reading held, those beyond the left edge included; none for a channel not shown.
double TStripChart::Held(int Channel, int Age) const {
    return Channel < FChannels ? FHistory.Reading(Channel, Age) : NoReading;
}

namespace {

// C, or the nearest colour on its way to black (on a light plot) or to white (on a dark
// one) that stands 3:1 from Plot: a line must read against what it is drawn on.
TColor ReadableOn(TColor C, TColor Plot) {
    constexpr double Least = 3.0;
    constexpr int Steps = 64;
    // Black and white stand equally far from a grey of luminance 0.18.
    const int Toward = ContrastRatio(Plot, clBlack) >= ContrastRatio(Plot, clWhite) ? 0 : 255;
    for (int Step = 0; Step <= Steps; ++Step) {
        const auto Mix = [&](int V) { return V + (Toward - V) * Step / Steps; };
        const TColor M = RGB(Mix(GetRValue(C)), Mix(GetGValue(C)), Mix(GetBValue(C)));
        if (ContrastRatio(M, Plot) >= Least) return M;
    }
    return RGB(Toward, Toward, Toward);
}

}  // namespace

TColor TStripChart::ChannelColor(int Channel) {
    static constexpr TColor Palette[MaxChannels] = {
        RGB(0, 114, 178), RGB(213, 94, 0),   RGB(0, 158, 115), RGB(204, 121, 167),
        RGB(230, 159, 0), RGB(86, 180, 233), RGB(64, 64, 64),  RGB(240, 228, 66),
    };
    // Worked out again only when the desktop's colours change: every pass asks.
    static std::optional<TColor> ForPlot;
    static TColor Readable[MaxChannels];
    if (const TColor Plot = PlotColor(); ForPlot != Plot) {
        for (int I = 0; I < MaxChannels; ++I) Readable[I] = ReadableOn(Palette[I], Plot);
        ForPlot = Plot;
    }
    return Readable[((Channel % MaxChannels) + MaxChannels) % MaxChannels];
}

const TStripChart::TLabelRoom& TStripChart::LabelRoom() const {
    TLabelRoom& R = FLabelRoom;
    if (R.TextHeight > 0 && R.Font == Font()) return R;
    TCanvas Measure;
    Measure.Font = Font();
    const int TextH = Measure.TextHeight("0");
    // Half a value label above the plot, a tick and a time label below it; a legend entry
    // is its stroke, its gap and the widest name.
    R = {Font(),
         TextH,
         std::max(TopMargin, (TextH + 1) / 2 + 1),
         std::max(BottomMargin, TextH + 6),
         std::max(LegendWidth, 8 + 18 + Measure.TextWidth("Ch " + std::to_string(MaxChannels - 1)) + 6),
         std::max(TextH + 2, 14)};
    return R;
}

int TStripChart::PlotHeight() const {
    const TLabelRoom& Room = LabelRoom();
    return Height() - Room.Top - Room.Bottom;
}

TStripChart::TLegendLayout TStripChart::LegendLayout() const {
    TLegendLayout L;
    L.Rows = std::clamp(PlotHeight() / LabelRoom().LegendLine, 1, FChannels);
    L.Columns = (FChannels + L.Rows - 1) / L.Rows;
    return L;
}

int TStripChart::AxisWidth() const {
    const double Low = LowEdge(), High = HighEdge();
    const int Intervals = ValueIntervals(PlotHeight());
    TAxisWidth& A = FAxisWidth;
    if (A.Width > 0 && A.Low == Low && A.High == High && A.Intervals == Intervals && A.Font == Font()) return A.Width;
    // Measured only when the labels or their font change: a pass measures nothing.
    TCanvas Measure;
    Measure.Font = Font();
    const TChartValueLabels Labels(Low, High, Intervals);
    int Widest = 0;
    for (int I = 0; I < Labels.Count(); ++I) Widest = std::max(Widest, Measure.TextWidth(Labels.Text(I)));
    A = {Font(), Low, High, Intervals, std::max(MinAxisWidth, AxisPad + Widest + LabelGap)};
    return A.Width;
}

TRect TStripChart::PlotRect() const {
    const TLabelRoom& Room = LabelRoom();
    const int Legend = LegendLayout().Columns * Room.LegendColumn;
    const TRect R = Rect(AxisWidth(), Room.Top, Width() - Legend, Height() - Room.Bottom);
    if (R.Width() < 4 || R.Height() < 4) return Rect(0, 0, 0, 0);
    return R;
}

TChartGeometry TStripChart::Geometry() const {
    // The same labels that the axis's width was measured for.
    const TChartValueLabels Values(LowEdge(), HighEdge(), ValueIntervals(PlotHeight()));
    const TChartTimeLabels Times(SpanShown() / 1000.0, PlotRect().Width());
    return TChartGeometry(FPlot->Width(), FPlot->Height(), FRatio > 0 ? FRatio : 1.0, SpanShown(), FInterval, Values,
                          Times);
}

void TStripChart::AddPass(const double* Values, int Count) { AddPassAt(FClock(), Values, Count); }

void TStripChart::AddPassAt(int64_t Time, const double* Values, int Count) {
    const int64_t Previous = FHistory.Time(0);
    const int64_t Since = FHistory.Add(Time, FInterval, Values, Count, FChannels);
    if (++FSequence == 1) FWallOrigin = FWallClock();
    FRun.Add(Time, FInterval, Values, Count, FChannels);
    // A range from its first pass on; none that only passes no longer held were read on.
    if (FRunRanges.empty() || FRunRanges.back().Low != FMinimum || FRunRanges.back().High != FMaximum)
        FRunRanges.push_back({FSequence - 1, FMinimum, FMaximum});
    while (FRunRanges.size() > 1 && FRunRanges[1].From <= FSequence - FRun.Count()) FRunRanges.pop_front();
    if (FRecording) {
        // Writing the row may stop the recording, whose handler may free the chart; watched
        // only while recording, so that a pass costs nothing more otherwise.
        TComponentWatch Self(this);
        RecordPass();
        if (!Self.Alive()) return;
    }
    DropScrolledMarks();
    RefreshSpoken(true);

    const TRect Plot = PlotRect();
    unsigned Silent = 0;
    for (int I = 0; I < FChannels; ++I)
        if (std::isnan(FHistory.Reading(I, 0))) Silent |= 1u << I;
    if (Silent != FSilent) {
        FSilent = Silent;
        InvalidateRect(Rect(Plot.Right + 1, 0, Width(), Height()));
    }
    if (FStale || FRatio <= 0 || FPlot->Width() <= 0) return InvalidateRect(Plot);
    const TChartGeometry G = Geometry();
    const int Shift = FHistory.Held() > 1 ? G.Newest - G.ColumnAt(Since, Previous) : 0;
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
        for (int I = 0; I < G.Times.Count(); ++I) RenderColumns(G, G.Columns[I] - Shift, G.Columns[I] + 1);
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
