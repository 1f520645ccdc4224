// The strip chart's numbers fed whatever the bytes say: ranges (refused ones included),
// spans, intervals, channel counts, sizes, pixel ratios, clock readings that jump anywhere
// (wrapping, as a clock read from outside may), pass times and readings (NaN, infinities,
// the largest numbers, subnormals), and assistive technology asking for the description.
//
// The bytes make a script, which drives the chart's plain parts directly: the history, the
// geometry, the axes' labels and the pace of what is told, checking what the drawing relies
// on (times that never go back, columns that fall as passes age, rows on the plot). One
// input in DrawEvery that asks for a paint also plays the script on a real chart in a
// window, painted once, at the first paint it asks for: a drawn input costs some thirty
// times what its numbers do, and drawing every input held the fuzzer to a dozen inputs a
// second. Only the refusal of a range may raise; sanitizers watch the rest.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "setupctrls/SetupCtrls.h"
#include "setupctrls/StripChartClock.h"
#include "setupctrls/StripChartGeometry.h"
#include "setupctrls/StripChartHistory.h"
#include "setupctrls/StripChartLabels.h"
#include "setupctrls/StripChartLook.h"
#include "setupctrls/StripChartSpeechPace.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"

namespace {

using namespace StripChartDetail;

constexpr int Channels = TChartHistory::MaxChannels;
// Of the inputs that ask for a paint, those whose bytes hash to 0 modulo this are drawn.
// A hash, not a flag in the bytes: a flag would soon stand in most of the corpus.
constexpr uint32_t DrawEvery = 128;

enum class TOp { Range, TimeSpan, Interval, Channels, Size, Ratio, Paint, Clear, Pass, Ask };

struct TStep {
    TOp Op = TOp::Clear;
    double Low = 0, High = 0;
    int Number = 0, Height = 0;  // TimeSpan, Interval, Channels, Size; Ask: forced
    double Ratio = 1.0;
    // A pass: how far the clock moves, the readings, and the time it is placed at unless
    // the clock's.
    int64_t Advance = 0;
    std::array<double, Channels> Values{};
    int Count = 0;
    bool AtClock = true;
    int64_t Time = 0;
};

struct TScript {
    int64_t Start = 0;
    std::vector<TStep> Steps;
    bool Paints = false;
};

[[noreturn]] void Broken() { std::abort(); }

double Value(FuzzedDataProvider& In) {
    constexpr double Specials[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(),
        9007199254740992.0,
        0.0,
        -10.0,
        10.0,
    };
    if (In.ConsumeBool()) return Specials[In.ConsumeIntegralInRange<size_t>(0, std::size(Specials) - 1)];
    return In.ConsumeFloatingPoint<double>();
}

TStep Decode(FuzzedDataProvider& In) {
    TStep S;
    switch (In.ConsumeIntegralInRange<int>(0, 9)) {
        case 0:
            S.Op = TOp::Range;
            S.Low = Value(In);
            S.High = Value(In);
            break;
        case 1: S.Op = TOp::TimeSpan, S.Number = In.ConsumeIntegral<int>(); break;
        case 2: S.Op = TOp::Interval, S.Number = In.ConsumeIntegral<int>(); break;
        case 3: S.Op = TOp::Channels, S.Number = In.ConsumeIntegral<int>(); break;
        case 4:
            S.Op = TOp::Size;
            S.Number = In.ConsumeIntegralInRange<int>(-10, 900);
            S.Height = In.ConsumeIntegralInRange<int>(-10, 400);
            break;
        case 5: S.Op = TOp::Ratio, S.Ratio = In.ConsumeFloatingPointInRange<double>(0.25, 3.0); break;
        case 6: S.Op = TOp::Paint; break;
        case 7: S.Op = TOp::Clear; break;
        case 8:
            S.Op = TOp::Pass;
            S.Advance = In.ConsumeIntegralInRange<int64_t>(-1000000, 100000000);
            S.Count = In.ConsumeIntegralInRange<int>(0, Channels);
            for (int I = 0; I < S.Count; ++I) S.Values[size_t(I)] = Value(In);
            S.AtClock = In.ConsumeBool();
            if (!S.AtClock) S.Time = In.ConsumeIntegral<int64_t>();
            break;
        default: S.Op = TOp::Ask, S.Number = In.ConsumeBool(); break;
    }
    return S;
}

TScript Read(const uint8_t* Data, size_t Size) {
    FuzzedDataProvider In(Data, Size);
    TScript Script;
    Script.Start = In.ConsumeIntegral<int64_t>();
    while (In.remaining_bytes() > 0 && Script.Steps.size() < 200) {
        Script.Steps.push_back(Decode(In));
        Script.Paints |= Script.Steps.back().Op == TOp::Paint;
    }
    return Script;
}

int64_t Advanced(int64_t Now, int64_t By) { return int64_t(uint64_t(Now) + uint64_t(By)); }

// The chart's parts without the chart: what it would hold and decide, checked as it goes.
// One for every input, as one chart lives through many runs: its history keeps the room it
// once had, and a run starts from the chart's first state all the same.
class TNumbers {
public:
    void Run(const TScript& Script) {
        Pace = {};
        Now = Script.Start;
        Sequence = 0;
        Shown = Channels, TimeSpan = 30, Interval = 100;
        Low = -10, High = 10, Ratio = 1.0;
        Width = 360, Height = 180;
        Reshape();
        for (const TStep& S : Script.Steps) Step(S);
    }

private:
    void Step(const TStep& S) {
        switch (S.Op) {
            case TOp::Range: SetRange(S.Low, S.High); break;
            case TOp::TimeSpan: TimeSpan = std::clamp(S.Number, 1, 24 * 3600), Reshape(); break;
            case TOp::Interval: Interval = std::clamp(S.Number, 1, 3600 * 1000), Reshape(); break;
            case TOp::Channels: Shown = std::clamp(S.Number, 1, Channels), Clear(); break;
            case TOp::Size: Width = S.Number, Height = S.Height; break;
            case TOp::Ratio: Ratio = S.Ratio; break;
            case TOp::Paint: CheckGeometry(Geometry()); break;
            case TOp::Clear: Clear(); break;
            case TOp::Pass: Pass(S); break;
            case TOp::Ask: Ask(S.Number != 0); break;
        }
    }

    void SetRange(double L, double H) {
        if (!std::isfinite(L) || !std::isfinite(H) || !Drawable(L, DrawnMaximum(L, H))) return;
        Low = L;
        High = DrawnMaximum(L, H);
    }
    void Reshape() {
        History.Reshape(TChartHistory::PassesFor(TimeSpan * 1000.0, Interval));
        Clear();
    }
    void Clear() {
        History.Clear();
        Sequence = 0;
        Pace.Forget();
    }

    TChartGeometry Geometry() const {
        // The plot's size as the chart's margins leave it, at its narrowest axis.
        const int PlotWidth = std::max(0, Width - MinAxisWidth - LegendWidth);
        const int PlotHeight = std::max(0, Height - TopMargin - BottomMargin);
        const double SpanMs = double(History.Capacity()) * Interval;
        return TChartGeometry(int(std::lround(PlotWidth * Ratio)), int(std::lround(PlotHeight * Ratio)), Ratio, SpanMs,
                              Interval, TChartValueLabels(Low, High, ValueIntervals(PlotHeight)),
                              TChartTimeLabels(SpanMs / 1000.0, PlotWidth));
    }

    void Pass(const TStep& S) {
        Now = Advanced(Now, S.Advance);
        const int64_t Previous = History.Time(0);
        const int64_t Since = History.Add(S.AtClock ? Now : S.Time, Interval, S.Values.data(), S.Count, Shown);
        ++Sequence;
        if (Since < Previous || History.Time(0) != Since) Broken();
        if (History.Count() > History.Capacity() || History.Held() > History.Capacity() + TChartHistory::Beyond)
            Broken();
        for (int C = Shown; C < Channels; ++C)
            if (!std::isnan(History.Reading(C, 0))) Broken();
        Ask(false);
        const TChartGeometry G = Geometry();
        // The ring turns by this much; a pass never moves the plot backwards.
        if (History.Held() > 1 && G.Newest - G.ColumnAt(Since, Previous) < 0) Broken();
        CheckTraces(G);
    }

    void Ask(bool Force) {
        switch (Pace.Turn(Now, Sequence, Force)) {
            case TSpeechTurn::AlreadyTold: break;
            case TSpeechTurn::HoldBack: {
                const unsigned Wait = Pace.HoldFor(Now);
                if (Wait < 1 || Wait > TChartSpeechPace::Pause) Broken();
                break;
            }
            case TSpeechTurn::TellNow:
                Pace.Told(Now, Sequence);
                if (Sequence > 0 && Pace.Turn(Now, Sequence, false) != TSpeechTurn::AlreadyTold) Broken();
                break;
        }
    }

    // The drawing finds the passes that reach its columns by bisection: columns must fall
    // as passes age, and a reading's row lie on the plot.
    void CheckTraces(const TChartGeometry& G) const {
        const int64_t Latest = History.Time(0);
        int Column = G.ColumnAt(Latest, Latest);
        const int64_t Ages = std::min<int64_t>(History.Held(), 24);
        for (int64_t Age = 0; Age < Ages; ++Age) {
            if (Age && History.Time(Age) > History.Time(Age - 1)) Broken();
            const int Next = G.ColumnAt(Latest, History.Time(Age));
            if (Next > Column) Broken();
            Column = Next;
            for (int C = 0; C < Shown && G.H > 0; ++C) {
                const double V = History.Reading(C, Age);
                int Outside = 0;
                const int Row = std::isfinite(V) ? G.Row(V, Outside) : 0;
                if (Row < 0 || Row >= G.H) Broken();
            }
        }
    }

    void CheckGeometry(const TChartGeometry& G) const {
        const TChartValueLabels& V = G.Values;
        if (V.Count() > MaxTicks || G.Times.Count() < 1 || G.Times.Count() > MaxTicks) Broken();
        for (int I = 0; I < V.Count(); ++I)
            if (V.Text(I).empty() || (I && !(V.Value(I) > V.Value(I - 1)))) Broken();
        for (int I = 0; I < G.Times.Count(); ++I)
            if (G.Times.Text(I).empty() || G.Columns[size_t(I)] > G.Newest) Broken();
        CheckTraces(G);
    }

    TChartHistory History;
    TChartSpeechPace Pace;
    int64_t Now = 0, Sequence = 0;
    int Shown = 0, TimeSpan = 0, Interval = 0;
    double Low = 0, High = 0, Ratio = 0;
    int Width = 0, Height = 0;
};

TForm* Host() {
    static int Argc = 1;
    static char Name[] = "fuzz_chart";
    static char* Argv[] = {Name, nullptr};
    static QApplication App(Argc, Argv);
    static TForm* Form = new TForm(nullptr);
    return Form;
}

// The script on a chart in a window, painted at the first paint it asks for.
void Draw(const TScript& Script) {
    TStripChart Chart(Host());
    int64_t Now = Script.Start;
    Chart.SetClock([&Now] { return Now; });
    double Ratio = 1.0;
    bool Painted = false;
    for (const TStep& S : Script.Steps) {
        switch (S.Op) {
            case TOp::Range: try { Chart.SetRange(S.Low, S.High);
                } catch (const EInvalidOperation&) {}
                break;
            case TOp::TimeSpan: Chart.SetTimeSpan(S.Number); break;
            case TOp::Interval: Chart.SetInterval(S.Number); break;
            case TOp::Channels: Chart.SetChannels(S.Number); break;
            case TOp::Size: Chart.SetBounds(0, 0, S.Number, S.Height); break;
            case TOp::Ratio: Ratio = S.Ratio; break;
            case TOp::Paint: {
                if (Painted) break;
                Painted = true;
                TBitmap Picture;
                Picture.SetPixelRatio(Ratio);
                Picture.SetSize(std::max(0, Chart.Width()), std::max(0, Chart.Height()));
                Chart.Paint(Picture.Canvas());
                break;
            }
            case TOp::Clear: Chart.Clear(); break;
            case TOp::Pass:
                Now = Advanced(Now, S.Advance);
                if (S.AtClock) Chart.AddPass(S.Values.data(), S.Count);
                else Chart.AddPassAt(S.Time, S.Values.data(), S.Count);
                break;
            case TOp::Ask: Chart.DescribeAccessible(); break;
        }
    }
    if (Chart.ReadingsText().empty() || Chart.ReadingsCsv().empty()) Broken();
}

// FNV-1a: any change of the bytes moves an input in or out of the drawn ones.
uint32_t Hash(const uint8_t* Data, size_t Size) {
    uint32_t H = 2166136261u;
    for (size_t I = 0; I < Size; ++I) H = (H ^ Data[I]) * 16777619u;
    return H;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const TScript Script = Read(Data, Size);
    static TNumbers Numbers;
    Numbers.Run(Script);
    if (Script.Paints && Hash(Data, Size) % DrawEvery == 0) Draw(Script);
    return 0;
}
