// Start to the first idle moment of our main window (created from its stored layout, shown
// maximised, painted once) beside a bare Qt window with a menu bar and the same 300 x 186
// photograph, measured side by side in one run on the offscreen platform. The budget for
// the ratio is 1.12, with the bare window decoding the photograph too. The difference is
// mostly what the first paint does beyond drawing, the highlights' glow (reading back what
// lies beneath them and computing three looks each), and their menu entries, made as the
// window is shown.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "app/template.h"
#include "bench/PaintWatch.h"
#include "bench/BareContent.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"

namespace {

// Seconds from creating our main window to the first idle moment after its first paint.
double StartMainForm() {
    QElapsedTimer Clock;
    Clock.start();
    Application->CreateForm(MainForm);
    QEventLoop Loop;
    // Replaces the supporter's hand-over: only the moment itself is measured.
    Application->OnIdle = [&Loop](TObject*, bool&) { Loop.quit(); };
    MainForm->Show();
    Loop.exec();
    double Seconds = Clock.nsecsElapsed() / 1e9;
    Application->OnIdle = nullptr;
    delete MainForm;
    MainForm = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Seconds;
}

// The same for a plain Qt window: our main window's menus, the photograph centred on white.
// Decoding the photograph in the window's start, with the same decoder, is a choice: a real
// program has to, and our main window does, as part of reading its layout.
double StartBareWindow(const QImage& Decoded, bool DecodeInStart) {
    QElapsedTimer Clock;
    Clock.start();
    const QImage Photo = DecodeInStart ? DecodedPhoto() : Decoded;
    auto* Window = new QWidget();
    QMenuBar* Bar = MakeBareWindow(Window).Bar;
    auto* Picture = new QLabel(Window);
    Picture->setPixmap(QPixmap::fromImage(Photo));
    auto* Layout = new QVBoxLayout(Window);
    Layout->setMenuBar(Bar);
    Layout->addWidget(Picture, 0, Qt::AlignCenter);
    TPaintWatch Watch;
    Picture->installEventFilter(&Watch);

    QEventLoop Loop;
    auto Idle = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (Watch.Painted) Loop.quit();
    });
    Window->showMaximized();
    Loop.exec();
    double Seconds = Clock.nsecsElapsed() / 1e9;
    QObject::disconnect(Idle);
    delete Window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Seconds;
}

// Both windows in every iteration, taking turns at going first, so that both meet the same
// caches and the same machine load. The iteration time is our main window's. The argument
// says whether the bare window decodes the JPEG in its start (1) or is handed the pixels (0).
void BM_StartToFirstIdle(benchmark::State& State) {
    const QImage Photo = DecodedPhoto();
    const bool DecodeInStart = State.range(0) != 0;
    StartMainForm();  // fonts, style and plugins load once, for both
    StartBareWindow(Photo, DecodeInStart);
    double Ours = 0, Bare = 0;
    bool OursFirst = true;
    for (auto _ : State) {
        double O, B;
        if (OursFirst) {
            O = StartMainForm();
            B = StartBareWindow(Photo, DecodeInStart);
        } else {
            B = StartBareWindow(Photo, DecodeInStart);
            O = StartMainForm();
        }
        OursFirst = !OursFirst;
        Ours += O;
        Bare += B;
        State.SetIterationTime(O);
    }
    const double N = double(State.iterations());
    State.counters["main_form_ms"] = Ours / N * 1e3;
    State.counters["bare_qt_ms"] = Bare / N * 1e3;
    State.counters["ratio"] = Ours / Bare;
    State.SetLabel(DecodeInStart ? "ratio = main form / bare Qt window; budget 1.12"
                                 : "ratio = main form / bare Qt window handed the pixels; no budget");
}

BENCHMARK(BM_StartToFirstIdle)
    ->ArgName("bare_decodes_jpeg")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
