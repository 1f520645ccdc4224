// The strip chart's costs on the offscreen platform. Budgets: one pass of eight channels
// with 300 passes of history, the pass and the repaint of what it changed, within 0.5 ms of
// CPU; no allocation per pass once the history is full; nothing running while no run is on.
//
// A recording of eight hours at 100 ms keeps the memory in use flat once the run's last two
// hours are held for copying: the rows go to the file.
//
// A pass with its repaint on a 3,800 px chart: within 0.3 ms, and within 5 times one on a
// 400 px chart (BM_StripChartWideBesideNarrow prints both, and the ratio).
//
// Allocations are counted by bench/AllocationCount.cpp's global operator new. A pass is
// counted twice: the chart's own work (AddPass: history, scroll, new columns) and the whole
// of it with Qt's repaint of the plot's rectangle (paint event, painter, backing store).
// The idle count runs the demonstration (its card reads "no reading" without the stand-in
// driver on the loader's path, which changes nothing here): a run of about a second with the
// calibration popup open, Stop, then five seconds in the event loop counting every timer
// event that Qt delivers to any object.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QWidget>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "bench/AllocationCount.h"
#include "examples/demo/DemoForm.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// The chart at the demonstration's height and a given width, in a shown window, its history
// full.
struct TChartWindow {
    TForm Form{nullptr};
    TStripChart* Chart;
    explicit TChartWindow(int Width = 432) {
        Form.SetBounds(40, 40, 100, 100);
        Form.SetClientSize(Width + 28, 200);
        Chart = new TStripChart(&Form);
        Chart->SetParent(&Form);
        Chart->SetBounds(10, 10, Width, 181);
        Form.Show();
        for (int I = 0; I < 2000 && !Form.PaintedOnce(); ++I) QCoreApplication::processEvents();
        for (int I = 0; I < 320; ++I) Pass(I);
        Repaint();
    }
    void Pass(int N) {
        double V[8];
        for (int C = 0; C < 8; ++C) V[C] = 9.0 * std::sin(N * 0.05 + C);
        V[3] = std::nan("");
        // One interval apart, as a run's timer gives them, however fast the loop goes.
        Chart->AddPassAt(int64_t(N) * 100, V, 8);
    }
    // What the window does with the pass's request: repaint the plot's rectangle, now.
    void Repaint() {
        const TRect P = Chart->PlotRect();
        NativeWidget(Chart)->repaint(P.Left, P.Top, P.Width(), P.Height());
    }
};

// Counts the paints of the widget it watches.
class TPaintCount : public QObject {
public:
    long Count = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) ++Count;
        return QObject::eventFilter(Watched, Event);
    }
};

void BM_StripChartPass(benchmark::State& State) {
    const bool WithRepaint = State.range(0) != 0;
    const int Width = int(State.range(1));
    TChartWindow W(Width);
    TPaintCount Paints;
    NativeWidget(W.Chart)->installEventFilter(&Paints);
    int N = 320;
    const long Before = AllocationCount();
    for (auto _ : State) {
        W.Pass(N++);
        if (WithRepaint) W.Repaint();
    }
    const long Count = AllocationCount() - Before;
    NativeWidget(W.Chart)->removeEventFilter(&Paints);
    State.counters["paints_per_pass"] = double(Paints.Count) / double(State.iterations());
    if (AllocationsCounted()) {
        State.counters["allocations_per_pass"] = double(Count) / double(State.iterations());
        State.counters["allocations"] = double(Count);
    }
    State.counters["chart_width"] = Width;
    State.SetLabel(WithRepaint ? "pass and repaint of the plot, 8 channels, 300 passes held"
                               : "pass alone (AddPass), 8 channels, 300 passes held");
}

// The demonstration's width, then a narrow and a very wide chart: a pass with its repaint at
// 3,800 pixels may cost at most five times one at 400 (the area is 9.5 times larger, and one
// copy of the plot is the least a repaint needs).
BENCHMARK(BM_StripChartPass)
    ->Args({0, 432})
    ->Args({1, 432})
    ->Args({1, 400})
    ->Args({1, 3800})
    ->Unit(benchmark::kMicrosecond);

// Microseconds of CPU that this thread has used: the repaint runs in it, and the figure
// holds on a loaded machine, where time on the clock does not.
double ThreadCpuMicroseconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) * 1e6 + double(T.tv_nsec) / 1e3;
}

// The 3,800-pixel chart beside the 400-pixel one in one run, a pass with its repaint on each
// in turn, so that both meet the same caches.
void BM_StripChartWideBesideNarrow(benchmark::State& State) {
    TChartWindow Narrow(400), Wide(3800);
    double NarrowUs = 0, WideUs = 0;
    int N = 320;
    for (auto _ : State) {
        const double T0 = ThreadCpuMicroseconds();
        Narrow.Pass(N);
        Narrow.Repaint();
        const double T1 = ThreadCpuMicroseconds();
        Wide.Pass(N);
        Wide.Repaint();
        WideUs += ThreadCpuMicroseconds() - T1;
        NarrowUs += T1 - T0;
        ++N;
    }
    const double Passes = double(State.iterations());
    State.counters["narrow_cpu_us"] = NarrowUs / Passes;
    State.counters["wide_cpu_us"] = WideUs / Passes;
    State.counters["ratio"] = WideUs / NarrowUs;
    State.SetLabel("pass and repaint, 3,800 px beside 400 px; budgets: wide_cpu_us 300, ratio 5");
}

BENCHMARK(BM_StripChartWideBesideNarrow)->Unit(benchmark::kMicrosecond);

// Counts the timer events delivered to any object of the application.
class TTimerCount : public QObject {
public:
    long Count = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Timer) ++Count;
        return QObject::eventFilter(Watched, Event);
    }
};

// Runs the event loop for a while, asleep whenever nothing happens: it is woken from
// another thread at the end, so that no timer of the measurement's own is counted.
void RunEventsFor(int Milliseconds) {
    QEventLoop Loop;
    std::thread Waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        QMetaObject::invokeMethod(&Loop, "quit", Qt::QueuedConnection);
    });
    Loop.exec();
    Waker.join();
}

// Milliseconds of CPU that the process has used, in user and system mode.
double CpuMilliseconds() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return (U.ru_utime.tv_sec + U.ru_stime.tv_sec) * 1e3 + (U.ru_utime.tv_usec + U.ru_stime.tv_usec) / 1e3;
}

void BM_DemoIdleTimerEvents(benchmark::State& State) {
    for (auto _ : State) {
        TDemoForm* Form = nullptr;
        Application->CreateForm(Form);
        Form->Show();
        // The first idle moment sets the supporter up; its timer then shows the help dialog once.
        RunEventsFor(1800);
        if (Form->SetSup->HelpForm) Form->SetSup->HelpForm->Hide();
        if (auto* H = dynamic_cast<TBoardHighlight*>(Form->FindComponent("CalibrationHighlight")))
            H->MenuItemClick(nullptr);
        RunEventsFor(300);
        TTimerCount Timers;
        QCoreApplication::instance()->installEventFilter(&Timers);
        Form->ADButton->Click();  // Start
        RunEventsFor(1000);
        const long DuringRun = Timers.Count;
        const int Passes = Form->ReadingsChart->PassCount();
        const bool Shown = Form->ReadingsChart->Showing();
        Form->ADButton->Click();  // Stop
        RunEventsFor(200);
        Timers.Count = 0;
        const double CpuBefore = CpuMilliseconds();
        RunEventsFor(5000);
        const double IdleCpu = CpuMilliseconds() - CpuBefore;
        const long Idle = Timers.Count;
        QCoreApplication::instance()->removeEventFilter(&Timers);
        delete Form;
        State.counters["timer_events_in_run_1s"] = double(DuringRun);
        State.counters["passes_in_run_1s"] = Passes;
        State.counters["chart_showing"] = Shown;
        State.counters["timer_events_idle_5s"] = double(Idle);
        State.counters["cpu_ms_idle_5s"] = IdleCpu;
    }
    State.SetLabel("demonstration, calibration popup open: a run of 1 s, Stop, then 5 s idle");
}

BENCHMARK(BM_DemoIdleTimerEvents)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Kilobytes of memory resident now (not the peak, which the start already sets).
double ResidentKilobytes() {
    long Pages = 0, Resident = 0;
    if (FILE* F = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
        std::fclose(F);
    }
    return double(Resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Eight hours of a run at 100 ms recorded to a file (288,000 rows, in the chart's time): the
// memory in use after the first minute, once the run's room for copying (two hours) is
// full, and at the end, which must stay where it was then, as the rows are written and not
// held.
void BM_StripChartRecordingEightHours(benchmark::State& State) {
    for (auto _ : State) {
        char Name[] = "/tmp/kestrel-recording-XXXXXX";
        const int Handle = mkstemp(Name);
        if (Handle < 0) return State.SkipWithError("no temporary file");
        close(Handle);
        TChartWindow W;
        W.Chart->Clear();
        W.Chart->RecordReadingsTo(Name);
        constexpr int Passes = 8 * 3600 * 10;
        double AfterAMinute = 0, AfterTwoHours = 0;
        for (int N = 0; N < Passes; ++N) {
            W.Pass(N);
            if (N == 600) AfterAMinute = ResidentKilobytes();
            if (N == 2 * 36000 + 600) AfterTwoHours = ResidentKilobytes();
            // The event loop now and then, as a run's timer gives it.
            if (N % 1000 == 0) QCoreApplication::processEvents();
        }
        const double AtTheEnd = ResidentKilobytes();
        const bool Recorded = W.Chart->Recording();
        W.Chart->StopRecording();
        struct stat Info {};
        stat(Name, &Info);
        unlink(Name);
        State.counters["recording"] = Recorded;
        State.counters["rows"] = Passes;
        State.counters["file_mb"] = double(Info.st_size) / 1e6;
        State.counters["resident_kb_after_1_min"] = AfterAMinute;
        State.counters["resident_kb_after_2_h"] = AfterTwoHours;
        State.counters["resident_kb_after_8_h"] = AtTheEnd;
        State.counters["growth_kb_after_2_h"] = AtTheEnd - AfterTwoHours;
    }
    State.SetLabel(
        "288,000 passes recorded; the chart holds the run's last two hours for copying (about 5 MB); "
        "budget: growth_kb_after_2_h near 0 (no row held beyond them)");
}

BENCHMARK(BM_StripChartRecordingEightHours)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
