// The supporter's one-time setup on a main window: the header line, the dialogs it builds
// and how they look, and that it runs once.

#include <gtest/gtest.h>

#include <cmath>

#include "setupctrls/HelpForm.h"
#include "setupctrls/TechForm.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/supporter/SupporterFixtures.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// One configuration of the supporter and the header it must produce. The three flags are
// independent: whether the product is called a series, whether the second card name is used, and
// whether a card-string handler is installed.
struct THeaderCase {
    const char* Name;
    bool bSeries;
    bool CardNameB;
    bool CardHandler;  // this process finds no driver library, so a handler sees no card
    const char* Header;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const THeaderCase& C, std::ostream* Os) { *Os << C.Name; }

class HeaderLine : public ::testing::TestWithParam<THeaderCase> {};

TEST_P(HeaderLine, NamesTheCard) {
    const THeaderCase& C = GetParam();
    TMainWindow W;
    // All settings are made before Setup, which is the call that builds the header from them.
    W.Sup->SetbSeries(C.bSeries);
    // The fixture gives both card names the value "Kestrel-16A", so the second one has to differ
    // before the header can show which of the two was used.
    if (C.CardNameB) {
        W.Sup->SetCardNameB("Kestrel-16B");
        W.Sup->SetUseCardNameB(true);
    }
    int Calls = 0;
    // The comma expression counts the call and then returns "card". Because Calls must stay 0, the
    // "No ... Found" headers come from a handler being present with no card to ask about, not from
    // its answer.
    if (C.CardHandler) W.Sup->OnGetCardString = [&](TObject*, int32_t) { return ++Calls, String("card"); };
    W.Sup->Setup();

    TLabel* Header = W.Sup->HeaderLabel;
    ASSERT_NE(Header, nullptr);
    EXPECT_EQ(Header->Caption(), C.Header);
    EXPECT_EQ(Calls, 0);
    EXPECT_EQ(Header->Name(), "HeaderLabel");
    EXPECT_EQ(Header->Owner(), W.Form);
    EXPECT_EQ(Header->Parent(), W.Form);
    EXPECT_EQ(Header->BoundsRect(), Bounds(0, 0, W.Form->ClientWidth(), Header->Height()))
        << "across the top of the client area";
    // The expected height is measured with the label's own font, so the check doesn't depend on
    // how large Tahoma, or a substitute for it, turns out on the machine.
    TCanvas Measure;
    Measure.Font = Header->Font();
    EXPECT_EQ(Header->Height(), Measure.TextHeight(C.Header)) << "one line of its font";
    EXPECT_EQ(Header->Alignment(), taCenter);
    EXPECT_EQ(Header->Font().Name, "Tahoma");
    EXPECT_EQ(Header->Font().Size(), 18);
    EXPECT_EQ(Header->Font().Style, TFontStyles(fsBold));
    EXPECT_EQ(Header->Font().Color, clBlack);
}

// The values follow the field order of THeaderCase. NoCardSeries, for example, is series on,
// second name off and handler on, which gives "No Kestrel-16A Series Card Found". The names also
// become test name suffixes, so they must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLine,
    ::testing::Values(THeaderCase{"Series", true, false, false, "Kestrel-16A Series Settings Program"},
                      THeaderCase{"NoSeries", false, false, false, "Kestrel-16A Settings Program"},
                      THeaderCase{"NoCardSeries", true, false, true, "No Kestrel-16A Series Card Found"},
                      THeaderCase{"NoCardNoSeries", false, false, true, "No Kestrel-16A Found"},
                      THeaderCase{"CardNameB", true, true, false, "Kestrel-16B Series Settings Program"}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST(Setup, BuildsTheTwoDialogsHiddenAndNoCardListWithoutAHandler) {
    TMainWindow W;
    W.Sup->Setup();
    ASSERT_NE(W.Sup->HelpForm, nullptr);
    ASSERT_NE(W.Sup->TechForm, nullptr);
    // TMainWindow leaves OnGetCardString unset, and without that handler no card list form is
    // created.
    EXPECT_EQ(W.Sup->PCIForm, nullptr);
    // The table holds what differs between the two dialogs. The loop checks these values and then
    // the owner, visibility, style and border that both share.
    struct {
        TForm* Dialog;
        const char* Name;
        const char* Caption;
        TPosition Position;
    } Dialogs[] = {{W.Sup->HelpForm, "HelpForm", "Instructions for Settings Utility", poMainFormCenter},
                   {W.Sup->TechForm, "TechForm", "Technical Support", poDefaultPosOnly}};
    for (auto& D : Dialogs) {
        EXPECT_EQ(D.Dialog->Name(), D.Name);
        EXPECT_EQ(D.Dialog->Caption(), D.Caption);
        EXPECT_EQ(D.Dialog->Owner(), W.Form) << D.Name;
        EXPECT_FALSE(D.Dialog->Visible()) << D.Name;
        EXPECT_EQ(D.Dialog->FormStyle(), fsStayOnTop) << D.Name;
        EXPECT_EQ(D.Dialog->BorderStyle(), bsSizeable) << D.Name;
        EXPECT_EQ(D.Dialog->Position(), D.Position) << D.Name;
    }
    // The one entry is Exit, which TMainWindow added before Setup ran.
    EXPECT_EQ(W.File->Count(), 1) << "the File menu keeps only its own entry";
    EXPECT_TRUE(W.Sup->WindowHandle()->TimerActive(1)) << "the timer waits to show the help dialog";
}

TEST(Setup, LaysOutTheHelpDialog) {
    TMainWindow W;
    W.Sup->Setup();
    THelpForm* H = W.Sup->HelpForm;
    // The factor is the smaller of height / 450 and width / 800, but at least 1. On a screen of
    // 800 x 600 that is min(1.33, 1.0) = 1.0. The test stops unless it is 1, because the pixel
    // sizes below hold for an unscaled dialog only.
    double F = std::max(1.0, std::min(Screen->Height() / 450.0, Screen->Width() / 800.0));
    ASSERT_EQ(F, 1.0) << "the offscreen screen is " << Screen->Width() << " x " << Screen->Height();

    EXPECT_EQ(H->HelpLabel->Caption(), "How to use this program");
    EXPECT_EQ(H->HelpLabel->BoundsRect(), Bounds(0, 0, 200, H->HelpLabel->Height()));
    TCanvas Measure;
    // The label's height depends on the font in use, so it is measured here and also used below to
    // work out where Start belongs.
    Measure.Font = H->HelpLabel->Font();
    EXPECT_EQ(H->HelpLabel->Height(), Measure.TextHeight("How to use this program"));
    EXPECT_EQ(H->HelpLabel->Font().Name, "Verdana");
    EXPECT_EQ(H->HelpLabel->Font().Size(), 12);
    EXPECT_EQ(H->HelpLabel->Font().Style, TFontStyles(fsBold));
    EXPECT_EQ(H->HelpLabel->Alignment(), taCenter);

    EXPECT_EQ(H->HelpRich->BoundsRect(), Bounds(0, 24, 200, 72));
    EXPECT_EQ(H->HelpRich->Color(), RGB(221, 221, 221));
    EXPECT_EQ(H->HelpRich->ScrollBars(), ssVertical);
    EXPECT_EQ(H->HelpRich->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));
    EXPECT_TRUE(H->HelpRich->PlainText().starts_with("ORDAN Kestrel-16A Series Settings Program\n\nThis program"));

    TButton* Start = H->StartButton;
    // Start's top follows the label's real height, while the text box stays at 24. With a label 20
    // high, Top is 20 + 72 + 16 = 108 and the client height is 108 + 24 + 8 = 140.
    const int Top = H->HelpLabel->Height() + 72 + 16;
    // The button is 272 wide in a dialog of 200, and (200 - 272) / 2 = -36 puts its left edge
    // outside the client area.
    EXPECT_EQ(Start->BoundsRect(), Bounds(-36, Top, 272, 24)) << "wider than the dialog, overhanging 36 on each side";
    EXPECT_EQ(Start->Caption(), "Start");
    EXPECT_TRUE(Start->Default());
    EXPECT_TRUE(Start->Cancel());
    EXPECT_EQ(Start->TabOrder(), 0);
    EXPECT_EQ(Start->Anchors(), TAnchors(akBottom));
    EXPECT_EQ(H->ClientWidth(), 200);
    EXPECT_EQ(H->ClientHeight(), Top + 24 + 8);
    // The sizes are checked again once the dialog is on screen, since showing it must neither
    // widen it to fit the button nor move the button inside.
    H->Show();
    ASSERT_TRUE(WaitUntil([&] { return H->Showing(); }));
    EXPECT_EQ(H->ClientWidth(), 200) << "shown at the standard text size, the dialog keeps its width";
    EXPECT_EQ(Start->Left(), -36) << "and Start still overhangs it";
}

TEST(Setup, LaysOutTheTechnicalSupportDialog) {
    TMainWindow W;
    W.Sup->Setup();
    TTechForm* T = W.Sup->TechForm;
    EXPECT_EQ(T->TechMemo->BoundsRect(), Bounds(8, 8, 305, 89));
    EXPECT_TRUE(T->TechMemo->ReadOnly());
    EXPECT_EQ(T->TechMemo->ScrollBars(), ssVertical);
    EXPECT_TRUE(T->TechMemo->WordWrap());
    EXPECT_EQ(T->TechMemo->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));
    // The memo wraps its text, yet Lines counts 3, so it gives the lines of the text and not the
    // rows seen on screen.
    TStringList Lines = T->TechMemo->Lines();
    ASSERT_EQ(Lines.Count(), 3) << "a paragraph, an empty line and a paragraph";
    // The hours and the number are the fixture's UtilityCallHow, passed through SetCallHow before
    // Setup and placed in the middle of the sentence.
    EXPECT_TRUE(
        Lines[0].ends_with("or you can call us between 8 am and 5 pm Pacific Time at (800) 555-0142 for any "
                           "of your product questions."));
    EXPECT_EQ(Lines[1], "");
    EXPECT_TRUE(Lines[2].starts_with("In order to provide"));

    TButton* Close = T->CloseButton;
    EXPECT_EQ(Close->Caption(), "Close");
    EXPECT_TRUE(Close->Cancel());
    EXPECT_FALSE(Close->Default());
    EXPECT_EQ(Close->TabOrder(), 0);
    EXPECT_EQ(Close->Top(), 105);
    EXPECT_EQ(Close->Width(), 73);
    EXPECT_EQ(Close->Height(), 25);
    EXPECT_EQ(Close->Anchors(), TAnchors(akBottom));
    // The client width isn't fixed, so the position is worked out from the actual one. At a width
    // of 321 the button's left edge is (321 - 73) / 2 = 124.
    EXPECT_EQ(Close->Left(), (T->ClientWidth() - 73) / 2) << "centred after fitting";
    EXPECT_GE(T->ClientWidth(), 8 + 305) << "the dialog holds the memo";
    EXPECT_GE(T->ClientHeight(), 105 + 25) << "the dialog holds the button";
    // The memo's right edge is at 8 + 305 = 313 and the button's bottom edge at 105 + 25 = 130.
    // With up to 16 pixels to spare, the client area may be 313 to 329 wide and 130 to 146 high.
    EXPECT_LE(T->ClientWidth(), 8 + 305 + 16) << "and is not much larger";
    EXPECT_LE(T->ClientHeight(), 105 + 25 + 16);
}

TEST(Setup, CloseAndEscHideTheTechnicalSupportDialog) {
    TMainWindow W;
    W.Sup->Setup();
    TTechForm* T = W.Sup->TechForm;
    T->Show();
    // The test waits for the dialog to be active as well as showing, because it goes on to ask
    // which control has the focus.
    ASSERT_TRUE(WaitUntil([&] { return T->Showing() && T->Active(); }));
    EXPECT_EQ(T->ActiveControl(), T->CloseButton) << "Close is first in tab order";
    // The point (36, 12) is the middle of the 73 x 25 button.
    MouseClick(WidgetOf(T->CloseButton), 36, 12);
    EXPECT_FALSE(T->Visible()) << "Close hides the dialog";

    T->Show();
    ASSERT_TRUE(WaitUntil([&] { return T->Showing(); }));
    // The key goes to the focused widget, and the dialog reacts because Close is its Cancel
    // button.
    KeyClick(T, TKey::Escape);
    EXPECT_FALSE(T->Visible()) << "Esc presses Close";
    EXPECT_EQ(W.Sup->TechForm, T) << "hidden, not destroyed";
}

TEST(Setup, CloseDialogClickNeedsAControl) {
    TMainWindow W;
    W.Sup->Setup();
    TObject NotAControl;
    // A plain TObject is no control and so belongs to no dialog that could be hidden. The handler
    // must throw instead of ignoring the call.
    EXPECT_THROW(W.Sup->CloseDialogClick(&NotAControl), EInvalidOperation);
}

TEST(Setup, RunsOnceOnTheFirstIdleMoment) {
    TMainWindow W;
    W.StartLikeTheUtility();
    // Setup isn't called here: the idle handler installed by StartLikeTheUtility has to run it.
    // The header label serves as the sign that it did.
    ASSERT_TRUE(WaitThroughIdle([&] { return W.Sup->HeaderLabel != nullptr; }));
    EXPECT_FALSE(Application->OnIdle) << "the supporter removed itself as the idle handler";
    THelpForm* Help = W.Sup->HelpForm;
    // The form owns what Setup creates, so its component count would also reveal a duplicate that
    // no field of the supporter points to.
    const int Components = W.Form->ComponentCount();

    int Rounds = 0;
    // The sixth check ends the wait, so five messages are handled in between, each a chance for
    // the application to become idle again.
    WaitThroughIdle([&] { return ++Rounds > 5; });
    EXPECT_EQ(W.Sup->HelpForm, Help) << "later idle moments build nothing";
    EXPECT_EQ(W.Form->ComponentCount(), Components);
}

TEST(Setup, ForgetsWhatTheMainWindowFreesFirst) {
    TMainWindow W;
    W.Sup->Setup();
    // Both objects are deleted while timer 1 is still pending, so its first tick arrives when
    // there is no help dialog left to show.
    delete W.Sup->HelpForm;
    delete W.Sup->HeaderLabel;
    EXPECT_EQ(W.Sup->HelpForm, nullptr) << "the supporter's fields clear themselves";
    EXPECT_EQ(W.Sup->HeaderLabel, nullptr);
    // The first tick would show the dead help dialog.
    ASSERT_TRUE(WaitThroughIdle([&] { return !W.Sup->WindowHandle()->TimerActive(1); }))
        << "the first tick comes and stops the timer";
    EXPECT_NE(W.Sup->TechForm, nullptr);
}

TEST(Setup, DoesNothingInDesignMode) {
    TMainWindow W;
    // Design mode has to be set before Setup, which reads it to decide whether to build anything.
    W.Sup->SetDesigning(true);
    W.Sup->Setup();
    EXPECT_EQ(W.Sup->HeaderLabel, nullptr);
    EXPECT_EQ(W.Sup->HelpForm, nullptr);
    EXPECT_FALSE(W.Sup->WindowHandle()->TimerActive(1));
}

}  // namespace
