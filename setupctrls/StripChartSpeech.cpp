// What the strip chart tells assistive technology: its latest readings, at most once a
// second, and the last ones once more when the passes stop.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "setupctrls/StripChart.h"
#include "setupctrls/StripChartLabels.h"
#include "toolkit/MessageWindow.h"

namespace {

constexpr uintptr_t SpeechTimerId = 1;

// Writes at Out and moves it onto the new terminating null, where the next call goes on. snprintf
// returns the length the whole text needs, so the move is capped at the room less one: with 10
// bytes left, a text of 14 puts down 9 characters and moves Out by 9. After that, further calls
// add nothing. Out must start below End.
void AppendText(char*& Out, const char* End, const char* Format, auto... Args) {
    const int N = std::snprintf(Out, size_t(End - Out), Format, Args...);
    if (N > 0) Out += std::min<ptrdiff_t>(N, End - Out - 1);
}

}  // namespace

// On AlreadyTold or HoldBack the text in FSpoken stays as it was, so DescribeAccessible can hand
// out the previous telling. Force gets past the pause, but not past AlreadyTold.
void TStripChart::RefreshSpoken(bool Announce, bool Force) {
    const int64_t Now = FClock();
    switch (FPace.Turn(Now, FSequence, Force)) {
        case TSpeechTurn::AlreadyTold: return;
        case TSpeechTurn::HoldBack:
            // Told when the timer goes off, unless a later pass tells it first.
            if (Announce && FSpeech && !FSpeech->TimerActive(SpeechTimerId))
                FSpeech->SetTimer(SpeechTimerId, FPace.HoldFor(Now));
            return;
        case TSpeechTurn::TellNow: break;
    }
    char* Out = FSpoken.data();
    const char* End = FSpoken.data() + FSpoken.size();
    *Out = '\0';
    if (FChosen >= 0) AppendText(Out, End, "Channel %d chosen. ", FChosen);
    if (FMarkCount > 0) {
        const TRangeMark& M = FMarks[size_t(FMarkCount - 1)];
        AppendText(Out, End, "Range changed during the run: %g V to %g V before, %g V to %g V since. ", M.OldLow,
                   M.OldHigh, M.Low, StripChartDetail::DrawnMaximum(M.Low, M.High));
    }
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const double V = Reading(Channel);
        const char* Separator = Channel ? "; " : "";
        // A NaN fails both comparisons, and the branch for non-finite values leaves Where out, so
        // a missing reading is not called out of range.
        const char* Where = V > HighEdge() ? " (above the range)" : V < LowEdge() ? " (below the range)" : "";
        if (!std::isfinite(V)) AppendText(Out, End, "%sChannel %d no reading", Separator, Channel);
        else if (std::fabs(V) < 1e9) AppendText(Out, End, "%sChannel %d %+.4f V%s", Separator, Channel, V, Where);
        else AppendText(Out, End, "%sChannel %d %+.6g V%s", Separator, Channel, V, Where);
    }
    // Noted before the announcement, so that a description asked for in answer to it finds these
    // readings already told.
    FPace.Told(Now, FSequence);
    if (Announce) AccessibleDescriptionChanged(this);
}

void TStripChart::SpeechTimer(TMessage& Message) {
    if (Message.Msg != WM_TIMER) return DefWindowProc(Message);
    FSpeech->KillTimer(SpeechTimerId);
    // If a later pass has told its readings meanwhile, nothing is left to say. Force matters when
    // the clock ran backwards: without it the turn would be held back again.
    if (FPace.Behind(FSequence)) RefreshSpoken(true, true);
}

TAccessibleInfo TStripChart::DescribeAccessible() {
    TAccessibleInfo Info = TCustomControl::DescribeAccessible();
    Info.Role = arChart;
    Info.Name = Caption().empty() ? String("Channel readings") : Caption();
    Info.States |= asFocusable | (Focused() ? asFocused : 0);
    RefreshSpoken(false);
    Info.Description = FSpoken.data();
    Info.Actions.push_back({aaNamed, [this] { CopyReadings(); }, "Copy readings"});
    Info.Actions.push_back({aaNamed, [this] { SaveReadings(); }, "Save readings"});
    Info.Actions.push_back({aaNamed, [this] { SavePicture(); }, "Save picture"});
    if (Recording()) Info.Actions.push_back({aaNamed, [this] { StopRecording(); }, "Stop recording"});
    else Info.Actions.push_back({aaNamed, [this] { RecordReadings(); }, "Record readings"});
    return Info;
}
