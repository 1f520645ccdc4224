// A run recorded to a file as it goes: one CSV row per pass, written as the pass comes.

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

}  // namespace

String TStripChart::RecordingHeader() {
    String Text = "Time of day,Seconds,Card serial,Input range (V)";
    for (int Channel = 0; Channel < MaxChannels; ++Channel) Text += ",Channel " + std::to_string(Channel) + " (V)";
    return Text + "\r\n";
}

String TStripChart::RecordingRow(int Age) const {
    if (Age < 0 || Age >= PassCount()) return String();
    const int64_t Time = PassTime(Age);
    String Row = LocalIsoTime(FWallOrigin + Time);
    char Cell[48];
    std::snprintf(Cell, sizeof Cell, ",%.3f,", double(Time) / 1000.0);
    Row += Cell;
    // A serial is digits; anything else is quoted as a CSV field needs.
    if (FSerial.find_first_of(",\"\r\n") == String::npos) {
        Row += FSerial;
    } else {
        Row += '"';
        for (char C : FSerial) Row += C == '"' ? String("\"\"") : String(1, C);
        Row += '"';
    }
    std::snprintf(Cell, sizeof Cell, ",%.10g to %.10g", FMinimum, FMaximum);
    Row += Cell;
    // The list's precision: the card resolves about a third of a millivolt.
    for (int Channel = 0; Channel < MaxChannels; ++Channel) {
        Row += ',';
        const double V = Reading(Channel, Age);
        if (!std::isfinite(V)) continue;
        std::snprintf(Cell, sizeof Cell, "%.4f", V);
        Row += Cell;
    }
    return Row + "\r\n";
}

void TStripChart::SetWallClock(TClock Clock) { FWallClock = Clock ? std::move(Clock) : TClock(WallMilliseconds); }

String TStripChart::RecordingFile() const { return FRecording ? FRecording->FileName() : String(); }

bool TStripChart::RecordReadingsTo(const String& FileName) {
    StopRecording();
    try {
        auto File = std::make_unique<TAppendFile>(FileName);
        File->Write(RecordingHeader());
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
        FRecording->Write(RecordingRow(0));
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
