// The strip chart fed whatever the bytes say: ranges (refused ones included), spans,
// intervals, channel counts, sizes, pixel ratios, pass times and readings (NaN, infinities,
// the largest numbers, subnormals), each pass followed now and then by a paint into a
// bitmap at the chosen ratio, and the readings' text at the end. Only the refusal of a range
// may raise; sanitizers watch the rest.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Graphics.h"

namespace {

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

TForm* Host() {
    static int Argc = 1;
    static char Name[] = "fuzz_chart";
    static char* Argv[] = {Name, nullptr};
    static QApplication App(Argc, Argv);
    static TForm* Form = new TForm(nullptr);
    return Form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzedDataProvider In(Data, Size);
    TForm* Form = Host();
    TStripChart Chart(Form);
    int64_t Now = In.ConsumeIntegral<int64_t>();
    Chart.SetClock([&Now] { return Now; });
    double Ratio = 1.0;
    int Steps = 0;
    while (In.remaining_bytes() > 0 && ++Steps < 200) {
        switch (In.ConsumeIntegralInRange<int>(0, 8)) {
            case 0: try { Chart.SetRange(Value(In), Value(In));
                } catch (const EInvalidOperation&) {}
                break;
            case 1: Chart.SetTimeSpan(In.ConsumeIntegral<int>()); break;
            case 2: Chart.SetInterval(In.ConsumeIntegral<int>()); break;
            case 3: Chart.SetChannels(In.ConsumeIntegral<int>()); break;
            case 4:
                Chart.SetBounds(0, 0, In.ConsumeIntegralInRange<int>(-10, 900),
                                In.ConsumeIntegralInRange<int>(-10, 400));
                break;
            case 5: Ratio = In.ConsumeFloatingPointInRange<double>(0.25, 3.0); break;
            case 6: {
                TBitmap Picture;
                Picture.SetPixelRatio(Ratio);
                Picture.SetSize(std::max(0, Chart.Width()), std::max(0, Chart.Height()));
                Chart.Paint(Picture.Canvas());
                break;
            }
            case 7: Chart.Clear(); break;
            default: {
                // A pass: its time moves on by any amount, backwards included.
                // Wrapping, as a clock read from outside may.
                Now = int64_t(uint64_t(Now) + uint64_t(In.ConsumeIntegralInRange<int64_t>(-1000000, 100000000)));
                double Values[TStripChart::MaxChannels];
                const int Count = In.ConsumeIntegralInRange<int>(0, TStripChart::MaxChannels);
                for (int I = 0; I < Count; ++I) Values[I] = Value(In);
                if (In.ConsumeBool()) Chart.AddPass(Values, Count);
                else Chart.AddPassAt(In.ConsumeIntegral<int64_t>(), Values, Count);
                break;
            }
        }
    }
    if (Chart.ReadingsText().empty() || Chart.ReadingsCsv().empty()) std::abort();
    return 0;
}
