// A run recorded to a file: every pass from the start of the recording until it stops, one
// CSV row each, with the time of day, the card and the range; a file that cannot take a row
// stops the recording with a box after the pass, and keeps its whole rows.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeWindow.h"

namespace {

std::string FileText(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return "<none>";
    return F.readAll().toStdString();
}

class ChartRecording : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(40, 40, 100, 100);
        Form.SetClientSize(420, 220);
        Chart = new TStripChart(&Form);
        Chart->SetParent(&Form);
        Chart->SetBounds(10, 10, 400, 200);
        Chart->SetChannels(3);
        Chart->SetClock([this] { return Now; });
        // 2026-12-18 11:00:00 UTC.
        Chart->SetWallClock([] { return int64_t(1797591600) * 1000; });
        Chart->SetSerial("1600101");
        Chart->OnRecordingChange = [this](TObject*) { Changes.push_back(Chart->RecordingFile()); };
        Form.Show();
        Application->MessageBoxAnswerer = [this](const String& Text, const String& Caption, unsigned) {
            Boxes.push_back(Caption + ": " + Text);
            return IDOK;
        };
    }
    void TearDown() override {
        Application->MessageBoxAnswerer = nullptr;
        TSaveDialog::Answerer = nullptr;
    }
    void Pass(double A, double B, double C) {
        Now += 100;
        const double Values[3] = {A, B, C};
        Chart->AddPass(Values, 3);
    }

    // One hour east of Greenwich, all year.
    TTimeZoneScope Zone{"CET-1"};
    int64_t Now = 5000;
    TForm Form{nullptr};
    TStripChart* Chart = nullptr;
    std::vector<String> Boxes;
    std::vector<String> Changes;
    QTemporaryDir Dir;
};

const char* const Header =
    "Time of day,Seconds,Card serial,Input range (V),Channel 0 (V),Channel 1 (V),Channel 2 (V),Channel 3 (V),"
    "Channel 4 (V),Channel 5 (V),Channel 6 (V),Channel 7 (V)\r\n";

TEST_F(ChartRecording, RecordsEveryPassFromItsStartUntilItStops) {
    Pass(9, 9, 9);  // the run's first pass, before the recording
    const QString Name = Dir.filePath("run.csv");
    ASSERT_TRUE(Chart->RecordReadingsTo(Name.toStdString()));
    EXPECT_TRUE(Chart->Recording());
    EXPECT_EQ(Chart->RecordingFile(), Name.toStdString());
    // The header is there at once, before any pass.
    EXPECT_EQ(FileText(Name), Header);
    Pass(0.5, -1.25, 3);
    Pass(0.123456, NAN, -0.00004);
    Chart->SetRange(0, 10);
    Pass(10.5, 1e-9, 2.5);
    Chart->StopRecording();
    Pass(1, 1, 1);  // after the end: not recorded
    EXPECT_EQ(FileText(Name), std::string(Header) +
                                  "2026-12-18T12:00:00.100+01:00,0.100,1600101,-10 to 10,0.5000,-1.2500,3.0000,,,,,\r\n"
                                  "2026-12-18T12:00:00.200+01:00,0.200,1600101,-10 to 10,0.1235,,-0.0000,,,,,\r\n"
                                  "2026-12-18T12:00:00.300+01:00,0.300,1600101,0 to 10,10.5000,0.0000,2.5000,,,,,\r\n");
    EXPECT_FALSE(Chart->Recording());
    EXPECT_EQ(Chart->RecordingFile(), "");
    EXPECT_EQ(Changes, (std::vector<String>{Name.toStdString(), ""}));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ChartRecording, TheMenuAndTheAccessibleActionStartAndStopIt) {
    TMenuItem* Entry = Chart->ReadingsMenu()->Items()->Items(3);
    EXPECT_EQ(Entry->Caption(), "&Record readings\xE2\x80\xA6");
    const QString Name = Dir.filePath("by-menu.csv");
    int Asked = 0;
    TSaveDialog::Answerer = [&](TSaveDialog& D) {
        ++Asked;
        EXPECT_EQ(D.DefaultExt, "csv");
        D.FileName = Name.toStdString();
        return true;
    };
    Entry->Click();
    EXPECT_EQ(Asked, 1);
    ASSERT_TRUE(Chart->Recording());
    EXPECT_EQ(Entry->Caption(), "Stop &recording");
    EXPECT_EQ(Chart->SaveFolder(), Dir.path().toStdString()) << "the folder is the next save's";
    Pass(1, 2, 3);
    // What assistive technology is offered, and does.
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    QAccessibleActionInterface* Actions = A->actionInterface();
    ASSERT_NE(Actions, nullptr);
    EXPECT_FALSE(Actions->actionNames().contains("Record readings"));
    ASSERT_TRUE(Actions->actionNames().contains("Stop recording")) << Actions->actionNames().join(", ").toStdString();
    Actions->doAction("Stop recording");
    EXPECT_FALSE(Chart->Recording());
    EXPECT_EQ(Entry->Caption(), "&Record readings\xE2\x80\xA6");
    const std::string Recorded = FileText(Name);
    EXPECT_EQ(std::count(Recorded.begin(), Recorded.end(), '\n'), 2) << Recorded;

    // A cancelled dialog records nothing.
    TSaveDialog::Answerer = [&](TSaveDialog&) { return false; };
    ASSERT_TRUE(Actions->actionNames().contains("Record readings"));
    Actions->doAction("Record readings");
    EXPECT_FALSE(Chart->Recording());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(ChartRecording, AHandlerMayFreeTheChartWhenAPassStopsTheRecording) {
    ASSERT_TRUE(Chart->RecordReadingsTo(Dir.filePath("freed.csv").toStdString()));
    Chart->OnRecordingChange = [this](TObject*) {
        if (!Chart->Recording()) {
            delete Chart;
            Chart = nullptr;
        }
    };
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit Small = Old;
    Small.rlim_cur = 100;  // less than the header and a row
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const double Values[3] = {1, 2, 3};
    Now += 100;
    Chart->AddPass(Values, 3);
    setrlimit(RLIMIT_FSIZE, &Old);
    EXPECT_EQ(Chart, nullptr);
    ProcessEvents();
}

TEST_F(ChartRecording, AFileThatCannotBeMadeSaysWhyAndRecordsNothing) {
    const QString Folder = Dir.filePath("folder.csv");
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.csv"));
    EXPECT_FALSE(Chart->RecordReadingsTo(Folder.toStdString()));
    EXPECT_FALSE(Chart->Recording());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("cannot be recorded"), String::npos) << Boxes[0];
    EXPECT_NE(Boxes[0].find(Folder.toStdString()), String::npos) << Boxes[0];
    EXPECT_TRUE(Changes.empty());
}

TEST_F(ChartRecording, AFullDiskStopsItAfterThePassAndKeepsTheWholeRows) {
    const QString Name = Dir.filePath("full.csv");
    ASSERT_TRUE(Chart->RecordReadingsTo(Name.toStdString()));
    Pass(0.5, -1.25, 3);
    const std::string Kept = FileText(Name);
    const std::string Row = Kept.substr(std::string(Header).size());
    // The file may grow by half a row more: the next row finds the disk full half-way.
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit Small = Old;
    Small.rlim_cur = rlim_t(Kept.size() + Row.size() / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    Pass(1, 2, 3);
    setrlimit(RLIMIT_FSIZE, &Old);
    // Still running: the program was not ended by the limit, and the box waits for the pass
    // to be over.
    EXPECT_FALSE(Chart->Recording());
    EXPECT_TRUE(Boxes.empty()) << "a box inside the pass";
    ASSERT_TRUE(WaitUntil([&] { return !Boxes.empty(); }));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("Recording stopped: ", 0), 0u) << Boxes[0];
    EXPECT_NE(Boxes[0].find(Name.toStdString()), String::npos) << Boxes[0];
    EXPECT_NE(Boxes[0].find("File too large"), String::npos) << Boxes[0];
    EXPECT_EQ(FileText(Name), Kept) << "part of a row was left in the file";
    EXPECT_EQ(Changes, (std::vector<String>{Name.toStdString(), ""}));
    // The run goes on.
    Pass(4, 5, 6);
    EXPECT_EQ(Chart->PassCount(), 3);
    EXPECT_EQ(FileText(Name), Kept);
}

}  // namespace

namespace {

// Copy and save hold the whole run, not only the passes shown: more than an hour at 100 ms,
// each pass with the range it was read on; beyond the run's room, the oldest passes go.
TEST(ChartRun, CopyAndSaveHoldTheWholeRunWithEachPassesRange) {
    const TTimeZoneScope Zone("UTC0");
    struct TCase {
        int Interval, Passes, FirstKept;
    };
    // An hour and ten minutes at 100 ms; at 10 ms, more passes than the run's room.
    for (const TCase C : {TCase{100, 42000, 0}, TCase{10, TStripChart::MaxRunPasses + 5, 5}}) {
        TStripChart Chart(nullptr);
        Chart.SetInterval(C.Interval);
        Chart.SetChannels(1);
        Chart.SetWallClock([] { return int64_t(0); });
        // The range changes before the third pass and before the last.
        for (int N = 0; N < C.Passes; ++N) {
            if (N == 3) Chart.SetRange(0, 10);
            if (N == C.Passes - 1) Chart.SetRange(-5, 5);
            const double V = N;
            Chart.AddPassAt(int64_t(N) * C.Interval, &V, 1);
        }
        EXPECT_EQ(Chart.PassCount(), 30000 / C.Interval) << "the chart shows 30 s";
        EXPECT_EQ(Chart.RunPassCount(), C.Passes - C.FirstKept);
        const String Text = Chart.ReadingsText();
        std::vector<String> Lines;
        for (size_t From = 0, To; (To = Text.find('\n', From)) != String::npos; From = To + 1)
            Lines.push_back(Text.substr(From, To - From));
        ASSERT_EQ(Lines.size(), size_t(C.Passes - C.FirstKept + 1)) << C.Interval;
        const auto Cells = [&](int Pass) {
            std::vector<String> Out;
            const String& Line = Lines[size_t(Pass - C.FirstKept + 1)];
            for (size_t From = 0, To;; From = To + 1) {
                To = Line.find('\t', From);
                Out.push_back(Line.substr(From, To == String::npos ? String::npos : To - From));
                if (To == String::npos) break;
            }
            return Out;
        };
        const auto Range = [&](int Pass) { return Cells(Pass)[3]; };
        const auto Reading = [&](int Pass) { return Cells(Pass)[4]; };
        const int First = std::max(C.FirstKept, 2);
        EXPECT_EQ(Range(First), First < 3 ? "-10 to 10" : "0 to 10") << C.Interval;
        EXPECT_EQ(Reading(First), std::to_string(First) + ".0000");
        EXPECT_EQ(Range(std::max(C.FirstKept, 3)), "0 to 10");
        EXPECT_EQ(Range(C.Passes - 2), "0 to 10");
        EXPECT_EQ(Range(C.Passes - 1), "-5 to 5");
        EXPECT_EQ(Reading(C.Passes - 1), std::to_string(C.Passes - 1) + ".0000");
        // The time of day follows the run's own clock from its first pass.
        char Seconds[32];
        std::snprintf(Seconds, sizeof Seconds, "%.3f", (C.Passes - 1) * C.Interval / 1000.0);
        EXPECT_EQ(Cells(C.Passes - 1)[1], Seconds);
    }
}

}  // namespace
