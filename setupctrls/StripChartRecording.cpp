// A run recorded to a file as it goes: one CSV row per pass, written as the pass comes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "setupctrls/StripChart.h"
#include "toolkit/AppendFile.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"

namespace {

constexpr uintptr_t NoticeTimerId = 1;

// A field as RFC 4180 wants it: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line break.
String CsvField(const String& Field) {
    if (Field.find_first_of(",\"\r\n") == String::npos) return Field;
    String Quoted = "\"";
    for (char C : Field) {
        if (C == '"') Quoted += '"';
        Quoted += C;
    }
    return Quoted + "\"";
}

}  // namespace

String TStripChart::ReadingsHeader(char Separator, const char* LineEnd) {
    String Text = "Time of day";
    for (const char* Name : {"Seconds", "Card serial", "Input range (V)"}) Text += Separator + String(Name);
    for (int Channel = 0; Channel < MaxChannels; ++Channel)
        Text += Separator + String("Channel ") + std::to_string(Channel) + " (V)";
    return Text + LineEnd;
}

std::pair<double, double> TStripChart::RunRange(int64_t Age) const {
    // The last range whose first pass is this one or an older one.
    const int64_t Number = FSequence - 1 - Age;
    auto After = std::upper_bound(FRunRanges.begin(), FRunRanges.end(), Number,
                                  [](int64_t N, const TRunRange& R) { return N < R.From; });
    if (After == FRunRanges.begin()) return {FMinimum, FMaximum};
    --After;
    return {After->Low, After->High};
}

String TStripChart::ReadingsRow(int64_t Age, char Separator, const char* LineEnd) const {
    if (Age < 0 || Age >= FRun.Count()) return String();
    const int64_t Time = FRun.Time(Age);
    String Row = LocalIsoTime(FWallOrigin + Time);
    char Cell[64];
    std::snprintf(Cell, sizeof Cell, "%c%.3f%c", Separator, double(Time) / 1000.0, Separator);
    Row += Cell;
    Row += Separator == ',' ? CsvField(FSerial) : FSerial;
    const auto [Low, High] = RunRange(Age);
    std::snprintf(Cell, sizeof Cell, "%c%.10g to %.10g", Separator, Low, High);
    Row += Cell;
    // The list's precision: the card resolves about a third of a millivolt.
    for (int Channel = 0; Channel < MaxChannels; ++Channel) {
        Row += Separator;
        const double V = Channel < FChannels ? FRun.Reading(Channel, Age) : TChartHistory::NoReading;
        if (!std::isfinite(V)) continue;
        std::snprintf(Cell, sizeof Cell, std::fabs(V) < 1e12 ? "%.4f" : "%.6e", V);
        Row += Cell;
    }
    return Row + LineEnd;
}

void TStripChart::SetWallClock(TClock Clock) { FWallClock = Clock ? std::move(Clock) : TClock(WallMilliseconds); }

String TStripChart::RecordingFile() const { return FRecording ? FRecording->FileName() : String(); }

bool TStripChart::RecordReadingsTo(const String& FileName) {
    StopRecording();
    try {
        auto File = std::make_unique<TAppendFile>(FileName);
        File->Write(ReadingsHeader(',', "\r\n"));
        FRecording = std::move(File);
    } catch (const EFileError& E) {
        Application->MessageBox("The readings cannot be recorded. " + E.Message(), "Not recorded",
                                MB_OK | MB_ICONERROR);
        return false;
    }
    RecordingChanged();
    return true;
}

void TStripChart::StopRecording() {
    if (!FRecording) return;
    // Put on the disk before anyone is told that it ended.
    FRecording.reset();
    RecordingChanged();
}

void TStripChart::RecordPass() {
    if (!FRecording) return;
    try {
        FRecording->Write(ReadingsRow(0, ',', "\r\n"));
    } catch (const EFileError& E) {
        RecordingFailed(E.Message());
    }
}

void TStripChart::RecordingFailed(const String& Why) {
    FRecording.reset();
    FRecordingFailure = "The recording stopped. " + Why + " The rows written before stay in it, and the run goes on.";
    // The box waits for the pass to end: a box's own event loop runs further passes, which
    // must not find this one half done.
    if (!FRecordingNotice)
        FRecordingNotice = std::make_unique<TMessageWindow>([this](TMessage& M) {
            if (M.Msg != WM_TIMER) return DefWindowProc(M);
            FRecordingNotice->KillTimer(NoticeTimerId);
            const String Text = std::exchange(FRecordingFailure, String());
            if (!Text.empty()) Application->MessageBox(Text, "Recording stopped", MB_OK | MB_ICONERROR);
        });
    FRecordingNotice->SetTimer(NoticeTimerId, 0);
    RecordingChanged();
}

void TStripChart::RecordingChanged() {
    if (FRecordMenuItem) FRecordMenuItem->SetCaption(FRecording ? "Stop &recording" : "&Record readings\xE2\x80\xA6");
    if (const TNotifyEvent Handler = OnRecordingChange) Handler(this);
}
