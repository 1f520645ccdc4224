// Calibration runs of the setup supporter: the register, the Start / Stop buttons, the
// pass its timer runs, and the boxes. Ticks are driven through the supporter's message
// window, as the timer delivers them; nothing waits on the clock.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

#include "setupctrls/SetupSupporter.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/MessageWindow.h"

namespace {

constexpr const char* FailureText =
    "Total A/D failure. The card may not be installed, or it may be installed at a different base address.";
constexpr unsigned FailureFlags = MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND;

class Calibration : public ::testing::Test {
protected:
    TForm Form{nullptr};
    TSetupSupporter* Sup = new TSetupSupporter(&Form);
    TListBox* Readout = new TListBox(&Form);
    TButton* ADButton = new TButton(&Form);
    TLabel* ErrorLabel = new TLabel(&Form);
    std::vector<int> Channels;  // channels asked for, in order
    std::vector<String> Events;
    bool ChannelWorks = true;

    void SetUp() override {
        for (TControl* C : std::initializer_list<TControl*>{Readout, ADButton, ErrorLabel}) C->SetParent(&Form);
        ADButton->SetCaption("A/D");
        Sup->OnGetCalibString = [this](TObject* Sender, uint8_t Channel, bool& ItsAllBad) {
            EXPECT_EQ(Sender, Sup);
            Channels.push_back(Channel);
            Events.push_back("channel " + std::to_string(Channel));
            if (ChannelWorks) ItsAllBad = false;
            return "reading " + std::to_string(Channel);
        };
        Sup->OnStartButtonClick = [this](TObject* S) { Sup->StartCalib(S); };
        Sup->OnStopButtonClick = [this](TObject* S) { Sup->StopCalib(S); };
    }

    bool TimerRuns() const { return Sup->WindowHandle()->TimerActive(1); }
    // The system delivers a tick only while the timer runs.
    void Tick() {
        if (TimerRuns()) Sup->WindowHandle()->Perform(WM_TIMER, 1, 0);
    }
    void Register(uint8_t ID = 1) { Sup->Log(ID, Readout, ADButton, ErrorLabel); }
};

TEST_F(Calibration, APassWritesEveryChannelIntoTheList) {
    Register();
    EXPECT_EQ(Readout->Count(), 8) << "Log gives the list one empty line per channel";
    EXPECT_EQ(Readout->Items(0), "");
    EXPECT_EQ(Readout->TabWidth(), 50);
    EXPECT_EQ(ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns()) << "no timer runs while stopped";

    Sup->StartCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "Stop");
    EXPECT_TRUE(TimerRuns()) << "one timer runs while calibrating";
    Tick();
    ASSERT_EQ(Readout->Count(), 8);
    for (int I = 0; I < 8; ++I)
        EXPECT_EQ(Readout->Items(I), "Channel " + std::to_string(I) + "\treading " + std::to_string(I));
    EXPECT_EQ(Channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(TimerRuns()) << "a pass with a working channel keeps the run going";

    Sup->StopCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns());
}

TEST_F(Calibration, TheButtonStartsAndStopsTheRunWhenClicked) {
    Register();
    Form.Show();
    auto* Native = static_cast<QPushButton*>(WidgetOf(ADButton));
    QTest::mouseClick(Native, Qt::LeftButton);
    EXPECT_EQ(ADButton->Caption(), "Stop");
    EXPECT_TRUE(TimerRuns());
    QTest::mouseClick(Native, Qt::LeftButton);
    EXPECT_EQ(ADButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns());
}

TEST_F(Calibration, OneWorkingChannelIsEnoughToAvoidTheFailureBox) {
    ChannelWorks = false;
    Sup->OnGetCalibString = [](TObject*, uint8_t Channel, bool& ItsAllBad) {
        if (Channel == 5) ItsAllBad = false;
        return String("x");
    };
    Register();
    Sup->StartCalib(nullptr);
    Tick();  // an unexpected box would fail the test
    EXPECT_TRUE(TimerRuns());
}

TEST_F(Calibration, NoWorkingChannelAsksRetryOrCancel) {
    ChannelWorks = false;
    Register();
    Sup->StartCalib(nullptr);
    TMessageBoxRecorder Boxes;
    bool TimerDuringBox = true;
    Application->MessageBoxAnswerer = [&](const String& Text, const String& Caption, unsigned Flags) {
        Boxes.Boxes.push_back({Text, Caption, Flags});
        TimerDuringBox = TimerRuns();
        Tick();  // none comes while the box is open
        return Boxes.Boxes.size() == 1 ? IDRETRY : IDCANCEL;
    };
    Tick();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, FailureText);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "Total A/D failure");
    EXPECT_EQ(Boxes.Boxes[0].Flags, FailureFlags);
    EXPECT_FALSE(TimerDuringBox) << "no timer runs while a box is open";
    EXPECT_EQ(Channels.size(), 8u) << "one pass only, none behind the box";
    EXPECT_TRUE(TimerRuns()) << "Retry resumes the run";
    EXPECT_EQ(ADButton->Caption(), "Stop");

    Tick();  // the one more pass that Retry gives; this time Cancel
    EXPECT_EQ(Channels.size(), 16u);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_FALSE(TimerRuns()) << "Cancel stops the run";
    EXPECT_EQ(ADButton->Caption(), "Start");
}

TEST_F(Calibration, NoChannelsEndsInTheFailureBox) {
    Sup->SetChannels(0);
    Register();
    EXPECT_EQ(Readout->Count(), 0);
    Sup->StartCalib(nullptr);
    TMessageBoxRecorder Boxes;
    Boxes.Answers = {IDCANCEL};
    Tick();
    EXPECT_TRUE(Channels.empty());
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, FailureText);
}

TEST_F(Calibration, WithoutChangeButtonsTheButtonsAreLeftAlone) {
    Sup->SetChangeButtons(false);
    bool Own = false;
    ADButton->OnClick = [&](TObject*) { Own = true; };
    Register();
    Sup->StartCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "A/D");
    Sup->StopCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "A/D");
    ADButton->Click();
    EXPECT_TRUE(Own) << "the application's own click handler stays";
}

TEST_F(Calibration, LoggingAnIdAgainKeepsOneEntryAndResetsItEvenDuringARun) {
    Register(7);
    Sup->StartCalib(nullptr);
    Tick();
    ASSERT_EQ(Readout->Items(3), "Channel 3\treading 3");
    TListBox* OtherList = new TListBox(&Form);
    TButton* OtherButton = new TButton(&Form);
    TLabel* OtherLabel = new TLabel(&Form);
    Sup->Log(7, OtherList, OtherButton, OtherLabel);
    EXPECT_EQ(Sup->Calib.size(), 1u);
    EXPECT_EQ(Readout->Items(3), "") << "the first registration's list is cleared";
    EXPECT_EQ(ADButton->Caption(), "Start") << "and its button set to Start";
    EXPECT_EQ(OtherList->Count(), 0) << "the second call's references are not stored";
    EXPECT_TRUE(TimerRuns()) << "the run goes on";
}

TEST_F(Calibration, EveryUseReadsTheApplicationsVariableAgain) {
    Register();
    TListBox* Replacement = new TListBox(&Form);
    TStringList Lines;
    for (int I = 0; I < 8; ++I) Lines.Add("");
    Replacement->SetItems(Lines);
    TListBox* First = Readout;
    Readout = Replacement;
    Sup->WriteChannel(2, "7.5");
    EXPECT_EQ(Replacement->Items(2), "Channel 2\t7.5");
    EXPECT_EQ(First->Items(2), "");
}

TEST_F(Calibration, BeginCalibComesFirstInEveryPassEvenWithoutAReadingHandler) {
    Register();
    Sup->SetOnBeginCalib([this](TObject* Sender) {
        EXPECT_EQ(Sender, Sup);
        Events.push_back("begin");
    });
    Sup->StartCalib(nullptr);
    Tick();
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events.front(), "begin");
    EXPECT_EQ(Events[1], "channel 0");

    Events.clear();
    Sup->OnGetCalibString = nullptr;
    TMessageBoxRecorder Boxes;
    Tick();
    EXPECT_EQ(Events, (std::vector<String>{"begin"}));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "Error: calibration begun, but OnGetCalibString isn't assigned.");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "OnGetCalibString Not Assigned");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(ADButton->Caption(), "Start");
}

TEST_F(Calibration, AnEmptyRegisterStillCallsTheHandlers) {
    Sup->StartCalib(nullptr);
    EXPECT_TRUE(TimerRuns());
    Tick();
    EXPECT_EQ(Channels.size(), 8u);
}

TEST_F(Calibration, ErrorLabelsShowOnRequestAndHideAtTheNextPass) {
    Register();
    ErrorLabel->Hide();
    Sup->ShowError();
    EXPECT_TRUE(ErrorLabel->Visible());
    Sup->StartCalib(nullptr);
    Tick();
    EXPECT_FALSE(ErrorLabel->Visible());
}

// A pass that fails every time must not stack a new error box with every tick: while the
// box of one failed tick is open, ticks run no pass; the run goes on after it closes.
TEST_F(Calibration, APassThatFailsReportsOnceWhileItsBoxIsOpen) {
    int Calls = 0;
    Sup->OnGetCalibString = [&](TObject*, uint8_t, bool&) -> String {
        ++Calls;
        throw Exception("the card went away");
    };
    Register();
    Sup->StartCalib(nullptr);
    TMessageBoxRecorder Boxes;
    Application->MessageBoxAnswerer = [&](const String& Text, const String& Caption, unsigned Flags) {
        Boxes.Boxes.push_back({Text, Caption, Flags});
        Tick();
        Tick();
        return IDOK;
    };
    Tick();
    EXPECT_EQ(Calls, 1) << "ticks behind the open error box run no pass";
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "the card went away");
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF, MB_OK);
    EXPECT_TRUE(TimerRuns()) << "the timer keeps its state after a failed tick";
    Tick();
    EXPECT_EQ(Calls, 2) << "passes go on once the box is closed";
}

// A handler may free the supporter whose tick runs it and then throw: the error is reported
// once, and the tick touches nothing of the supporter on its way out.
TEST_F(Calibration, AHandlerThatFreesTheSupporterAndThrowsIsReportedOnce) {
    Sup->OnGetCalibString = [this](TObject*, uint8_t, bool&) -> String {
        delete std::exchange(Sup, nullptr);
        throw Exception("the card went away with its page");
    };
    Register();
    Sup->StartCalib(nullptr);
    TMessageWindow* Window = Sup->WindowHandle();
    TMessageBoxRecorder Boxes;
    Window->Perform(WM_TIMER, 1, 0);
    EXPECT_EQ(Sup, nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "the card went away with its page");
}

TEST_F(Calibration, AListShorterThanTheChannelsIsReportedAsAnError) {
    Register();
    Readout->SetItems(TStringList());
    Sup->StartCalib(nullptr);
    TMessageBoxRecorder Boxes;
    Tick();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_NE(Boxes.Boxes[0].Text.find("out of bounds (0)"), String::npos) << Boxes.Boxes[0].Text;
    EXPECT_TRUE(TimerRuns());
}

// The application's variables must hold live controls whenever the supporter uses them. An
// empty one is reported by the standard error box at that tick, and the program goes on.
enum class TMissing { List, Button, Label };

struct TMissingControl {
    const char* Name;
    TMissing Which;
    const char* Text;
    bool RunGoesOn;
};

class MissingControl : public Calibration, public ::testing::WithParamInterface<TMissingControl> {};

TEST_P(MissingControl, IsReportedAtThatTick) {
    const TMissingControl& C = GetParam();
    ChannelWorks = C.Which != TMissing::Button;  // the button is used when the run stops
    Register();
    Sup->StartCalib(nullptr);
    switch (C.Which) {
        case TMissing::List: Readout = nullptr; break;
        case TMissing::Button: ADButton = nullptr; break;
        case TMissing::Label: ErrorLabel = nullptr; break;
    }
    TMessageBoxRecorder Boxes;
    Boxes.Answers = {IDCANCEL, IDOK};
    Tick();
    ASSERT_FALSE(Boxes.Boxes.empty());
    EXPECT_EQ(Boxes.Boxes.back().Text, C.Text);
    EXPECT_EQ(Boxes.Boxes.back().Flags, unsigned(MB_OK | MB_ICONERROR)) << "the standard error box";
    EXPECT_EQ(TimerRuns(), C.RunGoesOn);
}

INSTANTIATE_TEST_SUITE_P(
    Calibration, MissingControl,
    ::testing::Values(TMissingControl{"List", TMissing::List, "The list box of calibration readout 1 is missing", true},
                      TMissingControl{"Label", TMissing::Label, "The error label of calibration readout 1 is missing",
                                      true},
                      TMissingControl{"ButtonWhenTheRunStops", TMissing::Button,
                                      "The A/D button of calibration readout 1 is missing", false}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(Calibration, LogRefusesAnEmptyVariable) {
    TListBox* NoList = nullptr;
    EXPECT_THROW(Sup->Log(2, NoList, ADButton, ErrorLabel), EInvalidOperation);
    TButton* NoButton = nullptr;
    EXPECT_THROW(Sup->Log(3, Readout, NoButton, ErrorLabel), EInvalidOperation);
    TLabel* NoLabel = nullptr;
    EXPECT_THROW(Sup->Log(4, Readout, ADButton, NoLabel), EInvalidOperation);
    EXPECT_TRUE(Sup->Calib.empty()) << "a refused set is not registered";
}

// The variables of a refused set lived in a function that has returned: the register must
// keep nothing that points at them.
void LogFromAPageThatIsGone(TSetupSupporter* Sup, TButton* Button, TLabel* Label) {
    TListBox* NotYetMade = nullptr;
    EXPECT_THROW(Sup->Log(2, NotYetMade, Button, Label), EInvalidOperation);
}

TEST_F(Calibration, ARefusedSetLeavesNothingForTheNextPass) {
    Register();
    LogFromAPageThatIsGone(Sup, ADButton, ErrorLabel);
    TMessageBoxRecorder Boxes;
    Sup->StartCalib(nullptr);
    Tick();
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(Readout->Items(7), "Channel 7\treading 7") << "the registered set is written as before";
}

// A registered control that dies while its variable still names it takes its set out of
// service: nothing of the set is used again (its variables may have died with it). The use
// that finds it says so once, through the standard error box; the other sets go on.
enum class TFreed { List, Button, Label };

struct TFreedControl {
    const char* Name;
    TFreed Which;
    const char* What;
};

class FreedControl : public Calibration, public ::testing::WithParamInterface<TFreedControl> {};

TEST_P(FreedControl, StillNamedTakesItsSetOutOfServiceReportedOnce) {
    TListBox* OtherList = new TListBox(&Form);
    TButton* OtherButton = new TButton(&Form);
    TLabel* OtherLabel = new TLabel(&Form);
    for (TControl* C : std::initializer_list<TControl*>{OtherList, OtherButton, OtherLabel}) C->SetParent(&Form);
    Register(1);
    Sup->Log(2, OtherList, OtherButton, OtherLabel);
    Sup->StartCalib(nullptr);
    Tick();
    // The application frees a control and forgets to empty its variable.
    switch (GetParam().Which) {
        case TFreed::List: delete Readout; break;
        case TFreed::Button: delete ADButton; break;
        case TFreed::Label: delete ErrorLabel; break;
    }
    TMessageBoxRecorder Boxes;
    for (int I = 0; I < 3; ++I) Tick();
    // Stop as a click handler runs it: an error goes to the application's error box.
    const auto Stop = [&] {
        try {
            Sup->StopCalib(nullptr);
        } catch (const std::exception& E) {
            Application->HandleException(E);
        }
    };
    Stop();
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "reported once, not at every pass";
    EXPECT_EQ(Boxes.Boxes[0].Text, "The " + String(GetParam().What) +
                                       " of calibration readout 1 was freed while its variable still named it; the "
                                       "readout is out of service until it is logged again");
    EXPECT_EQ(Boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONERROR)) << "the standard error box";
    EXPECT_EQ(OtherList->Items(3), "Channel 3\treading 3") << "the other set is written";
    EXPECT_EQ(OtherButton->Caption(), "Start");
    EXPECT_FALSE(TimerRuns());
    Sup->ShowError();
    Stop();
    EXPECT_TRUE(OtherLabel->Visible());
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Calibration, FreedControl,
                         ::testing::Values(TFreedControl{"List", TFreed::List, "list box"},
                                           TFreedControl{"Button", TFreed::Button, "A/D button"},
                                           TFreedControl{"Label", TFreed::Label, "error label"}),
                         [](const auto& Info) { return String(Info.param.Name); });

// The application puts a new control into its variable, then frees the old one: the set
// stays in service, and from then on uses the new control.
TEST_F(Calibration, AControlReplacedBeforeItDiesLeavesTheSetInService) {
    Register();
    Tick();
    TMessageBoxRecorder Boxes;

    TButton* OldButton = ADButton;
    ADButton = new TButton(&Form);
    ADButton->SetParent(&Form);
    delete OldButton;
    Sup->StartCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "Stop") << "Start captions the new button";
    EXPECT_TRUE(TimerRuns());

    TListBox* OldList = Readout;
    Readout = new TListBox(&Form);
    Readout->SetParent(&Form);
    Readout->SetItems(OldList->ItemsList());
    delete OldList;
    Tick();
    EXPECT_EQ(Readout->Items(5), "Channel 5\treading 5") << "a pass writes the new list";

    TLabel* OldLabel = ErrorLabel;
    ErrorLabel = new TLabel(&Form);
    ErrorLabel->SetParent(&Form);
    ErrorLabel->Hide();
    delete OldLabel;
    Sup->ShowError();
    EXPECT_TRUE(ErrorLabel->Visible()) << "ShowError shows the new label";
    Tick();
    EXPECT_FALSE(ErrorLabel->Visible()) << "and the next pass hides it";

    Sup->StopCalib(nullptr);
    EXPECT_EQ(ADButton->Caption(), "Start");
    EXPECT_TRUE(Boxes.Boxes.empty()) << "nothing went wrong";
}

// The shipped build's allocator gives a freed control's storage to the next control that
// asks, so a page that frees its controls and makes new ones often gets the same addresses
// back. Building each new control in its predecessor's storage makes that happen on every
// build: the variables then name the new controls, which the register must use.
template <class T>
T* RebuiltInPlace(T* Control, TForm& Form) {
    std::destroy_at(Control);
    T* Rebuilt = ::new (static_cast<void*>(Control)) T(&Form);
    Rebuilt->SetParent(&Form);
    return Rebuilt;
}

class NewControlAtAFreedAddress : public Calibration, public ::testing::WithParamInterface<bool> {};

TEST_P(NewControlAtAFreedAddress, IsTheControlTheVariableNames) {
    const bool ChangeButtons = GetParam();
    Sup->SetChangeButtons(ChangeButtons);
    Register();
    Sup->StartCalib(nullptr);
    Tick();
    Sup->ShowError();
    Sup->StopCalib(nullptr);
    TMessageBoxRecorder Boxes;
    // As a click runs them: an error goes to the application's error box.
    const auto Run = [](const std::function<void()>& Step) {
        try {
            Step();
        } catch (const std::exception& E) {
            Application->HandleException(E);
        }
    };

    Readout = RebuiltInPlace(Readout, Form);
    TStringList Lines;
    for (int I = 0; I < 8; ++I) Lines.Add("");
    Readout->SetItems(Lines);
    ADButton = RebuiltInPlace(ADButton, Form);
    ADButton->SetCaption("A/D");
    ErrorLabel = RebuiltInPlace(ErrorLabel, Form);
    ErrorLabel->Hide();

    Run([&] { Sup->StartCalib(nullptr); });
    EXPECT_EQ(ADButton->Caption(), ChangeButtons ? "Stop" : "A/D");
    EXPECT_TRUE(TimerRuns());
    Tick();
    EXPECT_EQ(Readout->Items(5), "Channel 5\treading 5") << "a pass writes the new list";
    Run([&] { Sup->ShowError(); });
    EXPECT_TRUE(ErrorLabel->Visible()) << "ShowError shows the new label";
    Tick();
    EXPECT_FALSE(ErrorLabel->Visible()) << "and the next pass hides it";
    Run([&] { Sup->StopCalib(nullptr); });
    EXPECT_EQ(ADButton->Caption(), ChangeButtons ? "Start" : "A/D");
    EXPECT_FALSE(TimerRuns());
    for (const auto& Box : Boxes.Boxes) ADD_FAILURE() << "a box: " << Box.Text;
}

INSTANTIATE_TEST_SUITE_P(Calibration, NewControlAtAFreedAddress, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "ChangeButtons" : "ButtonsLeftAlone"; });

TEST_F(Calibration, WithoutChangeButtonsAnEmptyButtonVariableIsNoError) {
    Sup->SetChangeButtons(false);
    TButton* NoButton = nullptr;
    EXPECT_NO_THROW(Sup->Log(1, Readout, NoButton, ErrorLabel));
    ASSERT_EQ(Sup->Calib.size(), 1u);
    EXPECT_EQ(Readout->Count(), 8);
    TMessageBoxRecorder Boxes;
    Sup->StartCalib(nullptr);
    Tick();
    Sup->StopCalib(nullptr);
    EXPECT_EQ(Readout->Items(0), "Channel 0\treading 0");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// While any error box of the program is open, not only the supporter's own, ticks run no
// pass: a pass that fails every time would queue a new error every 100 ms behind it.
TEST_F(Calibration, NoPassRunsWhileAnotherErrorsBoxIsOpen) {
    int Begins = 0;
    Sup->SetOnBeginCalib([&](TObject*) { ++Begins; });
    Register();
    Sup->StartCalib(nullptr);
    TMessageBoxRecorder Boxes;
    int TicksBehindTheBox = 0;
    Application->MessageBoxAnswerer = [&](const String& Text, const String& Caption, unsigned Flags) {
        Boxes.Boxes.push_back({Text, Caption, Flags});
        for (; TicksBehindTheBox < 3 && TimerRuns(); ++TicksBehindTheBox) Tick();
        return IDOK;
    };
    Application->HandleException(Exception("the printer is out of paper"));
    EXPECT_EQ(TicksBehindTheBox, 3) << "the timer runs on behind the box";
    EXPECT_EQ(Begins, 0) << "no pass behind another error's box";
    EXPECT_TRUE(Channels.empty());
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "nothing queued behind it";
    EXPECT_EQ(Boxes.Boxes[0].Text, "the printer is out of paper");
    Tick();
    EXPECT_EQ(Begins, 1) << "passes go on once the box is closed";
    EXPECT_EQ(Channels.size(), 8u);
}

TEST_F(Calibration, LogBringsASetOutOfServiceBackWithNewControls) {
    Register(1);
    delete Readout;
    Readout = new TListBox(&Form);
    Readout->SetParent(&Form);
    Register(1);
    EXPECT_EQ(Sup->Calib.size(), 1u) << "the same set, back in service";
    Sup->StartCalib(nullptr);
    Tick();
    EXPECT_EQ(Readout->Items(0), "Channel 0\treading 0");
}

}  // namespace
