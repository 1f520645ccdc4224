// The strip chart at its limits, checked by what it shows: a span longer than its history,
// ranges at the ends of the numbers, value labels on a narrow range, a pause between passes,
// the last readings announced after the passes stop, and the keyboard.

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "setupctrls/SetupCtrls.h"
#include "setupctrls/StripChartLabels.h"
#include "setupctrls/StripChartLook.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

QImage Grab(TControl* C) {
    return NativeWidget(static_cast<TWinControl*>(C))->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class ChartLimits : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(40, 40, 100, 100);
        Form.SetClientSize(520, 260);
        Button = new TButton(&Form);
        Button->SetParent(&Form);
        Button->SetBounds(4, 228, 75, 25);
        Button->SetCaption("Other");
        Chart = Make();
        Form.Show();
        ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    }
    TStripChart* Make() {
        auto* C = new TStripChart(&Form);
        C->SetParent(&Form);
        C->SetBounds(10, 10, 480, 210);
        C->SetClock([this] { return Now; });
        return C;
    }
    void Pass(TStripChart* C, double V0, int64_t Step = 100) {
        Now += Step;
        double V[8] = {V0, NAN, NAN, NAN, NAN, NAN, NAN, NAN};
        C->AddPass(V, 8);
    }
    TRect Plot(TStripChart* C) const { return PixelsCovered({Ratio()}, C->PlotRect()); }
    // The rows of the plot where channel 0's colour lies, in one column.
    std::vector<int> RowsOfChannel0(TStripChart* C, int X) {
        const QImage I = Grab(C);
        std::vector<int> Rows;
        const TRect P = Plot(C);
        for (int Y = P.Top; Y < P.Bottom; ++Y)
            if (ColorOf(I.pixel(X, Y)) == TStripChart::ChannelColor(0)) Rows.push_back(Y - P.Top);
        return Rows;
    }

    int64_t Now = 1000;
    TForm Form{nullptr};
    TButton* Button = nullptr;
    TStripChart* Chart = nullptr;
};

TEST_F(ChartLimits, ASpanLongerThanTheHistoryIsDrawnAsTheSpanItHolds) {
    // 3,600 s at 100 ms needs 36,000 passes; 20,000 are kept: 2,000 s. The axis must be the
    // one of a chart asked for 2,000 s, not labels for times it cannot show.
    Chart->SetTimeSpan(3600);
    TStripChart* Fits = Make();
    Fits->SetTimeSpan(2000);
    // Neither chart shows the keyboard's mark, which only one of them could have.
    Button->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Chart->Capacity(), 20000);
    EXPECT_EQ(Chart->SpanShown(), 2000000.0);
    const QImage A = Grab(Chart), B = Grab(Fits);
    const TRect P = Plot(Chart);
    const QRect Below(0, P.Bottom + 1, A.width(), A.height() - P.Bottom - 1);
    EXPECT_EQ(A.copy(Below), B.copy(Below)) << "the time axis differs from a 2,000 s one";
}

TEST_F(ChartLimits, RangesAtTheEndsOfTheNumbersPutReadingsInTheirRows) {
    struct TCase {
        const char* Name;
        double Low, High, Reading;
        double Share;  // of the plot's height from its top
    };
    const TCase Cases[] = {
        {"the widest range, middle", -1e308, 1e308, 0.0, 0.5},
        {"the widest range, three quarters up", -1e308, 1e308, 5e307, 0.25},
        {"the widest range, its top", -1e308, 1e308, 1e308, 0.0},
        {"a maximum not above a minimum beyond 2^53", 1e17, 1e17, 1e17, 1.0},
        {"limits beyond 2^53, the middle", 1e17, 1e17 + 1e7, 1e17 + 5e6, 0.5},
    };
    for (const TCase& C : Cases) {
        Chart->SetRange(C.Low, C.High);
        Chart->Clear();
        for (int I = 0; I < 300; ++I) Pass(Chart, C.Reading);
        ProcessEvents();
        const TRect P = Plot(Chart);
        const std::vector<int> Rows = RowsOfChannel0(Chart, P.Right - P.Width() / 4);
        ASSERT_FALSE(Rows.empty()) << C.Name << ": no trace";
        const double Want = C.Share * (P.Height() - 1);
        const double Mid = (Rows.front() + Rows.back()) / 2.0;
        EXPECT_NEAR(Mid, Want, 2 * Ratio() + 1) << C.Name;
    }
}

TEST_F(ChartLimits, ARangeThatCannotBeDrawnIsRefusedWithAClearError) {
    Chart->SetRange(-5, 5);
    struct TCase {
        const char* Name;
        double Low, High;
    };
    const double Two60 = std::ldexp(1.0, 60);
    const TCase Cases[] = {
        {"a minimum that is not a number", NAN, 5},
        {"an infinite maximum", 0, INFINITY},
        {"too narrow for limits beyond 2^53", Two60, Two60 + 256},
    };
    for (const TCase& C : Cases) {
        try {
            Chart->SetRange(C.Low, C.High);
            ADD_FAILURE() << C.Name << ": accepted";
        } catch (const EInvalidOperation& E) {
            EXPECT_NE(E.Message().find("cannot show the range"), String::npos) << C.Name << ": " << E.Message();
        }
        EXPECT_EQ(Chart->Minimum(), -5) << C.Name;
        EXPECT_EQ(Chart->Maximum(), 5) << C.Name;
    }
}

// The pictures of the value labels, one per labelled row, from the ink left of the plot.
std::vector<QImage> LabelPictures(const QImage& I, const TRect& Plot) {
    std::vector<std::pair<int, int>> Runs;
    int Start = -1;
    for (int Y = 0; Y <= I.height(); ++Y) {
        bool Ink = false;
        for (int X = 0; Y < I.height() && X < Plot.Left - int(8 * Ratio()); ++X)
            if (qGray(I.pixel(X, Y)) < 110) Ink = true;
        if (Ink && Start < 0) Start = Y;
        if (!Ink && Start >= 0) {
            Runs.push_back({Start, Y});
            Start = -1;
        }
    }
    std::vector<QImage> Pictures;
    for (auto [Top, Bottom] : Runs) Pictures.push_back(I.copy(0, Top, Plot.Left - int(8 * Ratio()), Bottom - Top));
    return Pictures;
}

TEST_F(ChartLimits, ValueLabelsShowTheDecimalsTheirStepNeeds) {
    struct TCase {
        const char* Name;
        double Low, High;
    };
    for (const TCase& C :
         {TCase{"0 to 0.01 V", 0, 0.01}, TCase{"0 to 0.001 V", 0, 0.001}, TCase{"1 to 1.0005 V", 1, 1.0005}}) {
        Chart->SetRange(C.Low, C.High);
        ProcessEvents();
        const std::vector<QImage> Labels = LabelPictures(Grab(Chart), Plot(Chart));
        ASSERT_GE(Labels.size(), 3u) << C.Name;
        for (size_t A = 0; A < Labels.size(); ++A)
            for (size_t B = A + 1; B < Labels.size(); ++B)
                EXPECT_NE(Labels[A], Labels[B]) << C.Name << ": labels " << A << " and " << B << " read the same";
    }
    // What they say.
    using StripChartDetail::VoltsLabel;
    struct TText {
        double V, Step;
        const char* Want;
    };
    const TText Texts[] = {
        {0.002, 0.002, "+0.002 V"},
        {0.01, 0.002, "+0.01 V"},
        {-0.0025, 0.0025,
         "\xE2\x88\x92"
         "0.0025 V"},
        {2.5, 2.5, "+2.5 V"},
        {10, 5, "+10 V"},
        {0, 0.001, "0 V"},
        {1e308, 5e307, "+1e+308 V"},
        {-7.5e307, 2.5e307,
         "\xE2\x88\x92"
         "7.5e+307 V"},
    };
    for (const TText& T : Texts) EXPECT_EQ(VoltsLabel(T.V, T.Step), T.Want) << T.V << " at steps of " << T.Step;
}

// The value axis is as wide as its widest label in the chart's font, at any text size: the
// label stands whole, its sign included, clear of the chart's left edge, and the axis keeps
// no more room than the label needs.
TEST_F(ChartLimits, TheValueAxisIsAsWideAsItsWidestLabel) {
    struct TCase {
        const char* Widest;
        double Low, High;
    };
    const TCase Cases[] = {
        {"\xE2\x88\x92"
         "0.0025 V",
         -0.005, 0.005},
        {"\xE2\x88\x92"
         "1e+308 V",
         -1e308, 1e308},
        {"\xE2\x88\x92"
         "10 V",
         -10, 10},
    };
    for (int Height : {-11, -16, -24}) {
        TFont Font = Chart->Font();
        Font.Height = Height;
        Chart->SetFont(Font);
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << C.Widest << " in a font " << -Height << " pixels high");
            Chart->SetRange(C.Low, C.High);
            ProcessEvents();
            TCanvas Measure;
            Measure.Font = Chart->Font();
            const int Wide = Measure.TextWidth(C.Widest);
            const QImage I = Grab(Chart);
            const TRect P = Plot(Chart);
            // The ink of the widest label: from its first column to its last.
            int Span = 0, Leftmost = I.width();
            for (const QImage& Label : LabelPictures(I, P)) {
                int First = -1, Last = -1;
                for (int X = 0; X < Label.width(); ++X)
                    for (int Y = 0; Y < Label.height(); ++Y)
                        if (qGray(Label.pixel(X, Y)) < 110) {
                            if (First < 0) First = X;
                            Last = X;
                        }
                if (First < 0) continue;
                Span = std::max(Span, Last - First + 1);
                Leftmost = std::min(Leftmost, First);
            }
            // A glyph's ink lies within its advance, a pixel or two in at either end.
            EXPECT_GE(Span, int((Wide - 4) * Ratio())) << "the label is cut: " << Span << " of " << Wide << " pixels";
            EXPECT_GT(Leftmost, 0) << "a label runs into the chart's left edge";
            EXPECT_LE(Chart->PlotRect().Left, std::max(48, Wide + 16)) << "the axis is wider than its labels need";
        }
    }
}

TEST_F(ChartLimits, APauseBetweenPassesShowsAsAGapInTime) {
    // Channel 0 at 0 V: 100 passes, a pause of 6 s (a timer held up behind a box), 100 more.
    for (int I = 0; I < 100; ++I) Pass(Chart, 0.0);
    Pass(Chart, 0.0, 6000);
    for (int I = 0; I < 99; ++I) Pass(Chart, 0.0);
    ProcessEvents();
    const QImage I = Grab(Chart);
    const TRect P = Plot(Chart);
    std::vector<bool> Has;
    for (int X = P.Left; X < P.Right; ++X) {
        bool Any = false;
        for (int Y = P.Top; Y < P.Bottom; ++Y)
            if (ColorOf(I.pixel(X, Y)) == TStripChart::ChannelColor(0)) Any = true;
        Has.push_back(Any);
    }
    std::vector<std::pair<bool, int>> Runs;
    for (bool H : Has) {
        if (Runs.empty() || Runs.back().first != H) Runs.push_back({H, 0});
        ++Runs.back().second;
    }
    if (!Runs.empty() && !Runs.front().first) Runs.erase(Runs.begin());
    if (!Runs.empty() && !Runs.back().first) Runs.pop_back();
    ASSERT_EQ(Runs.size(), 3u) << "the trace, a gap for the pause, the trace again";
    // 6 s of the 30 s across the plot, less a trace's thickness at each side.
    EXPECT_NEAR(Runs[1].second, 6000.0 / Chart->SpanShown() * P.Width(), 4 * Ratio() + 2);
    EXPECT_EQ(Chart->PassTime(0) - Chart->PassTime(100), 6000 + 99 * 100);
}

TEST_F(ChartLimits, TheLastReadingsAreToldOnceAfterThePassesStop) {
    // Three passes within a second of the chart's clock, which then stands still: the first
    // is told at once, the other two are held back. With no pass to come, the chart itself
    // must bring the last one out (the offscreen desktop has no screen reader to hear the
    // announcement; what the description says when asked is what one would be told).
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    const auto Said = [&] { return A->text(QAccessible::Description).toStdString(); };
    Pass(Chart, 1.0, 0);
    EXPECT_NE(Said().find("Channel 0 +1.0000 V"), std::string::npos) << Said();
    Pass(Chart, 2.0, 0);
    Pass(Chart, 3.0, 0);
    EXPECT_NE(Said().find("Channel 0 +1.0000 V"), std::string::npos) << "held back within the second";
    EXPECT_TRUE(WaitUntil([&] { return Said().find("Channel 0 +3.0000 V") != std::string::npos; }, 5000))
        << "the last readings are never told: " << Said();
}

TEST_F(ChartLimits, TheChartTakesTheKeyboardByTabAndByAClickAndShowsIt) {
    QWidget* W = NativeWidget(Chart);
    Button->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Button->Focused(); }));
    const auto MarkShown = [&] {
        const QImage I = Grab(Chart);
        const TRect P = Plot(Chart);
        // The edge above the plot, two device rows up.
        return ColorOf(I.pixel(P.Left + P.Width() / 2, P.Top - int(std::ceil(1.5 * Ratio())))) ==
               StripChartDetail::FocusColor;
    };
    EXPECT_FALSE(MarkShown());
    bool Reached = false;
    for (int I = 0; I < 4 && !Reached; ++I) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Reached = WaitUntil([&] { return Chart->Focused(); }, 300);
    }
    EXPECT_TRUE(Reached) << "Tab never reaches the chart";
    EXPECT_TRUE(WaitUntil(MarkShown)) << "the chart does not show that it has the keyboard";
    Button->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Button->Focused(); }));
    EXPECT_TRUE(WaitUntil([&] { return !MarkShown(); }));
    QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_TRUE(WaitUntil([&] { return Chart->Focused(); })) << "a click does not give the chart the keyboard";
}

}  // namespace

namespace {

TEST_F(ChartLimits, AChannelChosenByKeyboardOrLegendLiesOnTopAndTheOthersFade) {
    // Channel 0 at +5 V, channel 1 at -5 V.
    for (int I = 0; I < 300; ++I) {
        Now += 100;
        double V[8] = {5, -5, NAN, NAN, NAN, NAN, NAN, NAN};
        Chart->AddPass(V, 8);
    }
    ProcessEvents();
    const auto ColoursAt = [&](double Volts) {
        const QImage I = Grab(Chart);
        const TRect P = Plot(Chart);
        const int Y = P.Top + int(std::lround((10 - Volts) / 20 * (P.Height() - 1)));
        std::set<TColor> Seen;
        for (int DY = -1; DY <= 1; ++DY) Seen.insert(ColorOf(I.pixel(P.Right - P.Width() / 3, Y + DY)));
        return Seen;
    };
    const auto Shows = [&](int Channel, double Volts, bool Faded) {
        const std::set<TColor> Seen = ColoursAt(Volts);
        const TColor Full = TStripChart::ChannelColor(Channel);
        return Seen.count(Faded ? Chart->TraceColor(Channel) : Full) && (Faded != bool(Seen.count(Full)));
    };
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    const auto Said = [&] { return A->text(QAccessible::Description).toStdString(); };
    EXPECT_TRUE(Shows(0, 5, false) && Shows(1, -5, false));

    Chart->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Chart->Focused(); }));
    QTest::keyClick(NativeWidget(Chart), Qt::Key_Down);
    EXPECT_EQ(Chart->ChosenChannel(), 0);
    EXPECT_NE(Chart->TraceColor(1), TStripChart::ChannelColor(1));
    EXPECT_TRUE(WaitUntil([&] { return Shows(0, 5, false) && Shows(1, -5, true); })) << "Down: channel 0 chosen";
    EXPECT_EQ(Said().rfind("Channel 0 chosen. Channel 0 +5.0000 V", 0), 0u) << Said();
    QTest::keyClick(NativeWidget(Chart), Qt::Key_Down);
    EXPECT_TRUE(WaitUntil([&] { return Shows(0, 5, true) && Shows(1, -5, false); })) << "Down again: channel 1";
    QTest::keyClick(NativeWidget(Chart), Qt::Key_Escape);
    EXPECT_EQ(Chart->ChosenChannel(), -1);
    EXPECT_TRUE(WaitUntil([&] { return Shows(0, 5, false) && Shows(1, -5, false); })) << "Esc: the others come back";
    EXPECT_EQ(Said().rfind("Channel 0 +5.0000 V", 0), 0u) << Said();

    // A click on channel 1's legend entry, right of the plot, chooses it; a second undoes it.
    const TRect P = Chart->PlotRect();
    const QPoint Entry(P.Right + 30, P.Top + 14 + 7);
    QTest::mouseClick(NativeWidget(Chart), Qt::LeftButton, Qt::NoModifier, Entry);
    EXPECT_TRUE(WaitUntil([&] { return Chart->ChosenChannel() == 1 && Shows(0, 5, true); }));
    QTest::mouseClick(NativeWidget(Chart), Qt::LeftButton, Qt::NoModifier, Entry);
    EXPECT_TRUE(WaitUntil([&] { return Chart->ChosenChannel() == -1 && Shows(0, 5, false); }));
}

}  // namespace
