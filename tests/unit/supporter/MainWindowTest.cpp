// The utility's own main window hands its first idle moment to SetSup, and its Help menu
// shows the supporter's dialogs.

#include <gtest/gtest.h>

#include "app/template.h"
#include "setupctrls/HelpForm.h"
#include "setupctrls/TechForm.h"
#include "tests/unit/supporter/SupporterFixtures.h"
#include "toolkit/Application.h"
#include "toolkit/Menus.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// Gives each test a main window of its own, held in the global MainForm as in the running utility.
// SetUp only creates it; a test that needs the finished setup calls RunUntilHelpShows.
struct MainWindowTest : ::testing::Test {
    void SetUp() override {
        Application->CreateForm(MainForm);
        // Makes sure that Application took the new window as its main one and doesn't still hold
        // that of an earlier test.
        ASSERT_EQ(Application->MainForm(), MainForm);
    }
    void TearDown() override {
        // Must come before the delete: creating the window installs an idle handler that leads to
        // SetSup, which the window owns. An idle round after the delete would otherwise reach
        // freed objects.
        Application->OnIdle = nullptr;
        delete MainForm;
        MainForm = nullptr;
    }
    TSetupSupporter* Sup() const { return MainForm->SetSup; }
    void RunUntilHelpShows() {
        MainForm->Show();
        // HelpForm stays null until the idle-time setup has built it, hence the two-part
        // condition. A failed ASSERT here returns only from this helper, so the calling test
        // carries on.
        ASSERT_TRUE(WaitThroughIdle([&] { return Sup()->HelpForm && Sup()->HelpForm->Visible(); }));
    }
};

TEST_F(MainWindowTest, SetSupHasTheStoredValues) {
    EXPECT_EQ(Sup()->CompanyName(), "ORDAN");
    EXPECT_EQ(Sup()->CardNameA(), "Kestrel-16A");
    EXPECT_EQ(Sup()->CardNameB(), "Kestrel-16A");
    EXPECT_FALSE(Sup()->UseCardNameB());
    EXPECT_EQ(Sup()->CallHow(), UtilityCallHow);
    EXPECT_TRUE(Sup()->ChangeButtons());
    EXPECT_TRUE(Sup()->bSeries());
    EXPECT_FALSE(Sup()->MultiPort());
    EXPECT_EQ(Sup()->Channels(), 8);
    // An empty handler converts to false. This is the reason the later tests expect no PCIForm, no
    // extra File entry and no card list sentence in the help text.
    EXPECT_FALSE(Sup()->OnGetCardString) << "the utility lists no cards";
    EXPECT_EQ(Sup()->Owner(), MainForm);
}

TEST_F(MainWindowTest, TheHelpMenuDoesNothingBeforeSetup) {
    // Counting the forms shows that the clicks build no dialog at all, which the null HelpForm
    // alone wouldn't prove for the technical support one.
    const int Forms = Screen->FormCount();
    MainForm->Howtousethisprogram1->Click();
    MainForm->TechnicalSupport1->Click();
    EXPECT_EQ(Sup()->HelpForm, nullptr);
    EXPECT_EQ(Screen->FormCount(), Forms);
}

TEST_F(MainWindowTest, TheFirstIdleMomentBringsTheHeaderAndTheHelpDialog) {
    // Checked before any idle round has run, since the handler is already needed for the first
    // one.
    ASSERT_TRUE(Application->OnIdle) << "the creation handler hands the idle event over";
    RunUntilHelpShows();
    EXPECT_EQ(Sup()->HeaderLabel->Caption(), "Kestrel-16A Series Settings Program");
    EXPECT_EQ(Sup()->HeaderLabel->Parent(), MainForm);
    EXPECT_EQ(Sup()->PCIForm, nullptr);
    EXPECT_EQ(MainForm->File1->Count(), 1) << "no card-list entry";
    EXPECT_EQ(MainForm->File1->Items(0), MainForm->Exit2);
    EXPECT_TRUE(Sup()->HelpForm->HelpRich->PlainText().starts_with("ORDAN Kestrel-16A Series Settings Program\n"));
    EXPECT_EQ(Sup()->HelpForm->HelpRich->PlainText().find("To see a list"), String::npos);
    THelpForm* Help = Sup()->HelpForm;
    // Centred on the main window, to the pixel that halving an odd size leaves.
    EXPECT_NEAR(2 * Help->Left() + Help->Width(), 2 * MainForm->Left() + MainForm->Width(), 1);
    EXPECT_NEAR(2 * Help->Top() + Help->Height(), 2 * MainForm->Top() + MainForm->Height(), 1);
}

TEST_F(MainWindowTest, TheHelpMenuShowsBothDialogsAgain) {
    RunUntilHelpShows();
    THelpForm* Help = Sup()->HelpForm;
    Help->StartButton->Click();
    ASSERT_FALSE(Help->Visible());
    // Moves the hidden dialog to a known place, so that centring it again on the next show would
    // change Left and Top.
    Help->SetBounds(40, 50, Help->Width(), Help->Height());

    MainForm->Howtousethisprogram1->Click();
    EXPECT_TRUE(Help->Visible());
    EXPECT_EQ(Sup()->HelpForm, Help) << "the same dialog, not a new one";
    EXPECT_EQ(Help->Left(), 40) << "shown where it was, not centred again";
    EXPECT_EQ(Help->Top(), 50);

    MainForm->TechnicalSupport1->Click();
    TTechForm* Tech = Sup()->TechForm;
    EXPECT_TRUE(Tech->Visible());
    EXPECT_NE(Tech->TechMemo->Text().find("Go to www.ordan.example and chat online, or you can call us between 8 am "
                                          "and 5 pm Pacific Time at (800) 555-0142 for any of your product questions."),
              String::npos);
}

TEST_F(MainWindowTest, ShowingAVisibleDialogLeavesItAlone) {
    RunUntilHelpShows();
    THelpForm* Help = Sup()->HelpForm;
    // Changes the width as well as the position, so that both a new centring and a return to the
    // built size would be noticed.
    Help->SetBounds(40, 50, Help->Width() + 10, Help->Height());
    // Read back after SetBounds, so the comparison uses the bounds the dialog really took.
    const TRect Before = Help->BoundsRect();
    MainForm->Howtousethisprogram1->Click();
    EXPECT_EQ(Help->BoundsRect(), Before);
    EXPECT_TRUE(Help->Visible());
}

}  // namespace

namespace {

// Once set up, the main window may not be made so small that its heading, its menus or its
// photograph lose a part; nor is its smallest size beyond the work area.
TEST_F(MainWindowTest, ItsSmallestSizeHoldsTheHeadingTheMenusAndThePhotograph) {
    // The limits are those in force once setup is done, and the heading measured below has its
    // text only then.
    RunUntilHelpShows();
    TCanvas Measure;
    Measure.Font = Sup()->HeaderLabel->Font();
    const TPoint Frame = MainForm->FrameExtra();
    const TRect Area = Screen->WorkAreaRect();
    const int Heading = Measure.TextWidth(Sup()->HeaderLabel->Caption());
    // The work area caps the demand: a heading of 900 pixels on a work area 800 wide requires a
    // minimum of only 800. Without the cap this check would contradict the upper limits at the
    // end.
    EXPECT_GE(MainForm->MinWidth(), std::min(Area.Width(), Heading + Frame.X));
    EXPECT_GE(MainForm->MinWidth(), std::min(Area.Width(), MainForm->MenuBarWidth()));
    EXPECT_GE(MainForm->MinWidth(), std::min(Area.Width(), MainForm->BoardImage1->Width() + Frame.X));
    // Allows two label heights on top of the photograph, so the minimum must leave room for more
    // than the heading line itself.
    EXPECT_GE(MainForm->MinHeight(),
              std::min(Area.Height(), MainForm->BoardImage1->Height() + 2 * Sup()->HeaderLabel->Height()));
    EXPECT_LE(MainForm->MinWidth(), Area.Width());
    EXPECT_LE(MainForm->MinHeight(), Area.Height());
}

}  // namespace
