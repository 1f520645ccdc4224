// The demonstration's chart of readings on the simulated driver, whose channel 3 gives no
// reading: it stands beside the readout list in the calibration popup, draws every pass of
// a run from a fresh start, stands still after Stop, and its value axis follows the jumpers.

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <cmath>

#include "tests/unit/demo/DemoWindow.h"
#include "toolkit/Dialogs.h"
#include "toolkit/StdCtrls.h"

namespace {

class DemoChart : public TDemoWindow {
protected:
    void PressADButton() { MouseClick(WidgetOf(Form->ADButton), 10, 10); }
};

TEST_F(DemoChart, StandsBesideTheListAndDrawsEveryPassOfARun) {
    TStripChart* Chart = Form->ReadingsChart;
    ASSERT_NE(Chart, nullptr);
    EXPECT_EQ(Chart->Channels(), 8);
    EXPECT_EQ(Chart->Capacity(), 300) << "30 seconds of passes 100 ms apart";
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    EXPECT_TRUE(Chart->Showing());
    EXPECT_GE(Chart->Left(), Form->ReadoutList->Left() + Form->ReadoutList->Width()) << "beside the list";
    EXPECT_TRUE(Form->ReadoutList->Showing()) << "the list stays";
    EXPECT_GE(Popup->ClientWidth(), Chart->Left() + Chart->Width()) << "the popup holds the whole chart";

    PressADButton();
    for (int I = 0; I < 5; ++I) Tick();
    EXPECT_EQ(Chart->PassCount(), 5);
    for (int C = 0; C < 8; ++C) {
        if (C == 3) {
            EXPECT_TRUE(std::isnan(Chart->Reading(C))) << "the dead channel has no reading";
            continue;
        }
        // The chart shows what the list says, to its four decimals.
        const String Line = Form->ReadoutList->Items(C);
        const double Listed = std::stod(Line.substr(Line.find('\t') + 1));
        EXPECT_NEAR(Chart->Reading(C), Listed, 0.00005) << Line;
    }

    PressADButton();  // Stop: no pass comes, the chart holds what it has
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
    for (int I = 0; I < 3; ++I) Tick();
    EXPECT_EQ(Chart->PassCount(), 5) << "a pass came after Stop";

    PressADButton();  // Start again: a fresh chart
    EXPECT_EQ(Chart->PassCount(), 0);
    Tick();
    EXPECT_EQ(Chart->PassCount(), 1);
    PressADButton();
}

TEST_F(DemoChart, GrowsWithItsPopupWhileTheTextBoxKeepsItsHeight) {
    TStripChart* Chart = Form->ReadingsChart;
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    TMemo* Memo = Popup->StatusMemo;
    const int W = Chart->Width(), H = Chart->Height(), MemoH = Memo->Height();
    Popup->SetBounds(Popup->Left(), Popup->Top(), Popup->Width() + 200, Popup->Height() + 150);
    ASSERT_TRUE(WaitUntil([&] { return Chart->Width() == W + 200 && Chart->Height() == H + 150; }))
        << "the chart is " << Chart->Width() << " x " << Chart->Height() << ", it was " << W << " x " << H;
    EXPECT_EQ(Memo->Height(), MemoH);
    // The text box stays below the chart, whole, above the buttons.
    const TControl* Panel = Form->ReadingsChart->Parent();
    EXPECT_GE(Memo->Top(), Panel->Top() + Panel->Height());
    EXPECT_LE(Memo->Top() + Memo->Height(), Popup->DoneButton->Top());
}

TEST_F(DemoChart, TheValueAxisFollowsTheInputRangeJumpers) {
    TStripChart* Chart = Form->ReadingsChart;
    EXPECT_EQ(Chart->Minimum(), -10);
    EXPECT_EQ(Chart->Maximum(), 10);
    ASSERT_NE(OpenPopup("InputRangeHighlight"), nullptr);
    QWidget* Panel = WidgetOf(Form->InputRangePanel);
    struct TCase {
        TTwoJumper* Jumper;
        double Low, High;
    };
    for (const TCase& C : {TCase{Form->RangeBipolar5, -5, 5}, TCase{Form->RangeUnipolar10, 0, 10},
                           TCase{Form->RangeBipolar10, -10, 10}}) {
        MouseClick(Panel, C.Jumper->Left() + 17, C.Jumper->Top() + 9);
        EXPECT_EQ(Chart->Minimum(), C.Low);
        EXPECT_EQ(Chart->Maximum(), C.High);
    }
}

TEST_F(DemoChart, AJumperMovedDuringARunIsMarkedOnTheChart) {
    TStripChart* Chart = Form->ReadingsChart;
    ASSERT_NE(OpenPopup("InputRangeHighlight"), nullptr);
    ASSERT_NE(OpenPopup("CalibrationHighlight"), nullptr);
    ASSERT_TRUE(Form->ADButton->Showing());
    PressADButton();
    for (int I = 0; I < 3; ++I) Tick();
    EXPECT_EQ(Chart->RangeMarkCount(), 0);
    ASSERT_TRUE(Form->RangeBipolar5->Showing());
    MouseClick(WidgetOf(Form->InputRangePanel), Form->RangeBipolar5->Left() + 17, Form->RangeBipolar5->Top() + 9);
    Tick();
    ASSERT_EQ(Chart->RangeMarkCount(), 1);
    EXPECT_EQ(Chart->RangeMarkLabel(0),
              "\xE2\x88\x92"
              "5 V to +5 V");
    EXPECT_GE(Chart->RangeMarkX(0), Chart->PlotRect().Left);
    PressADButton();
    PressADButton();  // a new run starts on a clean chart, marks and all
    EXPECT_EQ(Chart->RangeMarkCount(), 0);
    PressADButton();
}

// A line of the list chooses its channel on the chart, with the pointer or the arrow keys;
// the chart's own choice shows in the list without coming back as a click.
TEST_F(DemoChart, AChannelIsChosenFromItsLineInTheList) {
    TStripChart* Chart = Form->ReadingsChart;
    TListBox* List = Form->ReadoutList;
    ASSERT_NE(OpenPopup("CalibrationHighlight"), nullptr);
    int Clicks = 0;
    const TNotifyEvent Demo = List->OnClick;
    ASSERT_TRUE(Demo) << "the list's clicks go nowhere";
    List->OnClick = [&](TObject* Sender) {
        ++Clicks;
        Demo(Sender);
    };
    auto* Native = static_cast<QListWidget*>(WidgetOf(List));
    ASSERT_EQ(Native->count(), 8);
    const QRect Line4 = Native->visualItemRect(Native->item(4));
    MouseClick(Native->viewport(), Line4.center().x(), Line4.center().y());
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Chart->ChosenChannel(), 4);
    EXPECT_NE(Chart->TraceColor(0), TStripChart::ChannelColor(0)) << "the others fade";
    KeyClick(Native, Qt::Key_Down);
    EXPECT_EQ(Chart->ChosenChannel(), 5);
    EXPECT_EQ(Clicks, 2);

    Chart->SetChosenChannel(2);  // as a click on its legend entry does
    EXPECT_EQ(List->ItemIndex(), 2);
    List->SetItemIndex(6);
    PressADButton();  // a run rewrites every line
    Tick();
    PressADButton();
    EXPECT_EQ(Clicks, 2) << "the program's own changes of the list ran its click";
    EXPECT_EQ(Chart->ChosenChannel(), 2);
}

// Enter on a line of the list chooses its channel, as a click does, and leaves the page and its
// run alone; with no line chosen, Enter presses Done as anywhere else in a popup.
TEST_F(DemoChart, EnterOnALineChoosesItsChannelAndKeepsTheRunGoing) {
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    TStripChart* Chart = Form->ReadingsChart;
    TListBox* List = Form->ReadoutList;
    PressADButton();
    Tick();
    ASSERT_TRUE(TimerRuns());
    Chart->SetChosenChannel(2);
    List->SetItemIndex(5);  // the program's own change chooses nothing
    ASSERT_EQ(Chart->ChosenChannel(), 2);
    auto* Native = WidgetOf(List);
    List->SetFocus();
    KeyClick(Native, Qt::Key_Return);
    EXPECT_EQ(Chart->ChosenChannel(), 5) << "Enter chooses the line's channel";
    EXPECT_TRUE(Popup->Showing()) << "the page stays open";
    EXPECT_TRUE(TimerRuns()) << "and its run goes on";
    EXPECT_EQ(Form->ADButton->Caption(), "Stop");

    List->SetItemIndex(-1);
    KeyClick(Native, Qt::Key_Return);
    EXPECT_FALSE(Popup->Showing()) << "with no line chosen, Enter presses Done";
}

}  // namespace

namespace {

// A recording started from the chart's menu: the page's text says where it goes, each pass
// of the run is a row with the card's serial, and Stop ends the recording with the run.
TEST_F(DemoChart, ARecordingShowsOnThePageAndEndsWithStop) {
    TStripChart* Chart = Form->ReadingsChart;
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    TMemo* Memo = Form->CalibrationPanel->GetLinkedMemo();
    ASSERT_NE(Memo, nullptr);
    const String Before = Memo->Text();
    const QString Name = Home.path() + "/run.csv";
    TSaveDialog::Answerer = [&](TSaveDialog& D) {
        D.FileName = Name.toStdString();
        return true;
    };
    Chart->ReadingsMenu()->Items()->Items(3)->Click();
    TSaveDialog::Answerer = nullptr;
    ASSERT_TRUE(Chart->Recording());
    EXPECT_NE(Memo->Text().find("Recording every pass to " + Name.toStdString() + ", until Stop."), String::npos)
        << Memo->Text();

    PressADButton();
    for (int I = 0; I < 3; ++I) Tick();
    PressADButton();  // Stop
    EXPECT_FALSE(Chart->Recording());
    EXPECT_EQ(Memo->Text(), Before);
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QStringList Rows = QString::fromUtf8(File.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(Rows.size(), 4) << Rows.join("|").toStdString();
    const String Serial = std::to_string(CardSerial(0));
    for (int I = 1; I < 4; ++I) {
        const QStringList Cells = Rows[I].split(',');
        ASSERT_EQ(Cells.size(), 12) << Rows[I].toStdString();
        EXPECT_EQ(Cells[2].toStdString(), Serial);
        EXPECT_EQ(Cells[3], "-10 to 10");
        EXPECT_EQ(Cells[4 + 3], "") << "channel 3 gives no reading";
        // To the list's four decimals.
        EXPECT_EQ(Cells[4].section('.', 1).size(), 4) << Rows[I].toStdString();
    }
}

}  // namespace
