#pragma once
// TStripChart: the latest readings of up to eight channels as traces that scroll from
// right to left, newest at the right edge, over a value axis in volts and a time axis.
//
// A utility feeds it one pass at a time: AddPass gets one reading per channel, in volts;
// NaN or an infinity means "no reading" and breaks that channel's trace. Readings outside
// the range are drawn at its edge with an arrowhead that points outwards. The chart keeps
// a fixed number of passes (TimeSpan divided by Interval) and forgets the oldest.
//
// Each pass carries its time, so a pause shows as a gap. A pass turns a ring of columns (the
// plot's bitmap, whose first column moves) and draws only the columns that change; the
// window then repaints only the plot's rectangle, in two pieces, so the plot is copied once.
// Between passes the chart does nothing, but for one announcement to assistive technology
// of the last readings, a second after they stop.
//
// The chart takes the keyboard (Tab, a click) and shows it with a thick, coloured edge. Ctrl+C, and
// its context menu (right click, the menu key, Shift+F10), copy the readings held as
// tab-separated text; the menu also saves them as CSV, saves a picture of the chart, and
// records every pass of a run to a file.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "setupctrls/StripChartHistory.h"
#include "setupctrls/StripChartSpeechPace.h"
#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

class TAppendFile;
class TMenuItem;
class TMessageWindow;
class TPopupMenu;
struct TChartGeometry;

class TStripChart : public TCustomControl {
public:
    static constexpr int MaxChannels = TChartHistory::MaxChannels;

    explicit TStripChart(TComponent* AOwner);
    ~TStripChart() override;
    String ClassName() const override { return "TStripChart"; }

    // Channels shown, 1 to MaxChannels. A change forgets the history.
    int Channels() const { return FChannels; }
    void SetChannels(int Value);
    // The value axis, in volts. A range whose maximum is not above its minimum is drawn as
    // one volt upwards from the minimum (a millionth of the minimum where that is more, so
    // that it stays a range beyond 2^53). A limit that is not a finite number, or a range too
    // narrow for its own limits to tell its rows apart, is refused with EInvalidOperation
    // (nothing changes). The history is kept and drawn anew.
    double Minimum() const { return FMinimum; }
    void SetMinimum(double Value);
    double Maximum() const { return FMaximum; }
    void SetMaximum(double Value);
    void SetRange(double AMinimum, double AMaximum);
    // Seconds shown, and milliseconds between passes: together the number of passes kept
    // (at most 20000). A change forgets the history; one whose history cannot be had
    // raises std::bad_alloc and changes nothing. The plot spans what the history can hold,
    // SpanShown() milliseconds: TimeSpan unless that needs more than 20000 passes. Two
    // passes further apart than three intervals are not joined by a line.
    int TimeSpan() const { return FTimeSpan; }
    void SetTimeSpan(int Value);
    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    double SpanShown() const;

    // One pass: Values[i] is channel i's reading in volts. Channels beyond Count have no
    // reading; values beyond Channels are ignored. The pass is placed at the clock's time
    // (AddPass) or at Time, in the clock's milliseconds (AddPassAt); a time before the
    // previous pass's counts as that one's. Allocates nothing once the chart is set up, but
    // for the row of a recording.
    void AddPass(const double* Values, int Count);
    void AddPassAt(int64_t Time, const double* Values, int Count);
    // Forgets every pass.
    void Clear();
    // Passes held (at most Capacity()), and the reading of Channel Age passes ago (0: the
    // latest); NaN where there is none.
    int PassCount() const { return int(FHistory.Count()); }
    int Capacity() const { return int(FHistory.Capacity()); }
    double Reading(int Channel, int Age = 0) const;
    // The time of the pass Age passes ago, in milliseconds after the first pass held since
    // the last Clear; 0 where there is none.
    int64_t PassTime(int Age = 0) const;

    // The whole run (every pass since the last Clear, up to the latest RunCapacity()), oldest
    // first, in the columns of a recording (below): a header, then one line per pass.
    // Tab-separated lines end in "\n"; CSV follows RFC 4180 (commas, CRLF, quoted where a
    // field needs it).
    String ReadingsText() const;
    String ReadingsCsv() const;
    // Passes of the run held, and at most: two hours of passes at the interval (at least
    // those shown, and at most MaxRunPasses). Their room is taken as they come.
    static constexpr int MaxRunPasses = 72000;
    int RunPassCount() const { return int(FRun.Count()); }
    int RunCapacity() const { return int(FRun.Capacity()); }
    // What the context menu offers, also accessible actions of the chart. Copying puts the
    // tab-separated text on the clipboard; saving asks for a file name, then writes it whole
    // or not at all (an error box says why not, and an earlier file of that name stays).
    void CopyReadings();
    void SaveReadings();
    void SavePicture();
    // The same, to a named file.
    void SaveReadingsTo(const String& FileName);
    void SavePictureTo(const String& FileName);
    TPopupMenu* ReadingsMenu() const { return FMenu; }
    // The folder that saving offers first (empty: the user's documents folder); after a
    // save, the folder saved in, and OnSaveFolderChange, when it changed.
    const String& SaveFolder() const { return FSaveFolder; }
    void SetSaveFolder(const String& Value) { FSaveFolder = Value; }
    TNotifyEvent OnSaveFolderChange;
    // Recording a run: from now on, every pass as one CSV row (RFC 4180) added to a file,
    // until StopRecording. A header row names the columns: the time of day of the pass (ISO
    // 8601 with its offset), its seconds since the first pass held (the run's start, for a
    // utility that clears the chart at each start), the card's Serial, the range, then each
    // channel in volts to four decimals, empty where it gave no reading. The rows go to the
    // system as they come and to the disk at least once a second, and are not kept here. A
    // write that fails (a full disk, the user's limit on a file's size) stops the recording,
    // keeps the rows written, and, once the pass is over, says why and where in a box; the
    // passes go on.
    // RecordReadings asks for the file, or stops the recording that runs (the context menu
    // offers it as "Stop recording" then); RecordReadingsTo says in a box why a file cannot
    // be made, and gives false. OnRecordingChange follows every start and end.
    void RecordReadings();
    bool RecordReadingsTo(const String& FileName);
    void StopRecording();
    bool Recording() const { return FRecording != nullptr; }
    // The file being written; empty when not recording.
    String RecordingFile() const;
    TNotifyEvent OnRecordingChange;
    // The serial of the card the readings come from, for the rows; empty where unknown.
    const String& Serial() const { return FSerial; }
    void SetSerial(const String& Value) { FSerial = Value; }

    // A change of range while passes are held is marked where it fell, between the last pass
    // on the old range and the first on the new: a dashed line across the plot and the new
    // range beside it, so that readings on either side are not read on one scale unawares;
    // the description says the range changed. A mark goes with the passes it stands among
    // (Clear, or scrolled out at the left); the newest MaxRangeMarks are kept.
    static constexpr int MaxRangeMarks = 8;
    int RangeMarkCount() const { return FMarkCount; }
    // The column of the plot, in the chart's coordinates, where mark Index (0: the oldest)
    // stands now; -1 where it is not on the plot.
    int RangeMarkX(int Index) const;
    // Its label, such as "−5 V to +5 V".
    String RangeMarkLabel(int Index) const;

    // The channel chosen, -1 for none: its trace lies on top and the others fade, and the
    // description names it. A click on a channel's legend entry chooses it (again: undoes
    // the choice); on the focused chart the arrow keys step through the channels and Esc
    // undoes the choice.
    int ChosenChannel() const { return FChosen; }
    void SetChosenChannel(int Value);
    TNotifyEvent OnChoose;
    // The colour a channel's trace is drawn in now: faded while another is chosen.
    TColor TraceColor(int Channel) const;

    // The trace colour of a channel: the Okabe-Ito palette, which people with the common
    // kinds of colour blindness can tell apart (its black a dark grey here), each colour
    // darkened or lightened until it stands 3:1 from the plot.
    static TColor ChannelColor(int Channel);
    // The plot's background: the desktop's colour for the inside of a view.
    static TColor PlotColor();
    // Where the traces are drawn, in the chart's coordinates.
    TRect PlotRect() const;

    // The chart's time, in milliseconds: for the passes and for what assistive technology
    // is told; a steady clock unless replaced (tests drive their own).
    using TClock = std::function<int64_t()>;
    void SetClock(TClock Clock);
    // The time of day, in milliseconds since 1970 (UTC), that a recording's rows give: the
    // system's unless replaced. Read at the first pass after Clear; later passes are placed
    // from it by the chart's own clock, so that the rows' times of day keep their spacing.
    void SetWallClock(TClock Clock);
    // A chart named by its caption (else "Channel readings"), whose description gives each
    // channel's latest reading. The description is brought up to date at most once a
    // second, so that a screen reader that follows it is not flooded; readings held back
    // are announced once, a second after the description last changed.
    TAccessibleInfo DescribeAccessible() override;

    void Paint(TCanvas& Canvas) override;
    void WndProc(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

public:
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    void Reshape(int TimeSpan, int Interval);
    void Changed();
    TChartGeometry Geometry() const;
    int AxisWidth() const;
    // The room the labels take around the plot at the chart's font, measured when the font
    // changes: at least the margins of the standard text size, more for larger text.
    struct TLabelRoom {
        TFont Font;
        int TextHeight = 0, Top = 0, Bottom = 0;
        // One column of the legend: its width, and the height of an entry.
        int LegendColumn = 0, LegendLine = 0;
    };
    const TLabelRoom& LabelRoom() const;
    // The legend's entries run down one column, or, where the plot is too low for them all,
    // down as many columns as they need, the first at the plot's right.
    struct TLegendLayout {
        int Rows = 1, Columns = 1;
    };
    TLegendLayout LegendLayout() const;
    // The plot's height before the legend is laid out beside it.
    int PlotHeight() const;
    void RenderColumns(const TChartGeometry& G, int From, int To);
    void PaintFrame(TCanvas& Canvas, const TRect& Plot);
    void PaintRangeMarks(TCanvas& Canvas, const TRect& Plot);
    void MarkRange(double OldLow, double OldHigh);
    void DropScrolledMarks();
    void RefreshSpoken(bool Announce, bool Force = false);
    void SpeechTimer(TMessage& Message);
    bool KeyDown(int Key, unsigned Shift);
    void OpenMenuByKeyboard();
    std::string Picture();
    String ReadingsTable(char Separator, const char* LineEnd) const;
    // The header, and the row of the run's pass Age passes ago: cells apart by Separator,
    // quoted as CSV needs where Separator is a comma.
    static String ReadingsHeader(char Separator, const char* LineEnd);
    String ReadingsRow(int64_t Age, char Separator, const char* LineEnd) const;
    // The range the run's pass Age passes ago was read on.
    std::pair<double, double> RunRange(int64_t Age) const;
    double Held(int Channel, int Age) const;
    double LowEdge() const { return FMinimum; }
    double HighEdge() const;

    int FChannels = MaxChannels;
    double FMinimum = -10.0;
    double FMaximum = 10.0;
    int FTimeSpan = 30;
    int FInterval = 100;

    // The passes, and a few older ones beyond the left edge, whose lines and marks still
    // reach into the plot.
    TChartHistory FHistory;
    // Channels whose latest pass gave no reading: their names stand greyed in the legend.
    unsigned FSilent = 0;
    // Passes since the last Clear.
    int64_t FSequence = 0;

    // The plot in device pixels, a ring of columns: the plot's left column is the bitmap's
    // column FRing. FRatio is 0 until a paint has said what the screen needs.
    std::unique_ptr<TBitmap> FPlot;
    int FRing = 0;
    double FRatio = 0.0;
    bool FStale = true;
    // The desktop's colours the plot was drawn in: new ones draw it again.
    TColor FDrawnBack = 0, FDrawnInk = 0;

    // Changes of range during the run, oldest first: the time they fell at, in the passes'
    // milliseconds, the range before and the range after.
    struct TRangeMark {
        int64_t Time = 0;
        double OldLow = 0, OldHigh = 0, Low = 0, High = 0;
    };
    std::array<TRangeMark, MaxRangeMarks> FMarks{};
    int FMarkCount = 0;

    // The value axis's width, in logical pixels, and what it was measured for.
    struct TAxisWidth {
        TFont Font;
        double Low = 0, High = 0;
        int Intervals = 0;
        int Width = 0;
    };
    mutable TAxisWidth FAxisWidth;

    TPopupMenu* FMenu = nullptr;
    int FChosen = -1;
    mutable TLabelRoom FLabelRoom;
    // A picture for a file is being drawn: without the keyboard's mark.
    bool FPicturing = false;

    // What assistive technology is told: built into a fixed buffer, so a pass allocates
    // nothing even when it brings the description up to date.
    TClock FClock;
    std::array<char, 640> FSpoken{};
    TChartSpeechPace FPace;
    // Brings held-back readings to assistive technology once passes stop: its timer runs
    // only while readings wait.
    std::unique_ptr<TMessageWindow> FSpeech;
    String FSaveFolder;

    // The whole run, for copying and saving; and the ranges it was read on, oldest first,
    // each from the number (since Clear, from 0) of the first pass read on it.
    TChartHistory FRun;
    struct TRunRange {
        int64_t From = 0;
        double Low = 0, High = 0;
    };
    std::deque<TRunRange> FRunRanges;
    // The time of day of the first pass held, in milliseconds since 1970.
    TClock FWallClock;
    int64_t FWallOrigin = 0;
    String FSerial;
    std::unique_ptr<TAppendFile> FRecording;
    // Why the last recording stopped, said in a box once the pass that found it is over.
    String FRecordingFailure;
    std::unique_ptr<TMessageWindow> FRecordingNotice;
    TMenuItem* FRecordMenuItem = nullptr;
    void RecordPass();
    void RecordingFailed(const String& Why);
    void RecordingChanged();
};
