// The help dialog: it opens by itself once, its Start button (and Enter and Esc) hides it
// and demonstrates the first highlight, and it grows with the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "setupctrls/HelpForm.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/supporter/SupporterFixtures.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

TEST(HelpDialog, OpensByItselfOnceAndNoTimerRunsAfterwards) {
    TMainWindow W;
    W.StartLikeTheUtility();
    ASSERT_TRUE(WaitThroughIdle([&] { return W.Sup->HelpForm != nullptr; }));
    EXPECT_FALSE(W.Sup->HelpForm->Visible()) << "built hidden; the timer shows it";
    EXPECT_TRUE(W.Sup->WindowHandle()->TimerActive(1));

    ASSERT_TRUE(WaitThroughIdle([&] { return W.Sup->HelpForm->Visible(); })) << "shown by the timer";
    EXPECT_TRUE(W.Sup->HelpForm->Showing());
    EXPECT_FALSE(W.Sup->WindowHandle()->TimerActive(1)) << "the first tick stops the timer";

    W.Sup->HelpForm->StartButton->Click();
    ASSERT_FALSE(W.Sup->HelpForm->Visible());
    // Without a timer no tick comes that could show it again.
    EXPECT_FALSE(W.Sup->WindowHandle()->TimerActive(1));
    ProcessEvents();
    EXPECT_FALSE(W.Sup->HelpForm->Visible());
}

// A main window holding, in this order, a panel, a board image of a derived class, and a
// second one; the dialog is on screen, as the first tick leaves it.
struct StartTest : ::testing::Test {
    TMainWindow W;
    TPanel* Panel = new TPanel(W.Form);
    TCountingBoardImage* Inner = new TCountingBoardImage(W.Form);
    TCountingBoardImage* First = new TCountingBoardImage(W.Form);
    TCountingBoardImage* Second = new TCountingBoardImage(W.Form);
    THelpForm* Help = nullptr;

    void SetUp() override {
        Panel->SetParent(W.Form);
        Inner->SetParent(Panel);
        First->SetParent(W.Form);
        Second->SetParent(W.Form);
        W.Sup->Setup();
        Help = W.Sup->HelpForm;
        W.Sup->WindowHandle()->Perform(WM_TIMER, 1, 0);
        ASSERT_TRUE(WaitUntil([&] { return Help->Showing(); }));
    }

    void ExpectStarted(const char* How) {
        EXPECT_FALSE(Help->Visible()) << How << " hides the dialog";
        EXPECT_EQ(First->ShowFirstPopups, 1)
            << How << " demonstrates the first board image among the main window's children";
        EXPECT_EQ(Second->ShowFirstPopups, 0) << "only the first one";
        EXPECT_EQ(Inner->ShowFirstPopups, 0) << "a board image inside another control is not a child of the window";
    }
};

TEST_F(StartTest, StartHasTheFocusFirst) {
    ASSERT_TRUE(WaitUntil([&] { return Help->Active(); }));
    EXPECT_EQ(Help->ActiveControl(), Help->StartButton) << "Start is first in tab order";
}

TEST_F(StartTest, ClickingStart) {
    MouseClick(WidgetOf(Help->StartButton), 136, 12);
    ExpectStarted("Start");
}

TEST_F(StartTest, EscActsLikeStart) {
    KeyClick(Help, TKey::Escape);
    ExpectStarted("Esc");
}

TEST_F(StartTest, EnterActsLikeStart) {
    KeyClick(Help, TKey::Enter);
    ExpectStarted("Enter");
}

TEST(HelpDialog, StartWithoutABoardImageOnlyHides) {
    TMainWindow W;
    W.Sup->Setup();
    W.Sup->WindowHandle()->Perform(WM_TIMER, 1, 0);
    W.Sup->HelpForm->StartButton->Click();
    EXPECT_FALSE(W.Sup->HelpForm->Visible());
}

// The first tick shows the help dialog, and the dialog's show handler may do anything: throw,
// or free the supporter whose tick runs it (and then throw). The error is reported once by
// the standard error box, the tick ends without touching what died, and no tick comes again.
struct TShowHandlerCase {
    const char* Name;
    bool Frees;
    bool Throws;
};

class FirstTickShowHandler : public ::testing::TestWithParam<TShowHandlerCase> {};

TEST_P(FirstTickShowHandler, EndsTheTickCleanly) {
    const TShowHandlerCase& C = GetParam();
    TMainWindow W;
    TMessageBoxRecorder Boxes;
    W.StartLikeTheUtility();
    ASSERT_TRUE(WaitThroughIdle([&] { return W.Sup->HelpForm != nullptr; }));
    THelpForm* Help = W.Sup->HelpForm;
    int Shows = 0;
    Help->OnShow = [&](TObject*) {
        ++Shows;
        if (C.Frees) delete W.Sup;
        if (C.Throws) throw Exception("the help text went missing");
    };
    // Through the real timer, whose window dies with the supporter inside its own tick.
    ASSERT_TRUE(WaitThroughIdle([&] { return Shows > 0; }));
    if (C.Frees) EXPECT_EQ(W.Form->FindComponent("SetSup"), nullptr);
    else EXPECT_FALSE(W.Sup->WindowHandle()->TimerActive(1)) << "the first tick stops the timer";
    // What comes after the tick: events handled, the dialog closed and opened by hand.
    ProcessEvents();
    Help->Hide();
    ProcessEvents();
    EXPECT_EQ(Shows, 1) << "no tick shows the dialog again";
    if (C.Throws) {
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << "reported once";
        EXPECT_EQ(Boxes.Boxes[0].Text, "the help text went missing");
    } else {
        EXPECT_TRUE(Boxes.Boxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(HelpDialog, FirstTickShowHandler,
                         ::testing::Values(TShowHandlerCase{"Throws", false, true},
                                           TShowHandlerCase{"FreesTheSupporter", true, false},
                                           TShowHandlerCase{"FreesTheSupporterAndThrows", true, true}),
                         [](const auto& Info) { return String(Info.param.Name); });

struct TScreenCase {
    const char* Name;
    int Width, Height;
    double Factor;
    int ClientWidth;
};

void PrintTo(const TScreenCase& C, std::ostream* Os) { *Os << C.Width << " x " << C.Height; }

class HelpScale : public ::testing::TestWithParam<TScreenCase> {};

TEST_P(HelpScale, GrowsWithTheScreen) {
    const TScreenCase& C = GetParam();
    EXPECT_EQ(HelpScaleFactor(C.Width, C.Height), C.Factor);

    std::unique_ptr<THelpForm> Unscaled(CreateHelpForm(nullptr, "{\\rtf1 x}", 800, 600));
    std::unique_ptr<THelpForm> H(CreateHelpForm(nullptr, "{\\rtf1 x}", C.Width, C.Height));
    EXPECT_EQ(H->ClientWidth(), C.ClientWidth);
    EXPECT_EQ(H->ClientHeight(), int(std::nearbyint(Unscaled->ClientHeight() * C.Factor)))
        << "the height grows by the same factor, halves to even";
    EXPECT_EQ(H->HelpRich->Width(), C.ClientWidth) << "the view grows with the dialog";
    EXPECT_EQ(H->HelpRich->Height(), H->ClientHeight() - (Unscaled->ClientHeight() - 72));
    EXPECT_EQ(H->StartButton->Left(), (C.ClientWidth - 272) / 2) << "Start stays centred";
    EXPECT_EQ(H->StartButton->Top(), H->ClientHeight() - 24 - 8) << "and keeps its distance from the bottom";
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpScale,
                         ::testing::Values(TScreenCase{"Small640x480", 640, 480, 1.0, 200},
                                           TScreenCase{"Svga800x600", 800, 600, 1.0, 200},
                                           TScreenCase{"Sxga1280x1024", 1280, 1024, 1.6, 320},
                                           TScreenCase{"FullHd1920x1080", 1920, 1080, 2.4, 480},
                                           TScreenCase{"HalfRoundsDown850x1000", 850, 1000, 1.0625, 212},
                                           TScreenCase{"HalfRoundsUp950x1000", 950, 1000, 1.1875, 238}),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(HelpScale, SetupScalesForThePrimaryScreen) {
    TMainWindow W;
    W.Sup->Setup();
    const double F = std::max(1.0, std::min(Screen->Height() / 450.0, Screen->Width() / 800.0));
    EXPECT_EQ(W.Sup->HelpForm->ClientWidth(), int(std::nearbyint(200 * F)))
        << "screen " << Screen->Width() << " x " << Screen->Height();
}

}  // namespace
