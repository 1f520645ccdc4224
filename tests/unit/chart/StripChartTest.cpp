// The strip chart in a shown window, checked by the device pixels it shows (run once per
// device pixel ratio): traces in their channel's colour at their reading's row, gaps where a
// channel gives no reading, readings outside the range held at its edge, axis labels that
// follow the range, a plot that follows a resize, passes that repaint only the plot, and
// what a screen reader is told.

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/Palettes.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/private/NativeWindow.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A window with a panel that holds a chart, anchored on all sides, as the demonstration has it.
class ChartWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(40, 40, 100, 100);
        Form.SetClientSize(520, 260);
        Panel = new TPanel(&Form);
        Panel->SetParent(&Form);
        Panel->SetBounds(0, 0, 520, 260);
        Chart = new TStripChart(&Form);
        Chart->SetParent(Panel);
        Chart->SetBounds(10, 10, 480, 220);
        Chart->SetAnchors(akLeft | akTop | akRight | akBottom);
        // Passes come one interval apart on the chart's clock, however fast the test runs.
        Chart->SetClock([this] { return Now; });
        Form.Show();
        ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    }

    // What the chart shows now, in device pixels of its own window.
    QImage Shown() const { return NativeWidget(Chart)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The device pixels of the plot.
    TRect Plot() const { return PixelsCovered({Ratio()}, Chart->PlotRect()); }
    // The device row of value V on the plot, with the range of the chart.
    int RowOf(double V) const {
        const TRect P = Plot();
        return P.Top +
               int(std::lround((Chart->Maximum() - V) / (Chart->Maximum() - Chart->Minimum()) * (P.Height() - 1)));
    }
    void Feed(int Passes, const std::function<void(int Pass, double* Values)>& Make) {
        for (int I = 0; I < Passes; ++I) {
            double Values[8];
            for (double& V : Values) V = 0;
            Make(I, Values);
            Now += Chart->Interval();
            Chart->AddPass(Values, 8);
            ProcessEvents();
        }
    }
    // Columns of the plot whose pixels of Colour lie within Rows of RowOf-like row Y.
    std::vector<bool> ColumnsWith(const QImage& I, TColor Colour, int Y, int Rows) const {
        const TRect P = Plot();
        std::vector<bool> Has(size_t(P.Width()), false);
        for (int X = P.Left; X < P.Right; ++X)
            for (int R = std::max(P.Top, Y - Rows); R <= std::min(P.Bottom - 1, Y + Rows); ++R)
                if (ColorOf(I.pixel(X, R)) == Colour) Has[size_t(X - P.Left)] = true;
        return Has;
    }

    TForm Form{nullptr};
    TPanel* Panel = nullptr;
    TStripChart* Chart = nullptr;
    int64_t Now = 1000;
};

TEST_F(ChartWindow, EachTraceShowsInItsColourAtItsReadingsRow) {
    struct TCase {
        const char* Name;
        int Channel;
        double Volts;
    };
    const TCase Cases[] = {
        {"top of the range", 0, 10.0},
        {"a positive reading", 1, 6.25},
        {"near zero", 2, 0.3549},
        {"a negative reading", 3, -2.5},
        {"low", 4, -7.5},
        {"bottom of the range", 5, -10.0},
        {"a small positive one", 6, 3.75},
        {"a large negative one", 7, -8.75},
    };
    Feed(120, [&](int, double* V) {
        for (const TCase& C : Cases) V[C.Channel] = C.Volts;
    });
    const QImage I = Shown();
    const TRect P = Plot();
    // A column in the middle of what has been drawn: each channel's colour lies at its row
    // (its trace is more than a device pixel thick, so the row itself is inside it).
    const int X = P.Right - P.Width() / 5;
    for (const TCase& C : Cases) {
        const int Y = RowOf(C.Volts);
        const TColor Want = TStripChart::ChannelColor(C.Channel);
        bool Found = false;
        for (int DY = -1; DY <= 1 && !Found; ++DY)
            Found = Y + DY >= P.Top && Y + DY < P.Bottom && ColorOf(I.pixel(X, Y + DY)) == Want;
        EXPECT_TRUE(Found) << C.Name << ": channel " << C.Channel << " not at row " << Y << " of column " << X;
        // Nowhere else in that column: a flat trace is one band.
        int Elsewhere = 0;
        for (int R = P.Top; R < P.Bottom; ++R)
            if (std::abs(R - Y) > 3 && ColorOf(I.pixel(X, R)) == Want) ++Elsewhere;
        EXPECT_EQ(Elsewhere, 0) << C.Name;
    }
    // The eight colours are all different and none is the plot's white.
    for (int A = 0; A < 8; ++A) {
        EXPECT_NE(TStripChart::ChannelColor(A), clWhite);
        for (int B = A + 1; B < 8; ++B) EXPECT_NE(TStripChart::ChannelColor(A), TStripChart::ChannelColor(B));
    }
}

// The plot takes the desktop's colour for the inside of a view, light or dark, and every
// trace stands 3:1 from it; a colour that already reads on white keeps its value.
TEST_F(ChartWindow, EveryTraceReadsOnThePlotOfTheDesktopsPalette) {
    struct TPaletteCase {
        const char* Name;
        QPalette Palette;
    };
    const TPaletteCase Palettes[] = {{"light", QApplication::style()->standardPalette()},
                                     {"dark", DarkPalette()},
                                     {"high contrast", HighContrastPalette()}};
    for (const TPaletteCase& C : Palettes) {
        SCOPED_TRACE(C.Name);
        const TPaletteScope Scope(C.Palette);
        Feed(120, [](int, double* V) {
            for (int Channel = 0; Channel < 8; ++Channel) V[Channel] = -8.75 + 2.5 * Channel;
        });
        const QImage I = Shown();
        const TRect P = Plot();
        const TColor Back = ColorToRGB(clWindow);
        // The background is what most of the plot shows.
        std::map<TColor, int> Count;
        for (int Y = P.Top; Y < P.Bottom; ++Y)
            for (int X = P.Left; X < P.Right; ++X) ++Count[ColorOf(I.pixel(X, Y))];
        const auto Most = std::max_element(Count.begin(), Count.end(),
                                           [](const auto& A, const auto& B) { return A.second < B.second; });
        EXPECT_EQ(Most->first, Back) << "the plot's background";
        const int X = P.Right - P.Width() / 5;
        for (int Channel = 0; Channel < 8; ++Channel) {
            const TColor Trace = TStripChart::ChannelColor(Channel);
            EXPECT_GE(ContrastRatio(Trace, Back), 3.0) << "channel " << Channel;
            const int Y = RowOf(-8.75 + 2.5 * Channel);
            bool Drawn = false;
            for (int DY = -1; DY <= 1 && !Drawn; ++DY) Drawn = ColorOf(I.pixel(X, Y + DY)) == Trace;
            EXPECT_TRUE(Drawn) << "channel " << Channel << " at row " << Y;
        }
    }
    EXPECT_EQ(TStripChart::ChannelColor(0), RGB(0, 114, 178));
    EXPECT_EQ(TStripChart::ChannelColor(7), RGB(158, 150, 44)) << "the yellow, darkened to read on white";
}

// At large text the labels take the room their font needs: the top value label and the time
// labels stand whole within the chart, and a legend too tall for the plot runs down two
// columns, every name whole, each entry chosen by a click on it.
TEST_F(ChartWindow, LargeTextTakesTheRoomItNeeds) {
    TFont Large = Chart->Font();
    Large.SetSize(20);
    Chart->SetFont(Large);
    Feed(60, [](int, double* V) {
        for (int Channel = 0; Channel < 8; ++Channel) V[Channel] = 0.0;
    });
    TCanvas Measure;
    Measure.Font = Large;
    const int TextH = Measure.TextHeight("0");
    const TRect Plot = Chart->PlotRect();
    EXPECT_GE(Plot.Top - TextH / 2, 0) << "the top value label, centred on the plot's top edge";
    EXPECT_LE(Plot.Bottom + 4 + TextH, Chart->Height()) << "the time labels below the plot";
    // Eight entries of TextH + 2 do not fit the plot's height: two columns side by side.
    ASSERT_LT(Plot.Height(), 8 * (TextH + 2));
    const QImage I = Shown();
    const TRect Pixels = PixelsCovered({Ratio()}, Plot);
    const int Legend = Pixels.Right + 1;
    std::vector<int> Strokes;  // the leftmost device column of each channel's stroke
    for (int Channel = 0; Channel < 8; ++Channel) {
        int Left = I.width();
        for (int Y = Pixels.Top; Y < I.height(); ++Y)
            for (int X = Legend; X < I.width(); ++X)
                if (ColorOf(I.pixel(X, Y)) == TStripChart::ChannelColor(Channel)) Left = std::min(Left, X);
        EXPECT_LT(Left, I.width()) << "channel " << Channel << "'s stroke";
        Strokes.push_back(Left);
    }
    EXPECT_EQ(Strokes[0], Strokes[3]);
    EXPECT_GT(Strokes[7], Strokes[0]) << "the last entries in a second column";
    // Nothing is cut at the chart's right edge: its last device columns hold no ink.
    const TColor Back = ColorOf(I.pixel(I.width() - 1, Pixels.Top));
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = I.width() - int(2 * Ratio()); X < I.width(); ++X)
            ASSERT_EQ(ColorOf(I.pixel(X, Y)), Back) << "ink at the right edge, row " << Y;
    // A click on the seventh entry, in the second column, chooses channel 7.
    const int StrokeX = int(Strokes[7] / Ratio());
    int StrokeY = -1;
    for (int Y = Pixels.Top; Y < I.height() && StrokeY < 0; ++Y)
        if (ColorOf(I.pixel(Strokes[7] + 1, Y)) == TStripChart::ChannelColor(7)) StrokeY = int(Y / Ratio());
    MouseClick(WidgetOf(Chart), StrokeX + 20, StrokeY);
    EXPECT_EQ(Chart->ChosenChannel(), 7);
}

TEST_F(ChartWindow, AChannelWithoutAReadingLeavesAGapNotADropToZero) {
    // Channel 3 at +5 V, silent for passes 100 to 149 of 250.
    Feed(250, [](int Pass, double* V) { V[3] = Pass >= 100 && Pass < 150 ? NaN : 5.0; });
    const QImage I = Shown();
    const TColor Colour = TStripChart::ChannelColor(3);
    const std::vector<bool> AtReading = ColumnsWith(I, Colour, RowOf(5.0), 3);
    const std::vector<bool> Anywhere = ColumnsWith(I, Colour, Plot().Top + Plot().Height() / 2, Plot().Height());
    // Runs of columns: trace, gap, trace (from the left: older passes first).
    std::vector<std::pair<bool, int>> Runs;
    for (size_t X = 0; X < Anywhere.size(); ++X) {
        if (Runs.empty() || Runs.back().first != Anywhere[X]) Runs.push_back({Anywhere[X], 0});
        ++Runs.back().second;
    }
    // Drop a blank run at either end (before the first pass, the right margin).
    if (!Runs.empty() && !Runs.front().first) Runs.erase(Runs.begin());
    if (!Runs.empty() && !Runs.back().first) Runs.pop_back();
    ASSERT_EQ(Runs.size(), 3u) << "the trace, one gap, the trace again";
    EXPECT_FALSE(Runs[1].first);
    // Fifty passes of three hundred across the plot.
    const double Expected = 50.0 * Plot().Width() / Chart->Capacity();
    EXPECT_NEAR(Runs[1].second, Expected, 4 * Ratio() + 2) << "the gap's width in columns";
    // Where it is drawn, the trace lies at its reading's row.
    for (size_t X = 0; X < Anywhere.size(); ++X)
        if (Anywhere[X]) EXPECT_TRUE(AtReading[X]) << "column " << X << " has channel 3 away from +5 V";

    // The legend greys the name of a channel while its latest pass has no reading, and it
    // still reads: its darkest ink stands 4.5:1 from the white.
    const auto LegendRowGreys = [&](int Channel) {
        const QImage L = Shown();
        const TRect P = Plot();
        // The legend's rows, one per channel from the plot's top, about 14 pixels each.
        const int Top = P.Top + int(std::lround(Channel * 14 * Ratio())), Bottom = Top + int(12 * Ratio());
        std::vector<int> Greys;
        for (int Y = Top; Y < Bottom; ++Y)
            for (int X = P.Right + int(24 * Ratio()); X < L.width(); ++X) Greys.push_back(qGray(L.pixel(X, Y)));
        return Greys;
    };
    const auto DarkInkInLegendRow = [&](int Channel) {
        const std::vector<int> Greys = LegendRowGreys(Channel);
        return std::count_if(Greys.begin(), Greys.end(), [](int G) { return G < 100; });
    };
    const auto DarkestInLegendRow = [&](int Channel) {
        const std::vector<int> Greys = LegendRowGreys(Channel);
        return Greys.empty() ? 255 : *std::min_element(Greys.begin(), Greys.end());
    };
    EXPECT_GT(DarkInkInLegendRow(3), 0) << "channel 3 reads now";
    Feed(1, [](int, double* V) { V[3] = NaN; });
    EXPECT_EQ(DarkInkInLegendRow(3), 0) << "channel 3 gives no reading now";
    // Grey 118 is 4.5:1 on white.
    EXPECT_LE(DarkestInLegendRow(3), 118) << "the greyed name is too faint to read";
    EXPECT_GT(DarkInkInLegendRow(2), 0);
}

TEST_F(ChartWindow, ReadingsThatAreNotNumbersAreGaps) {
    struct TCase {
        const char* Name;
        double Value;
    };
    for (const TCase& C : {TCase{"NaN", NaN}, TCase{"+infinity", Inf}, TCase{"-infinity", -Inf}}) {
        Chart->Clear();
        Feed(40, [&](int, double* V) { V[1] = C.Value; });
        const QImage I = Shown();
        const std::vector<bool> Any =
            ColumnsWith(I, TStripChart::ChannelColor(1), Plot().Top + Plot().Height() / 2, Plot().Height());
        EXPECT_EQ(std::count(Any.begin(), Any.end(), true), 0) << C.Name << " is drawn";
        EXPECT_TRUE(std::isnan(Chart->Reading(1))) << C.Name;
    }
}

TEST_F(ChartWindow, ReadingsOutsideTheRangeStayAtItsEdgeWithAMark) {
    Feed(60, [](int, double* V) {
        V[0] = 15.0;
        V[1] = -40.0;
    });
    const QImage I = Shown();
    const TRect P = Plot();
    const int X = P.Right - P.Width() / 10;
    const TColor Above = TStripChart::ChannelColor(0), Below = TStripChart::ChannelColor(1);
    EXPECT_EQ(ColorOf(I.pixel(X, P.Top)), Above) << "held at the top edge";
    EXPECT_EQ(ColorOf(I.pixel(X, P.Bottom - 1)), Below) << "held at the bottom edge";
    // Nothing of either outside the plot.
    for (int Y = 0; Y < I.height(); ++Y) {
        if (Y >= P.Top && Y < P.Bottom) continue;
        for (int C = 0; C < I.width(); ++C) {
            const TColor Pix = ColorOf(I.pixel(C, Y));
            // The legend's strokes lie right of the plot; the traces never leave it.
            if (C >= P.Right) continue;
            ASSERT_NE(Pix, Above) << "at " << C << ", " << Y;
            ASSERT_NE(Pix, Below) << "at " << C << ", " << Y;
        }
    }
    // The marks reach further in than a trace does: arrowheads, at every held reading.
    const std::vector<bool> Deep = ColumnsWith(I, Above, P.Top + int(std::lround(4 * Ratio())), 0);
    EXPECT_GT(std::count(Deep.begin(), Deep.end(), true), 0) << "no mark on the readings above the range";
    const std::vector<bool> DeepBelow = ColumnsWith(I, Below, P.Bottom - 1 - int(std::lround(4 * Ratio())), 0);
    EXPECT_GT(std::count(DeepBelow.begin(), DeepBelow.end(), true), 0) << "no mark on the readings below the range";
    // A reading within the range has no mark.
    Chart->Clear();
    Feed(60, [](int, double* V) { V[0] = 9.0; });
    const std::vector<bool> Unmarked = ColumnsWith(Shown(), Above, P.Top + 1, 0);
    EXPECT_EQ(std::count(Unmarked.begin(), Unmarked.end(), true), 0);
}

// The rows of the value axis's labels: runs of rows with dark ink left of the plot.
std::vector<int> LabelRows(const QImage& I, const TRect& Plot) {
    std::vector<int> Centres;
    int Start = -1;
    for (int Y = 0; Y <= I.height(); ++Y) {
        bool Ink = false;
        for (int X = 0; Y < I.height() && X < Plot.Left - int(8 * Ratio()); ++X)
            if (qGray(I.pixel(X, Y)) < 110) Ink = true;
        if (Ink && Start < 0) Start = Y;
        if (!Ink && Start >= 0) {
            Centres.push_back((Start + Y - 1) / 2);
            Start = -1;
        }
    }
    return Centres;
}

TEST_F(ChartWindow, TheValueAxisLabelsFollowARangeChange) {
    struct TCase {
        const char* Name;
        double Low, High;
        std::vector<double> Labelled;
    };
    const TCase Cases[] = {
        {"-10 V to +10 V", -10, 10, {10, 5, 0, -5, -10}},
        {"-5 V to +5 V", -5, 5, {5, 2.5, 0, -2.5, -5}},
        {"0 V to +10 V", 0, 10, {10, 8, 6, 4, 2, 0}},
    };
    for (const TCase& C : Cases) {
        Chart->SetRange(C.Low, C.High);
        ProcessEvents();
        const QImage I = Shown();
        const std::vector<int> Rows = LabelRows(I, Plot());
        ASSERT_EQ(Rows.size(), C.Labelled.size()) << C.Name;
        for (size_t K = 0; K < Rows.size(); ++K)
            EXPECT_NEAR(Rows[K], RowOf(C.Labelled[K]), 2 * Ratio() + 1) << C.Name << ", label " << C.Labelled[K];

        // The same as a chart made with that range from the start.
        TStripChart Fresh(&Form);
        Fresh.SetParent(Panel);
        Fresh.SetBounds(Chart->Left(), Chart->Top(), Chart->Width(), Chart->Height());
        Fresh.SetRange(C.Low, C.High);
        const QImage F = NativeWidget(&Fresh)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect Axis(0, 0, Plot().Left - 1, I.height());
        EXPECT_EQ(I.copy(Axis), F.copy(Axis)) << C.Name;
    }
}

// Device columns of the plot where MarkColour covers at least half the rows: a mark's line.
std::vector<int> MarkColumns(const QImage& I, const TRect& P) {
    std::vector<int> Columns;
    for (int X = P.Left; X < P.Right; ++X) {
        int Black = 0;
        for (int Y = P.Top; Y < P.Bottom; ++Y) Black += ColorOf(I.pixel(X, Y)) == clBlack;
        if (Black * 2 >= P.Height()) Columns.push_back(X);
    }
    return Columns;
}

TEST_F(ChartWindow, ARangeChangeDuringARunIsMarkedWhereItFell) {
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    const auto Said = [&] { return A->text(QAccessible::Description).toStdString(); };
    // Before any pass there is nothing on the old range to tell apart.
    Chart->SetRange(-5, 5);
    Chart->SetRange(-10, 10);
    EXPECT_EQ(Chart->RangeMarkCount(), 0);

    Feed(40, [](int, double* V) { V[2] = 2.5; });
    EXPECT_TRUE(MarkColumns(Shown(), Plot()).empty()) << "a dashed line on a chart whose range never changed";
    Chart->SetRange(-5, 5);
    Feed(20, [](int, double* V) { V[2] = 2.5; });
    ASSERT_EQ(Chart->RangeMarkCount(), 1);
    EXPECT_EQ(Chart->RangeMarkLabel(0),
              "\xE2\x88\x92"
              "5 V to +5 V");
    Now += 1000;
    EXPECT_NE(Said().find("Range changed during the run: -10 V to 10 V before, -5 V to 5 V since. "), std::string::npos)
        << Said();

    // The line stands half an interval before the first of the 20 passes on the new range.
    const TRect P = Plot();
    const int Newest = P.Width() - 1 - std::max(2, int(std::lround(3.0 * Ratio())));
    const double PerMs = Newest / Chart->SpanShown();
    const int Expected = P.Left + Newest - int(std::lround(19.5 * Chart->Interval() * PerMs));
    const std::vector<int> Lines = MarkColumns(Shown(), P);
    ASSERT_FALSE(Lines.empty()) << "no line where the range changed";
    EXPECT_NEAR(Lines.front(), Expected, 2 * Ratio() + 1);
    EXPECT_LE(Lines.back() - Lines.front(), int(std::ceil(Ratio()))) << "one line, one logical pixel wide";
    // Its label at the top beside the line, left of it here where the right has no room:
    // black text on the plot's white.
    const auto InkBeside = [&](int From, int To) {
        const QImage I = Shown();
        int Ink = 0;
        for (int X = std::max(P.Left, From); X < std::min(P.Right, To); ++X)
            for (int Y = P.Top; Y < P.Top + int(14 * Ratio()); ++Y) Ink += qGray(I.pixel(X, Y)) < 96;
        return Ink;
    };
    EXPECT_GT(InkBeside(Lines.front() - int(80 * Ratio()), Lines.front()), 10) << "no label beside the line";

    // It scrolls with the passes: after the second's pause above and 10 more passes, it
    // stands two seconds further left, its label with it.
    const int Before = Chart->RangeMarkX(0);
    Feed(10, [](int, double* V) { V[2] = 2.5; });
    EXPECT_NEAR(Chart->RangeMarkX(0), Before - 2000 * PerMs / Ratio(), 1.5);
    const int Line = int(std::lround(Chart->RangeMarkX(0) * Ratio()));
    EXPECT_GT(InkBeside(Line - int(80 * Ratio()), Line), 10) << "the label did not go with the line";

    struct TCase {
        const char* Name;
        std::function<void()> Act;
        int Marks;
    };
    const TCase Cases[] = {
        {"two changes before a pass make one mark", [&] { Chart->SetRange(0, 10), Chart->SetRange(-10, 10); }, 2},
        {"a change undone before a pass leaves no mark", [&] { Chart->SetRange(0, 5), Chart->SetRange(-10, 10); }, 2},
        {"Clear forgets the marks", [&] { Chart->Clear(); }, 0},
    };
    for (const TCase& C : Cases) {
        C.Act();
        Feed(1, [](int, double*) {});
        EXPECT_EQ(Chart->RangeMarkCount(), C.Marks) << C.Name;
    }
    // Scrolled out at the left with the passes it stood among.
    Chart->SetRange(-5, 5);
    Feed(1, [](int, double*) {});
    ASSERT_EQ(Chart->RangeMarkCount(), 1);
    Feed(Chart->Capacity() + 1, [](int, double*) {});
    EXPECT_EQ(Chart->RangeMarkCount(), 0);
    EXPECT_TRUE(MarkColumns(Shown(), Plot()).empty()) << "a line left behind by a mark that scrolled out";
    Now += 1000;
    EXPECT_EQ(Said().find("Range changed"), std::string::npos) << Said();
}

TEST_F(ChartWindow, ThePlotFollowsTheWindowsSize) {
    Feed(80, [](int, double* V) { V[2] = 2.5; });
    const TRect Before = Chart->PlotRect();
    Form.SetClientSize(620, 320);
    Panel->SetBounds(0, 0, 620, 320);
    ProcessEvents();
    EXPECT_EQ(Chart->Width(), 580);
    EXPECT_EQ(Chart->Height(), 280);
    const TRect After = Chart->PlotRect();
    EXPECT_EQ(After.Width(), Before.Width() + 100);
    EXPECT_EQ(After.Height(), Before.Height() + 60);
    // The latest reading sits at the new right end of the plot, at its row on the new height.
    const QImage I = Shown();
    const TRect P = Plot();
    const std::vector<bool> Has = ColumnsWith(I, TStripChart::ChannelColor(2), RowOf(2.5), 1);
    ASSERT_EQ(int(Has.size()), P.Width());
    int Last = -1;
    for (int X = 0; X < P.Width(); ++X)
        if (Has[size_t(X)]) Last = X;
    EXPECT_GE(Last, P.Width() - int(8 * Ratio())) << "the newest reading is not at the plot's right end";
    // The legend moved with the right edge: channel 0's stroke right of the new plot.
    bool Legend = false;
    for (int X = P.Right; X < I.width(); ++X)
        for (int Y = P.Top; Y < P.Top + int(20 * Ratio()); ++Y)
            if (ColorOf(I.pixel(X, Y)) == TStripChart::ChannelColor(0)) Legend = true;
    EXPECT_TRUE(Legend);
}

// Records the areas that the chart's window repaints.
class TPaintLog : public QObject {
public:
    std::vector<QRect> Areas;
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) Areas.push_back(static_cast<QPaintEvent*>(E)->rect());
        return false;
    }
};

TEST_F(ChartWindow, APassRepaintsThePlotAloneAndDrawsWhatAFullDrawingWould) {
    // A chart fed while shown, pass by pass, against one drawn once from the same history:
    // every scroll and strip must leave the plot exactly as a drawing from scratch.
    TPaintLog Log;
    NativeWidget(Chart)->installEventFilter(&Log);
    const auto Wave = [](int Pass, double* V) {
        for (int C = 0; C < 8; ++C) V[C] = 9.0 * std::sin(Pass * 0.07 + C) + (C == 5 ? 4 : 0);
        if (Pass % 37 < 6) V[2] = NaN;
        if (Pass % 53 == 0) V[6] = NaN;
    };
    Feed(340, Wave);
    const TRect PlotLogical = Chart->PlotRect();
    // The plot's rectangle, and the legend too on a pass where a channel falls silent or
    // speaks again; never the value axis.
    const QRect PlotArea(PlotLogical.Left, PlotLogical.Top, PlotLogical.Width(), PlotLogical.Height());
    EXPECT_GE(std::count(Log.Areas.begin(), Log.Areas.end(), PlotArea), 300);
    for (const QRect& A : Log.Areas) EXPECT_GE(A.left(), PlotArea.left()) << "a pass repaints the value axis";
    EXPECT_EQ(Chart->PassCount(), Chart->Capacity()) << "the history holds the last 300 passes";

    TStripChart Whole(&Form);
    Whole.SetParent(Panel);
    Whole.SetBounds(Chart->Left(), Chart->Top(), Chart->Width(), Chart->Height());
    for (int I = 0; I < 340; ++I) {
        double Values[8];
        Wave(I, Values);
        Whole.AddPassAt(1000 + (I + 1) * 100, Values, 8);
    }
    const QImage A = Shown();
    const QImage B = NativeWidget(&Whole)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRect P = Plot();
    const QRect R(P.Left, P.Top, P.Width(), P.Height());
    int Differing = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y)) ++Differing;
    EXPECT_EQ(Differing, 0) << "pixels of the plot drawn pass by pass differ from one drawn at once";
}

TEST_F(ChartWindow, AScreenReaderHearsTheLatestReadingsAtMostOnceASecond) {
    int64_t Now = 5000;
    Chart->SetClock([&] { return Now; });
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->role(), QAccessible::Chart);
    EXPECT_EQ(A->text(QAccessible::Name).toStdString(), "Channel readings");

    const auto Pass = [&](double First) {
        double V[8] = {First, -1.25, 0, NaN, 12.5, 0.0001, -9.99994, 3};
        Chart->AddPass(V, 8);
    };
    const auto Said = [&] { return A->text(QAccessible::Description).toStdString(); };
    Pass(0.3549);
    const std::string First = Said();
    EXPECT_EQ(First,
              "Channel 0 +0.3549 V; Channel 1 -1.2500 V; Channel 2 +0.0000 V; Channel 3 no reading; "
              "Channel 4 +12.5000 V (above the range); Channel 5 +0.0001 V; Channel 6 -9.9999 V; "
              "Channel 7 +3.0000 V");
    Now += 400;
    Pass(1.0);
    EXPECT_EQ(Said(), First) << "a second description within a second";
    Now += 599;
    EXPECT_EQ(Said(), First) << "asked 999 ms after the first";
    Now += 1;
    EXPECT_NE(Said().find("Channel 0 +1.0000 V;"), std::string::npos) << "a second after, asking brings it up";
    Now += 300;
    Pass(2.0);
    EXPECT_NE(Said().find("Channel 0 +1.0000 V;"), std::string::npos);
    Now += 700;
    Pass(-2.0);
    EXPECT_NE(Said().find("Channel 0 -2.0000 V;"), std::string::npos) << "the pass a second later";

    // A chart with a caption is named by it; fewer channels, fewer words.
    Chart->SetCaption("Card 0 inputs");
    Chart->SetChannels(2);
    Now += 5000;
    EXPECT_EQ(A->text(QAccessible::Name).toStdString(), "Card 0 inputs");
    EXPECT_EQ(Said(), "Channel 0 no reading; Channel 1 no reading");
}

TEST_F(ChartWindow, TheHistoryHoldsItsTimeSpanAndNoMore) {
    EXPECT_EQ(Chart->Capacity(), 300) << "30 s at 100 ms";
    Chart->SetTimeSpan(10);
    Chart->SetInterval(50);
    EXPECT_EQ(Chart->Capacity(), 200);
    Feed(450, [](int Pass, double* V) { V[0] = Pass; });
    EXPECT_EQ(Chart->PassCount(), 200);
    EXPECT_EQ(Chart->Reading(0), 449);
    EXPECT_EQ(Chart->Reading(0, 199), 250);
    EXPECT_TRUE(std::isnan(Chart->Reading(0, 200)));
    Chart->SetTimeSpan(24 * 3600);
    Chart->SetInterval(1);
    EXPECT_LE(Chart->Capacity(), 20000) << "no layout asks for unbounded memory";
}

}  // namespace
