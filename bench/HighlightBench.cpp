// The highlights' costs on the offscreen platform: the glow build of the main window's two
// highlights (three rings each, once per run), the board's first paint that builds them
// against a later paint that only copies them, and the pointer entering a highlight until
// its popup has painted, for the first build of the popup and for a re-show. Budgets: the
// first build within one display frame (16 ms), a re-show within 2 ms; a change of look is
// a block copy.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "app/template.h"
#include "bench/PaintWatch.h"
#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/Resources.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// The photograph as the board image shows it.
TBitmap Photo() {
    TPicture Picture;
    auto Bytes = FindResource("board.jpg");
    Picture.LoadFromBytes(Bytes);
    TBitmap Bitmap(Picture.Width(), Picture.Height());
    Bitmap.Canvas().Draw(0, 0, Picture.Graphic());
    return Bitmap;
}

// What the first paint of the two highlights computes: for each, the photograph beneath it
// copied into three buffers and a ring blended into each (idle, hovered and active with the
// white crest, hovered or active).
void BM_GlowBuildOfBothHighlights(benchmark::State& State) {
    TBitmap Beneath = Photo();
    const TRect Spots[] = {Bounds(224, 16, 73, 161), Bounds(139, 95, 65, 97)};
    struct TPass {
        float Alpha;
        bool WhiteCrest;
    };
    const TPass Passes[] = {{0.25f, false}, {1.0f, true}, {0.5f, false}};
    TBitmap Buffers[2][3];
    for (auto _ : State) {
        for (int S = 0; S < 2; ++S) {
            const int W = Spots[S].Width(), H = Spots[S].Height();
            for (int P = 0; P < 3; ++P) {
                TBitmap& B = Buffers[S][P];
                B.SetSize(W, H);
                B.Canvas().CopyRect(Rect(0, 0, W, H), Beneath.Canvas(), Spots[S]);
                DrawGlow(&B, W - 1, H - 1, Passes[P].Alpha, RGB(0, 0, 255), Passes[P].WhiteCrest);
            }
        }
        benchmark::DoNotOptimize(Buffers[1][2].ScanLine(0));
    }
    State.SetLabel("73x161 and 65x97, three rings each");
}

BENCHMARK(BM_GlowBuildOfBothHighlights)->Unit(benchmark::kMicrosecond);

void PaintBoard(TMainForm& Main, QImage& Surface) {
    QPainter P(&Surface);
    PaintWindow(*Main.BoardImage1, P, Bounds(0, 0, 300, 186));
}

// The board image of the program's main window painting onto a surface: the first paint
// (the photograph, then each highlight capturing what lies beneath it, building its three
// looks and making its menu entry), and a later paint (the photograph and two block copies).
void BM_BoardPaint(benchmark::State& State) {
    const bool First = State.range(0) == 0;
    QImage Surface(300, 186, QImage::Format_RGB32);
    std::unique_ptr<TMainForm> Main;
    for (auto _ : State) {
        if (First || !Main) {
            Main = std::make_unique<TMainForm>(nullptr);
            Application->OnIdle = nullptr;
            if (!First) PaintBoard(*Main, Surface);
        }
        QElapsedTimer Clock;
        Clock.start();
        PaintBoard(*Main, Surface);
        State.SetIterationTime(Clock.nsecsElapsed() / 1e9);
    }
    State.SetLabel(First ? "first paint: builds both highlights' looks" : "later paint: block copies");
}

BENCHMARK(BM_BoardPaint)->ArgName("later")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The program's main window, shown and painted, with the pointer resting off the highlights.
struct TShownMainWindow {
    std::unique_ptr<TMainForm> Main = std::make_unique<TMainForm>(nullptr);
    TBoardHighlight* Spot;

    explicit TShownMainWindow(const char* Highlight) {
        Application->OnIdle = nullptr;
        Spot = dynamic_cast<TBoardHighlight*>(Main->FindComponent(Highlight));
        Main->Show();
        while (!Main->PaintedOnce()) QCoreApplication::processEvents();
        WidgetOf(Main->BoardImage1)->repaint();
        PointAt(2, 2);
    }
    static QWidget* WidgetOf(TWinControl* C) { return NativeClient(C); }
    void PointAt(int X, int Y) {
        QCursor::setPos(WidgetOf(Main->BoardImage1)->mapToGlobal(QPoint(X, Y)));
        QCoreApplication::processEvents();
    }
    // Seconds from the pointer entering the highlight until its popup has painted.
    double EnterUntilPopupPainted() {
        const QPoint On = WidgetOf(Main->BoardImage1)
                              ->mapToGlobal(QPoint(Spot->Left() + Spot->Width() / 2, Spot->Top() + Spot->Height() / 2));
        TPaintWatch Watch;
        TPopupForm* Popup = Spot->PopupDialog();
        if (Popup) NativeClient(Popup)->installEventFilter(&Watch);
        QElapsedTimer Clock;
        Clock.start();
        QCursor::setPos(On);
        for (;;) {
            QCoreApplication::processEvents();
            if (!Popup && (Popup = Spot->PopupDialog())) NativeClient(Popup)->installEventFilter(&Watch);
            if (Watch.Painted) break;
        }
        const double Seconds = Clock.nsecsElapsed() / 1e9;
        NativeClient(Popup)->removeEventFilter(&Watch);
        return Seconds;
    }
    void CloseByLeaving() {
        PointAt(2, 2);
        while (Spot->PopupDialog()->Showing()) QCoreApplication::processEvents();
    }
};

const char* const Highlights[] = {"ADCDIOConnectorHighlight", "DACConnectorHighlight"};

void BM_EnterToPopupShown_FirstBuild(benchmark::State& State) {
    for (auto _ : State) {
        TShownMainWindow Window(Highlights[State.range(0)]);
        State.SetIterationTime(Window.EnterUntilPopupPainted());
    }
    State.SetLabel("budget 16 ms");
}

void BM_EnterToPopupShown_Reshow(benchmark::State& State) {
    TShownMainWindow Window(Highlights[State.range(0)]);
    Window.EnterUntilPopupPainted();
    Window.CloseByLeaving();
    for (auto _ : State) {
        State.SetIterationTime(Window.EnterUntilPopupPainted());
        Window.CloseByLeaving();
    }
    State.SetLabel("budget 2 ms");
}

BENCHMARK(BM_EnterToPopupShown_FirstBuild)
    ->ArgName("dac")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_EnterToPopupShown_Reshow)
    ->ArgName("dac")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
