// What moving and resizing controls allocates, on the offscreen platform. Budgets: no
// allocation of ours per SetBounds of a windowless control; at most one per SetBounds of a
// windowed panel whose ten anchored children follow it. Beside them, the same moves on bare
// Qt widgets, for what Qt itself allocates.
//
// Each runs twice. Argument 0: the window is not shown, where Qt allocates nothing for a
// move (the bare widgets show it), so the count is ours. Argument 1: the window is shown and
// paints what changed between two calls, outside the count, as in a real run; the count then
// holds Qt's own (its repaint regions) too. Only the SetBounds call is counted.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include "bench/AllocationCount.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"

namespace {

bool Shown(const benchmark::State& State) { return State.range(0) != 0; }

void ShowAndSettle(benchmark::State& State, TForm& Form) {
    if (!Shown(State)) return;
    Form.Show();
    for (int I = 0; I < 2000 && !Form.PaintedOnce(); ++I) QCoreApplication::processEvents();
}

// Calls Move(Step) once per iteration, counting only what it allocates.
template <class F>
void CountMoves(benchmark::State& State, F&& Move) {
    long Counted = 0;
    int Step = 0;
    for (auto _ : State) {
        const long Before = AllocationCount();
        Move(Step++);
        Counted += AllocationCount() - Before;
        if (Shown(State)) {
            State.PauseTiming();
            QCoreApplication::processEvents();
            State.ResumeTiming();
        }
    }
    if (AllocationsCounted())
        State.counters["allocations_per_SetBounds"] = double(Counted) / double(State.iterations());
}

void BM_WindowlessSetBounds(benchmark::State& State) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 400, 300);
    // A plain windowless control: what a label measures of its text is the label's own cost.
    auto* Control = new TGraphicControl(&Form);
    Control->SetParent(&Form);
    ShowAndSettle(State, Form);
    CountMoves(State, [&](int Step) { Control->SetBounds(10 + Step % 2, 10, 80 + Step % 3, 20); });
    State.SetLabel(Shown(State) ? "a windowless control moved and resized, shown"
                                : "a windowless control moved and resized, not shown");
}
BENCHMARK(BM_WindowlessSetBounds)->Arg(0)->Arg(1);

// A panel with ten children anchored in five ways, five windowless and five windowed (panels).
void BM_WindowedPanelSetBounds(benchmark::State& State) {
    TForm Form(nullptr);
    Form.SetBounds(40, 40, 500, 400);
    auto* Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 300, 200);
    const TAnchors Kinds[] = {akLeft | akTop, akRight | akTop, akLeft | akRight | akTop, akLeft | akBottom,
                              akLeft | akTop | akRight | akBottom};
    for (int I = 0; I < 10; ++I) {
        TControl* C = I % 2 ? static_cast<TControl*>(new TPanel(&Form)) : new TGraphicControl(&Form);
        C->SetParent(Panel);
        C->SetBounds(10 + 25 * I, 10 + 15 * I, 20, 12);
        C->SetAnchors(Kinds[I / 2]);
    }
    ShowAndSettle(State, Form);
    CountMoves(State, [&](int Step) { Panel->SetBounds(10, 10, 300 + Step % 7, 200 + Step % 5); });
    State.SetLabel(Shown(State) ? "a panel resized, 10 anchored children (5 windowed) follow, shown"
                                : "a panel resized, 10 anchored children (5 windowed) follow, not shown");
}
BENCHMARK(BM_WindowedPanelSetBounds)->Arg(0)->Arg(1);

// The same moves on plain Qt widgets: a child widget moved, and a widget resized whose ten
// children the program moves itself.
void BM_BareQtMoves(benchmark::State& State) {
    QWidget Window;
    Window.setGeometry(40, 40, 500, 400);
    auto* Panel = new QWidget(&Window);
    Panel->setGeometry(10, 10, 300, 200);
    QWidget* Children[10];
    for (int I = 0; I < 10; ++I) {
        Children[I] = new QWidget(Panel);
        Children[I]->setGeometry(10 + 25 * I, 10 + 15 * I, 20, 12);
    }
    if (Shown(State)) {
        Window.show();
        for (int I = 0; I < 200; ++I) QCoreApplication::processEvents();
    }
    CountMoves(State, [&](int Step) {
        Panel->setGeometry(10, 10, 300 + Step % 7, 200 + Step % 5);
        for (int I = 0; I < 10; ++I) Children[I]->setGeometry(10 + 25 * I + Step % 7, 10 + 15 * I, 20, 12);
    });
    State.SetLabel(Shown(State) ? "bare Qt: a widget resized and its 10 children moved, shown"
                                : "bare Qt: a widget resized and its 10 children moved, not shown");
}
BENCHMARK(BM_BareQtMoves)->Arg(0)->Arg(1);

// What Qt itself allocates for one repaint of a rectangle of a shown widget that paints with
// a painter: the floor under any control's repaint, the strip chart's included.
class TBarePlot : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter P(this);
        P.fillRect(rect(), Qt::white);
        P.drawLine(0, 0, width(), height());
    }
};

void BM_BareQtRepaint(benchmark::State& State) {
    QWidget Window;
    Window.setGeometry(40, 40, 460, 200);
    auto* Plot = new TBarePlot();
    Plot->setParent(&Window);
    Plot->setGeometry(10, 10, 432, 181);
    Window.show();
    for (int I = 0; I < 200; ++I) QCoreApplication::processEvents();
    long Counted = 0;
    for (auto _ : State) {
        const long Before = AllocationCount();
        Plot->repaint(30, 10, 400, 160);
        Counted += AllocationCount() - Before;
    }
    if (AllocationsCounted()) State.counters["allocations_per_repaint"] = double(Counted) / double(State.iterations());
    State.SetLabel("bare Qt: repaint of a plot's rectangle with a painter");
}
BENCHMARK(BM_BareQtRepaint);

}  // namespace
