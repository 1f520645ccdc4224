#pragma once
// TStripChart: the latest readings of up to eight channels as traces that scroll from
// right to left, newest at the right edge, over a value axis in volts and a time axis.
//
// A utility feeds it one pass at a time: AddPass gets one reading per channel, in volts;
// NaN or an infinity means "no reading" and breaks that channel's trace. Readings outside
// the range are drawn at its edge with an arrowhead that points outwards. The chart keeps
// a fixed number of passes (TimeSpan divided by Interval) and forgets the oldest.
//
// Each pass scrolls a bitmap of the plot and draws only the columns that change; the window
// then repaints only the plot's rectangle. The chart owns no timer: between passes it does
// nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

class TStripChart : public TCustomControl {
public:
    static constexpr int MaxChannels = 8;

    explicit TStripChart(TComponent* AOwner);
    ~TStripChart() override;
    String ClassName() const override { return "TStripChart"; }

    // Channels shown, 1 to MaxChannels. A change forgets the history.
    int Channels() const { return FChannels; }
    void SetChannels(int Value);
    // The value axis, in volts. A range whose maximum is not above its minimum is drawn as
    // one volt upwards from the minimum; a limit that is not a finite number is refused
    // (nothing changes). The history is kept and drawn anew.
    double Minimum() const { return FMinimum; }
    void SetMinimum(double Value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double Value);
    void SetRange(double AMinimum, double AMaximum);
    // Seconds shown, and milliseconds between passes: together the number of passes kept
    // (at most 20000). The time axis takes the passes to come Interval apart. A change
    // forgets the history.
    int TimeSpan() const { return FTimeSpan; }
    void SetTimeSpan(int Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);

    // One pass: Values[i] is channel i's reading in volts. Channels beyond Count have no
    // reading; values beyond Channels are ignored. Allocates nothing once the chart is set up.
    void AddPass(const double* Values, int Count);
    // Forgets every pass.
    void Clear();
    // Passes held (at most Capacity()), and the reading of Channel Age passes ago (0: the
    // latest); NaN where there is none.
    int PassCount() const { return FCount; }
    int Capacity() const { return FCapacity; }
    double Reading(int Channel, int Age = 0) const;

    // The trace colour of a channel: the Okabe-Ito palette, which people with the common
    // kinds of colour blindness can tell apart; its black is a dark grey here.
    static TColor ChannelColor(int Channel);
    // Where the traces are drawn, in the chart's coordinates.
    TRect PlotRect() const;

    // What the chart reads from for assistive technology, in milliseconds; a steady clock
    // unless replaced (tests drive their own).
    using TClock = std::function<int64_t()>;
    void SetClock(TClock Clock);
    // A chart named by its caption (else "Channel readings"), whose description gives each
    // channel's latest reading. The description is brought up to date at most once a
    // second, so that a screen reader that follows it is not flooded.
    TAccessibleInfo DescribeAccessible() override;

    void Paint(TCanvas& Canvas) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    struct TGeometry;
    void Reshape();
    void Changed();
    TGeometry Geometry() const;
    void RenderColumns(const TGeometry& G, int From, int To);
    void Scroll(const TGeometry& G, int Shift);
    void PaintFrame(TCanvas& Canvas, const TRect& Plot);
    void RefreshSpoken(bool Announce);
    double Held(int Channel, int Age) const;
    double LowEdge() const { return FMinimum; }
    double HighEdge() const { return FMaximum > FMinimum ? FMaximum : FMinimum + 1.0; }

    int FChannels = MaxChannels;
    double FMinimum = -10.0;
    double FMaximum = 10.0;
    int FTimeSpan = 30;
    int FInterval = 100;

    // The history: FCapacity passes of MaxChannels readings each, the latest at FHead, and a
    // few older ones beyond the left edge, whose lines and marks still reach into the plot.
    int FCapacity = 0;
    int FStore = 0;
    std::vector<double> FHistory;
    int FHead = -1;
    int FCount = 0;
    int FHeld = 0;
    // Channels whose latest pass gave no reading: their names stand greyed in the legend.
    unsigned FSilent = 0;
    // Passes since the last Clear: where the columns of a pass lie follows from its number.
    int64_t FSequence = 0;

    // The plot in device pixels; FRatio is 0 until a paint has said what the screen needs.
    std::unique_ptr<TBitmap> FPlot;
    double FRatio = 0.0;
    bool FStale = true;

    // What assistive technology is told: built into a fixed buffer, so a pass allocates
    // nothing even when it brings the description up to date.
    TClock FClock;
    std::array<char, 640> FSpoken{};
    int64_t FSpokenAt = 0;
    bool FSpokenOnce = false;
    int64_t FSpokenSequence = -1;
};
