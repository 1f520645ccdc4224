// The demonstration utility on the simulated driver, driven through real pointer events:
// the card list, the input-range jumpers in their popup, and the calibration page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <vector>

#include "tests/unit/demo/DemoWindow.h"
#include "toolkit/Dialogs.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"

namespace {

class DemoFixture : public TDemoWindow {
public:
    TPopupForm* OpenPopupFor(const char* HighlightName) { return OpenPopup(HighlightName); }
};

using Demo = DemoFixture;
using DemoDeadChannels = DemoFixture;
using DemoSomeDeadChannels = DemoFixture;
using DemoNoCard = DemoFixture;

// The calibration popup with a run on, the button pressed as a user does.
TPopupForm* StartRun(DemoFixture& F, TDemoForm* Form) {
    TPopupForm* Popup = F.OpenPopupFor("CalibrationHighlight");
    MouseClick(WidgetOf(Form->ADButton), 10, 10);
    EXPECT_EQ(Form->ADButton->Caption(), "Stop");
    return Popup;
}

TMenuItem* CalibrationEntry(TDemoForm* Form) {
    TMenuItem* Bar = Form->Menu()->Items();
    for (int I = 0; I < Bar->Count(); ++I)
        if (Bar->Items(I)->Caption() == "&Calibration") return Bar->Items(I)->Items(0);
    return nullptr;
}

// Every way a user closes the calibration popup.
struct TCloseWay {
    const char* Name;
    std::function<void(TDemoForm*, TPopupForm*)> Close;
};
const TCloseWay CloseWays[] = {
    {"Done", [](TDemoForm*, TPopupForm* P) { MouseClick(WidgetOf(P->DoneButton), 10, 10); }},
    {"Previous", [](TDemoForm*, TPopupForm* P) { MouseClick(WidgetOf(P->PreviousButton), 10, 10); }},
    {"Next", [](TDemoForm*, TPopupForm* P) { MouseClick(WidgetOf(P->NextButton), 10, 10); }},
    // What the window manager's close box sends.
    {"CloseBox", [](TDemoForm*, TPopupForm* P) { WidgetOf(P)->window()->close(); }},
    {"TickedMenuEntry",
     [](TDemoForm* Form, TPopupForm*) {
         TMenuItem* Entry = CalibrationEntry(Form);
         ASSERT_NE(Entry, nullptr);
         ASSERT_TRUE(Entry->Checked()) << "the entry of a pinned popup is ticked";
         Entry->Click();
     }},
};

TEST_F(Demo, TheCardListShowsTheSimulatedCards) {
    TPCIForm* List = Form->SetSup->PCIForm;
    ASSERT_NE(List, nullptr);
    EXPECT_TRUE(List->Visible()) << "the card list opens by itself";
    const TStringList Lines = List->PCIMemo->Lines();
    ASSERT_EQ(Lines.Count(), 2);
    EXPECT_EQ(Lines[0].rfind("Card 1: Kestrel-16A, serial 1600101, ", 0), 0u) << Lines[0];
    EXPECT_NE(Lines[1].find("base E100h"), String::npos) << Lines[1];
    TMenuItem* File = Form->Menu()->Items()->Items(0);
    EXPECT_EQ(File->Items(0)->Caption(), "Display Kestrel-16A Cards Installed");
    EXPECT_EQ(Form->SetSup->HeaderLabel->Caption(), "Kestrel-16A Series Settings Program");
}

TEST_F(Demo, TheRangeJumpersActAsARadioGroupInTheirPopup) {
    TPopupForm* Popup = OpenPopup("InputRangeHighlight");
    ASSERT_TRUE(Popup);
    QWidget* Panel = WidgetOf(Form->InputRangePanel);
    auto ClickJumper = [&](TTwoJumper* J) { MouseClick(Panel, J->Left() + 17, J->Top() + 9); };

    ClickJumper(Form->RangeBipolar5);
    EXPECT_TRUE(Form->RangeBipolar5->Closed());
    EXPECT_FALSE(Form->RangeBipolar10->Closed());
    EXPECT_FALSE(Form->RangeUnipolar10->Closed());
    EXPECT_EQ(Form->InputRange(), irBipolar5V);
    TMemo* Memo = Form->InputRangePanel->GetLinkedMemo();
    ASSERT_NE(Memo, nullptr);
    EXPECT_EQ(Memo->Text(), "Input range: -5 V to +5 V.");

    ClickJumper(Form->RangeUnipolar10);
    EXPECT_EQ(Memo->Text(), "Input range: 0 V to +10 V.");
    EXPECT_FALSE(Form->RangeBipolar5->Closed());
}

// The input range, the card (by its serial) and the channel chosen come back at the next
// run, with the chart's scale that goes with the range.
TEST_F(Demo, ChoicesComeBackAtTheNextRun) {
    TPopupForm* Popup = OpenPopup("InputRangeHighlight");
    ASSERT_TRUE(Popup);
    MouseClick(WidgetOf(Form->InputRangePanel), Form->RangeUnipolar10->Left() + 17, Form->RangeUnipolar10->Top() + 9);
    ASSERT_EQ(Form->InputRange(), irUnipolar10V);
    Popup->Close();
    OpenPopup("CalibrationHighlight");
    Form->CardChoice->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Form->CardChoice->Focused(); }));
    KeyClick(WidgetOf(Form->CardChoice), Qt::Key_Down);
    ASSERT_EQ(Form->CardChoice->ItemIndex(), 1);
    Form->ReadoutList->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Form->ReadoutList->Focused(); }));
    KeyClick(WidgetOf(Form->ReadoutList), Qt::Key_Down);
    KeyClick(WidgetOf(Form->ReadoutList), Qt::Key_Down);
    const int Channel = Form->ReadingsChart->ChosenChannel();
    ASSERT_GT(Channel, 0) << "the arrow keys choose a channel in the list";

    CloseDemo();
    StartDemo();
    EXPECT_EQ(Form->InputRange(), irUnipolar10V);
    EXPECT_TRUE(Form->RangeUnipolar10->Closed());
    EXPECT_FALSE(Form->RangeBipolar10->Closed()) << "one jumper of the group closed";
    EXPECT_EQ(Form->ReadingsChart->Minimum(), 0);
    EXPECT_EQ(Form->ReadingsChart->Maximum(), 10);
    EXPECT_EQ(Form->CardChoice->ItemIndex(), 1);
    EXPECT_EQ(Form->ReadingsChart->Caption(), "Card 2 of 2, serial 1600102: readings");
    EXPECT_EQ(Form->ReadingsChart->ChosenChannel(), Channel);
    EXPECT_EQ(Form->ReadoutList->ItemIndex(), Channel);
}

// Saving offers the documents folder at first, then the folder last saved in, at the next
// run too.
TEST_F(Demo, SavingOffersTheDocumentsFolderThenTheLastOneUsed) {
    const QString Documents = Home.path() + "/Documents", Runs = Home.path() + "/runs";
    ASSERT_TRUE(QDir().mkpath(Documents) && QDir().mkpath(Runs));
    std::vector<String> Offered;
    TSaveDialog::Answerer = [&](TSaveDialog& Dialog) {
        Offered.push_back(Dialog.OpeningFolder());
        Dialog.FileName = (Runs + "/run.csv").toStdString();
        return true;
    };
    Form->ReadingsChart->SaveReadings();
    CloseDemo();
    StartDemo();
    Form->ReadingsChart->SavePicture();
    TSaveDialog::Answerer = nullptr;
    ASSERT_EQ(Offered.size(), 2u);
    EXPECT_EQ(Offered[0], Documents.toStdString());
    EXPECT_EQ(Offered[1], Runs.toStdString()) << "the folder of the last save, kept between runs";
    EXPECT_TRUE(QFile::exists(Runs + "/run.csv"));
}

// A stored file that cannot be used, or values that make no sense, leave the defaults, and
// one line on standard error says so; a card that has gone leaves the first.
struct TStoredCase {
    const char* Name;
    const char* Content;
    const char* Said;  // in the line on standard error; "" for no line
};

const TStoredCase StoredCases[] = {
    {"Junk", "\x01\xff[[[\n=\x7f\n[Choices\nInputRange", "are not used"},
    {"Nonsense", "[Choices]\nInputRange=bipolar7\nCard=-3\nChannel=99\n",
     "the stored input range \"bipolar7\", card serial \"-3\", channel \"99\" make no sense"},
    {"ACardThatHasGone", "[Choices]\nCard=1600109\n", ""},
};

class DemoStored : public DemoFixture, public ::testing::WithParamInterface<TStoredCase> {
protected:
    void SetUp() override {
        UseOwnHome();
        ASSERT_TRUE(QDir().mkpath(Home.path() + "/.config"));
        QFile File(ChoicesFile());
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(GetParam().Content);
    }
};

TEST_P(DemoStored, LeavesTheDefaults) {
    testing::internal::CaptureStderr();
    StartDemo();
    // Only the program's own lines: the offscreen platform has its own to say.
    std::istringstream Lines(testing::internal::GetCapturedStderr());
    std::string Said;
    for (std::string Line; std::getline(Lines, Line);)
        if (Line.rfind("kestrel16a-settings-demo: ", 0) == 0) Said += Line + "\n";
    EXPECT_EQ(Form->InputRange(), irBipolar10V);
    EXPECT_TRUE(Form->RangeBipolar10->Closed());
    EXPECT_FALSE(Form->RangeBipolar5->Closed());
    EXPECT_EQ(Form->CardChoice->ItemIndex(), 0);
    EXPECT_EQ(Form->ReadingsChart->ChosenChannel(), -1);
    if (*GetParam().Said) {
        EXPECT_THAT(Said, testing::HasSubstr(GetParam().Said));
        EXPECT_THAT(Said, testing::HasSubstr(ChoicesFile().toStdString()));
        EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << Said;
    } else {
        EXPECT_EQ(Said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DemoStored, ::testing::ValuesIn(StoredCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// With two cards the calibration page's text names the card that the choice above the list
// shows, in its popup and in what assistive technology reads for its highlight, before the
// popup first opens and after another card is chosen.
TEST_F(Demo, TheCalibrationTextNamesTheCardChosen) {
    const auto Described = [&] {
        QAccessibleInterface* Board = QAccessible::queryAccessibleInterface(WidgetOf(Form->BoardImage1));
        for (int I = 0; Board && I < Board->childCount(); ++I)
            if (Board->child(I)->text(QAccessible::Name) == "A/D Calibration")
                return Board->child(I)->text(QAccessible::Description).toStdString();
        return std::string("(no highlight \"A/D Calibration\")");
    };
    const String Card1 =
        "The eight A/D channels of card 1 of 2, serial 1600101, read every 100 ms while the run is on.";
    const String Card2 =
        "The eight A/D channels of card 2 of 2, serial 1600102, read every 100 ms while the run is on.";
    EXPECT_EQ(Described(), Card1) << "before the popup opens";
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    ASSERT_NE(Form->CardChoice, nullptr);
    EXPECT_EQ(Popup->StatusMemo->Text(), Card1);
    // The keyboard on the choice, as after Tab: Down steps to the next card.
    Form->CardChoice->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Form->CardChoice->Focused(); }));
    KeyClick(WidgetOf(Form->CardChoice), Qt::Key_Down);
    ASSERT_EQ(Form->CardChoice->ItemIndex(), 1);
    EXPECT_EQ(Form->CardChoice->Items(1), "Card 2 of 2, serial 1600102");
    EXPECT_EQ(Form->ReadingsChart->Caption(), "Card 2 of 2, serial 1600102: readings");
    EXPECT_EQ(Popup->StatusMemo->Text(), Card2);
    EXPECT_EQ(Described(), Card2);
}

TEST_F(Demo, StartFillsTheReadoutListAndStopEndsTheRun) {
    OpenPopup("CalibrationHighlight");
    QWidget* Button = WidgetOf(Form->ADButton);
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
    MouseClick(Button, 10, 10);
    EXPECT_EQ(Form->ADButton->Caption(), "Stop");
    EXPECT_TRUE(TimerRuns());
    Tick();
    ASSERT_EQ(Form->ReadoutList->Count(), 8);
    const std::regex Line("Channel [0-7]\t[+-][0-9]\\.[0-9]{4} V");
    for (int I = 0; I < 8; ++I) {
        const String Text = Form->ReadoutList->Items(I);
        EXPECT_TRUE(std::regex_match(Text, Line)) << Text;
        EXPECT_EQ(Text.rfind("Channel " + std::to_string(I) + "\t", 0), 0u) << Text;
    }
    EXPECT_FALSE(Form->ErrorLabel->Visible());
    MouseClick(Button, 10, 10);
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns());
}

TEST_F(DemoDeadChannels, NoWorkingChannelEndsInTheFailureBoxAndCancelRestoresStart) {
    OpenPopup("CalibrationHighlight");
    MouseClick(WidgetOf(Form->ADButton), 10, 10);
    TMessageBoxRecorder Boxes;
    Boxes.Answers = {IDCANCEL};
    Tick();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Total A/D failure");
    EXPECT_EQ(Form->ReadoutList->Items(0), "Channel 0\tno reading");
    EXPECT_TRUE(Form->ErrorLabel->Visible()) << "a channel without a reading shows the error label";
    EXPECT_EQ(Form->ErrorLabel->Caption(), "8 of 8 channels gave no reading");
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns());
}

// Closing the page of a run ends the run, as Stop does, whichever way it is closed; the
// popups that Previous and Next open again show Start.
TEST_F(Demo, ClosingTheCalibrationPopupEndsTheRun) {
    for (const TCloseWay& Way : CloseWays) {
        SCOPED_TRACE(Way.Name);
        TPopupForm* Popup = StartRun(*this, Form);
        ASSERT_TRUE(Popup);
        Tick();
        ASSERT_TRUE(TimerRuns());
        Way.Close(Form, Popup);
        EXPECT_FALSE(TimerRuns()) << "the run goes on behind a closed popup";
        EXPECT_EQ(Form->ADButton->Caption(), "Start");
        // Previous and Next open the only calibration popup again; close it for the next way.
        if (Popup->Showing()) Popup->Close();
        ASSERT_FALSE(Popup->Showing());
    }
}

// With no working channel, the failure box belongs to a run on screen: a popup closed
// while the run is on brings none, not even from a pass already on its way.
TEST_F(DemoDeadChannels, AClosedCalibrationPopupBringsNoFailureBox) {
    for (const TCloseWay& Way : CloseWays) {
        SCOPED_TRACE(Way.Name);
        TMessageBoxRecorder Boxes;
        TPopupForm* Popup = StartRun(*this, Form);
        ASSERT_TRUE(Popup);
        Way.Close(Form, Popup);
        if (Popup->Showing()) Popup->Close();
        EXPECT_FALSE(TimerRuns());
        EXPECT_EQ(Form->ADButton->Caption(), "Start");
        // The tick that was already due when the popup went.
        LateTick();
        EXPECT_TRUE(Boxes.Boxes.empty()) << Boxes.Boxes[0].Caption;
        EXPECT_FALSE(TimerRuns());
        EXPECT_EQ(Form->ADButton->Caption(), "Start");
    }
}

// A popup hidden by other means than closing (nothing in the component set does so today)
// is watched all the same: the run ends with its page.
TEST_F(DemoDeadChannels, APassForAPopupNoLongerShownEndsTheRunQuietly) {
    TMessageBoxRecorder Boxes;
    TPopupForm* Popup = StartRun(*this, Form);
    ASSERT_TRUE(Popup);
    Popup->Hide();
    Tick();
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
}

// The channels that the simulated card leaves without a reading, as the test's
// environment names them (a list such as "0,3,5").
std::vector<int> DeadChannelsOfTheRun() {
    std::vector<int> Dead;
    const char* Env = std::getenv("KESTREL_SIM_DEAD_CHANNELS");
    std::istringstream List(Env ? Env : "");
    for (std::string Item; std::getline(List, Item, ',');) Dead.push_back(std::stoi(Item));
    return Dead;
}

// Run with some dead channels: which ones is the environment's choice, so that a run with
// channel 0 working shows the count is taken afresh every pass.
TEST_F(DemoSomeDeadChannels, TheErrorLabelCountsTheChannelsWithoutAReading) {
    const std::vector<int> Dead = DeadChannelsOfTheRun();
    ASSERT_FALSE(Dead.empty());
    const String Expected = std::to_string(Dead.size()) + " of 8 channels gave no reading";
    TMessageBoxRecorder Boxes;
    StartRun(*this, Form);
    for (int Pass = 1; Pass <= 3; ++Pass) {
        SCOPED_TRACE(testing::Message() << "pass " << Pass);
        Tick();
        EXPECT_TRUE(Boxes.Boxes.empty()) << "the other channels read";
        for (int I = 0; I < 8; ++I) {
            const bool IsDead = std::find(Dead.begin(), Dead.end(), I) != Dead.end();
            EXPECT_EQ(Form->ReadoutList->Items(I).find("no reading") != String::npos, IsDead) << I;
        }
        EXPECT_TRUE(Form->ErrorLabel->Showing());
        EXPECT_EQ(Form->ErrorLabel->Caption(), Expected);
    }
    // Its red reads on the panel's face: 4.5:1 or more.
    const auto Luminance = [](TColor C) {
        const auto Linear = [](int V) {
            const double X = V / 255.0;
            return X <= 0.03928 ? X / 12.92 : std::pow((X + 0.055) / 1.055, 2.4);
        };
        C = ColorToRGB(C);
        return 0.2126 * Linear(GetRValue(C)) + 0.7152 * Linear(GetGValue(C)) + 0.0722 * Linear(GetBValue(C));
    };
    const double Text = Luminance(Form->ErrorLabel->Font().Color),
                 Face = Luminance(Form->ErrorLabel->Parent()->Color());
    EXPECT_GE((std::max(Text, Face) + 0.05) / (std::min(Text, Face) + 0.05), 4.5);
    // The whole text lies inside the panel it stands on.
    const TControl* Label = Form->ErrorLabel;
    EXPECT_LE(Label->Left() + Label->Width(), Label->Parent()->ClientWidth());
    EXPECT_LE(Label->Top() + Label->Height(), Label->Parent()->ClientHeight());
    MouseClick(WidgetOf(Form->ADButton), 10, 10);
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
}

// Without a card (none simulated, or no driver at all) Start says so once, says which of
// the two is missing, and starts nothing.
TEST_F(DemoNoCard, StartSaysThereIsNoCardAndStartsNoRun) {
    OpenPopup("CalibrationHighlight");
    TMessageBoxRecorder Boxes;
    Boxes.Answers = {IDOK};
    MouseClick(WidgetOf(Form->ADButton), 10, 10);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "No card found");
    const String& Text = Boxes.Boxes[0].Text;
    EXPECT_EQ(Text.rfind("No Kestrel-16A card was found: ", 0), 0u) << Text;
    // The scenario without a driver is the one that points the loader nowhere.
    if (const char* Folder = std::getenv("LD_LIBRARY_PATH")) {
        EXPECT_NE(Text.find(String(", loaded from ") + Folder + "/HWLINK.dll, reports none."), String::npos) << Text;
    } else {
        EXPECT_NE(Text.find("the driver library HWLINK.dll is not installed. The loader looked for it in "),
                  String::npos)
            << Text;
        EXPECT_NE(Text.find("/usr/lib"), String::npos) << "the folders it looked in: " << Text;
    }
    EXPECT_EQ(Form->ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns()) << "no pass is coming, so no failure box follows";
}

}  // namespace

namespace {

// Tab walks the calibration page as it stands: down the left column (the choice of card, the
// list, Start), then the chart beside it, the text below, and the popup's buttons from left
// to right; and the list that Tab reaches shows where it stands without choosing a channel.
TEST_F(Demo, TabWalksTheCalibrationPageAsItStands) {
    TPopupForm* Popup = OpenPopup("CalibrationHighlight");
    ASSERT_NE(Popup, nullptr);
    ASSERT_NE(Form->CardChoice, nullptr);
    const std::vector<std::pair<const char*, TWinControl*>> Order = {
        {"the choice of card", Form->CardChoice},
        {"the list", Form->ReadoutList},
        {"Start", Form->ADButton},
        {"the chart", Form->ReadingsChart},
        {"the text", Popup->StatusMemo},
        {"Previous", Popup->PreviousButton},
        {"Next", Popup->NextButton},
        {"Done", Popup->DoneButton},
        {"the choice of card, again", Form->CardChoice},
    };
    Form->CardChoice->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Form->CardChoice->Focused(); }));
    for (size_t I = 1; I < Order.size(); ++I) {
        KeyClick(WidgetOf(Order[I - 1].second), Qt::Key_Tab);
        const auto Focused = [&] {
            for (const auto& [Name, Control] : Order)
                if (Control->Focused()) return String(Name);
            return String("none of them");
        };
        EXPECT_TRUE(WaitUntil([&] { return Order[I].second->Focused(); }))
            << "Tab from " << Order[I - 1].first << " goes to " << Focused() << ", not " << Order[I].first;
        if (Order[I].second == Form->ReadoutList)
            EXPECT_EQ(Form->ReadingsChart->ChosenChannel(), -1) << "reaching the list chose a channel";
    }
}

}  // namespace
