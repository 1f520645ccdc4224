// The readings taken away from the strip chart: Ctrl+C puts them on the clipboard as
// tab-separated text; the context menu and the accessible actions copy, save as CSV and save
// a picture; a save that fails says so in a box and leaves an earlier file as it was.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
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

std::string ReadAll(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return "<none>";
    return F.readAll().toStdString();
}

void WriteAll(const QString& Name, const std::string& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes.data(), qint64(Bytes.size()));
}

class ChartReadings : public ::testing::Test {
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
        // Three passes 100 ms apart; channel 1 gives no reading in the second.
        const double Passes[3][3] = {{0.5, -1.25, 3}, {0.75, NAN, 3.125}, {1, -2, 2.5}};
        for (const auto& P : Passes) {
            Now += 100;
            Chart->AddPass(P, 3);
        }
        Form.Show();
        ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
        Application->MessageBoxAnswerer = [this](const String& Text, const String& Caption, unsigned) {
            Boxes.push_back(Caption + ": " + Text);
            return IDOK;
        };
    }
    void TearDown() override {
        Application->MessageBoxAnswerer = nullptr;
        TSaveDialog::Answerer = nullptr;
    }

    TTimeZoneScope Zone{"CET-1"};
    int64_t Now = 5000;
    TForm Form{nullptr};
    TStripChart* Chart = nullptr;
    std::vector<String> Boxes;
    QTemporaryDir Dir;
};

// The columns of a recording; no serial was given.
const char* const Tsv =
    "Time of day\tSeconds\tCard serial\tInput range (V)\tChannel 0 (V)\tChannel 1 (V)\tChannel 2 (V)\t"
    "Channel 3 (V)\tChannel 4 (V)\tChannel 5 (V)\tChannel 6 (V)\tChannel 7 (V)\n"
    "2026-12-18T12:00:00.000+01:00\t0.000\t\t-10 to 10\t0.5000\t-1.2500\t3.0000\t\t\t\t\t\n"
    "2026-12-18T12:00:00.100+01:00\t0.100\t\t-10 to 10\t0.7500\t\t3.1250\t\t\t\t\t\n"
    "2026-12-18T12:00:00.200+01:00\t0.200\t\t-10 to 10\t1.0000\t-2.0000\t2.5000\t\t\t\t\t\n";
const char* const Csv =
    "Time of day,Seconds,Card serial,Input range (V),Channel 0 (V),Channel 1 (V),Channel 2 (V),"
    "Channel 3 (V),Channel 4 (V),Channel 5 (V),Channel 6 (V),Channel 7 (V)\r\n"
    "2026-12-18T12:00:00.000+01:00,0.000,,-10 to 10,0.5000,-1.2500,3.0000,,,,,\r\n"
    "2026-12-18T12:00:00.100+01:00,0.100,,-10 to 10,0.7500,,3.1250,,,,,\r\n"
    "2026-12-18T12:00:00.200+01:00,0.200,,-10 to 10,1.0000,-2.0000,2.5000,,,,,\r\n";

TEST_F(ChartReadings, CtrlCOnTheChartCopiesThePassesAsTabSeparatedText) {
    QGuiApplication::clipboard()->setText("before");
    Chart->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Chart->Focused(); }));
    QTest::keyClick(NativeWidget(Chart), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return QGuiApplication::clipboard()->text().toStdString() == Tsv; }))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(ChartReadings, TheMenuAndTheAccessibleActionsOfferCopyingAndSaving) {
    TPopupMenu* Menu = Chart->ReadingsMenu();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Chart->PopupMenu(), Menu);
    ASSERT_EQ(Menu->Items()->Count(), 4) << "copy, save, save a picture, record";
    EXPECT_EQ(Menu->Items()->Items(0)->Caption(), "&Copy readings");
    EXPECT_EQ(Menu->Items()->Items(1)->Caption(), "&Save readings\xE2\x80\xA6");
    EXPECT_EQ(Menu->Items()->Items(2)->Caption(), "Save &picture\xE2\x80\xA6");

    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(NativeWidget(Chart));
    ASSERT_NE(A, nullptr);
    QAccessibleActionInterface* Actions = A->actionInterface();
    ASSERT_NE(Actions, nullptr);
    const QStringList Names = Actions->actionNames();
    EXPECT_TRUE(Names.contains("Copy readings") && Names.contains("Save readings") && Names.contains("Save picture"))
        << Names.join(", ").toStdString();

    QGuiApplication::clipboard()->setText("before");
    Actions->doAction("Copy readings");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Tsv);

    // Saving asks for a name (answered here as a user would), then writes the file.
    const QString Name = Dir.filePath("by-action.csv");
    int Asked = 0;
    TSaveDialog::Answerer = [&](TSaveDialog& D) {
        ++Asked;
        EXPECT_EQ(D.DefaultExt, "csv");
        D.FileName = Name.toStdString();
        return true;
    };
    Actions->doAction("Save readings");
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(ReadAll(Name), Csv);
    // The menu's entry does the same; a cancelled dialog writes nothing.
    const QString Other = Dir.filePath("by-menu.csv");
    TSaveDialog::Answerer = [&](TSaveDialog& D) {
        D.FileName = Other.toStdString();
        return false;
    };
    Menu->Items()->Items(1)->Click();
    EXPECT_FALSE(QFile::exists(Other));
    EXPECT_TRUE(Boxes.empty());
}

// Below the chart, and in the file's text chunks, the picture says what it shows: the card,
// the range and the time of the latest pass.
TEST_F(ChartReadings, APictureIsThePngOfTheChartAtItsDevicePixelsAndSaysWhatItShows) {
    Chart->SetSerial("1600101");
    Chart->SetCaption("Card 1 of 3, serial 1600101: readings");
    const QString Name = Dir.filePath("chart.png");
    Chart->SavePictureTo(Name.toStdString());
    QImage Saved;
    ASSERT_TRUE(Saved.load(Name, "PNG"));
    const double Ratio = qApp->devicePixelRatio();
    EXPECT_EQ(Saved.width(), int(std::lround(400 * Ratio)));
    // Text below the chart: the caption, then the card, range and time, wrapped to its width.
    const int Below = Saved.height() - int(std::lround(200 * Ratio));
    const int Line = QFontMetrics(NativeWidget(Chart)->font()).height();
    EXPECT_GE(Below, int(2 * Line * Ratio)) << Saved.height();
    EXPECT_LE(Below, int((4 * Line + 8) * Ratio)) << Saved.height();
    int Ink = 0;
    for (int Y = Saved.height() - Below; Y < Saved.height(); ++Y)
        for (int X = 0; X < Saved.width(); ++X) Ink += qGray(Saved.pixel(X, Y)) < 128;
    EXPECT_GT(Ink, 100) << "no text below the chart";
    EXPECT_EQ(Saved.text("Title"), "Card 1 of 3, serial 1600101: readings");
    EXPECT_EQ(Saved.text("Source"), "Card serial 1600101");
    EXPECT_EQ(Saved.text("Description"), "Input range -10 V to +10 V");
    EXPECT_EQ(Saved.text("Creation Time"), "2026-12-18T12:00:00.200+01:00");
    // What the screen shows of the plot.
    const QImage Shown = NativeWidget(Chart)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRect P = PixelsCovered({Ratio}, Chart->PlotRect());
    const QRect R(P.Left, P.Top, P.Width(), P.Height());
    EXPECT_EQ(Saved.convertToFormat(QImage::Format_RGB32).copy(R), Shown.copy(R));
}

TEST_F(ChartReadings, AFailedSaveSaysWhyAndKeepsTheEarlierFile) {
    const std::string Earlier = "an earlier file\n";
    struct TCase {
        const char* Name;
        std::function<QString()> Prepare;  // the file name to save as
    };
    const TCase Cases[] = {
        {"a name that is a folder",
         [&] {
             Dir.path();
             QDir(Dir.path()).mkdir("folder.csv");
             return Dir.filePath("folder.csv");
         }},
        // A folder that cannot be written, even by root: its "parent" is a regular file.
        {"a folder that is not there to write in",
         [&] {
             WriteAll(Dir.filePath("plain"), Earlier);
             return Dir.filePath("plain/readings.csv");
         }},
    };
    for (const TCase& C : Cases) {
        Boxes.clear();
        const QString Name = C.Prepare();
        Chart->SaveReadingsTo(Name.toStdString());
        ASSERT_EQ(Boxes.size(), 1u) << C.Name;
        EXPECT_NE(Boxes[0].find("could not be saved"), String::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find(Name.toStdString()), String::npos) << Boxes[0];
    }
    EXPECT_EQ(ReadAll(Dir.filePath("plain")), Earlier);

    // A full disk: the file may grow no larger than a few bytes, as on a disk with no room.
    const QString Name = Dir.filePath("full.csv");
    WriteAll(Name, Earlier);
    Boxes.clear();
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    const auto OldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    Small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    Chart->SaveReadingsTo(Name.toStdString());
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldSignal);
    ASSERT_EQ(Boxes.size(), 1u) << "a full disk";
    EXPECT_EQ(ReadAll(Name), Earlier) << "the earlier file was changed";
    // No temporary file left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 2)
        << QDir(Dir.path()).entryList().join(", ").toStdString();

    // And a save that works replaces the earlier file whole.
    Boxes.clear();
    Chart->SaveReadingsTo(Name.toStdString());
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(ReadAll(Name), Csv);
}

}  // namespace
