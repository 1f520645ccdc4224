// Titles and menu entries: the caption and name a title gives, where each type's menu goes
// in the menu bar, and Previous / Next walking the entries of a type's menu.

#include <QAction>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// MenuName is the title reduced to an identifier, without the number that an entry's name gets
// later.
struct TNameCase {
    const char* Name;
    String Title, Caption, MenuName;
};

// In "40-pin Header" the digits go because an identifier cannot start with one, then the hyphen
// and the blank, which leaves "pinHeader". In "_x-1 y" the 1 stays, since something already stands
// before it. "Größe" is an identifier as a whole and is kept, but the blank in "Größe 2" makes it
// none, so it is cut down to ASCII characters and loses two letters. "123" leaves an empty name.
const TNameCase NameCases[] = {
    {"AdcDioConnector", "&ADC DIO Connector", "ADC DIO Connector", "ADCDIOConnector"},
    {"DacConnector", "&DAC Connector", "DAC Connector", "DACConnector"},
    {"LeadingDigitsGo", "40-pin Header", "40-pin Header", "pinHeader"},
    {"IdentifierStays", "Connector", "Connector", "Connector"},
    {"DoubledAmpersandsBothGo", "&&Info", "Info", "Info"},
    {"Empty", "", "", ""},
    {"UnderscoreMayLead", "_x-1 y", "_x-1 y", "_x1y"},
    {"LettersOfAnyScriptMakeAnIdentifier", "Größe", "Größe", "Größe"},
    {"OtherwiseOnlyAsciiStays", "Größe 2", "Größe 2", "Gre2"},
    {"NothingOfAnIdentifier", "123", "123", ""},
};

class TTitleNames : public ::testing::TestWithParam<TNameCase> {};

// Checks the two static functions first and then the setter, which must arrive at the same caption
// and name while Title keeps the text as given. No board is needed, because none of this waits for
// a menu.
TEST_P(TTitleNames, CaptionAndMenuName) {
    const TNameCase& C = GetParam();
    EXPECT_EQ(TBoardHighlight::RemoveAmpersands(C.Title), C.Caption) << "every ampersand goes";
    EXPECT_EQ(TBoardHighlight::MakeMenuName(C.Title), C.MenuName) << "the title reduced to an identifier";
    TBoardHighlight H(nullptr);
    H.SetTitle(C.Title);
    EXPECT_EQ(H.Title(), C.Title);
    EXPECT_EQ(H.Caption(), C.Caption) << "the title setter keeps the caption";
    EXPECT_EQ(H.MenuName(), C.MenuName);
}

INSTANTIATE_TEST_SUITE_P(Titles, TTitleNames, ::testing::ValuesIn(NameCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// One menu bar: whether "&Help" is in it, which highlights are added, and the captions expected
// from left to right.
struct TBarCase {
    const char* Name;
    bool WithHelp;
    std::vector<THighlightType> Types;  // of the highlights, in child order
    std::vector<String> Expected;
};

// A type's menu takes its place by type, not by the order in which the highlights come. In
// NoHelpSettingsBeforeCalibration the calibration highlight comes first and its menu goes to the
// end; the settings menu made after it must still land in front of it.
const TBarCase BarCases[] = {
    {"OptionsBeforeHelp", true, {htOptions}, {"&File", "&Options", "&Help"}},
    {"SettingsBetweenFileAndOptions", true, {htOptions, htSettings}, {"&File", "&Settings", "&Options", "&Help"}},
    {"CalibrationBetweenSettingsAndOptions",
     true,
     {htOptions, htSettings, htCalibration},
     {"&File", "&Settings", "&Calibration", "&Options", "&Help"}},
    {"CalibrationBeforeHelp", true, {htCalibration}, {"&File", "&Calibration", "&Help"}},
    {"NoHelpOptionsAtTheEnd", false, {htOptions}, {"&File", "&Options"}},
    {"NoHelpSettingsBeforeOptions", false, {htOptions, htSettings}, {"&File", "&Settings", "&Options"}},
    {"NoHelpSettingsBeforeCalibration", false, {htCalibration, htSettings}, {"&File", "&Settings", "&Calibration"}},
    {"NoHelpCalibrationAtTheEnd", false, {htCalibration}, {"&File", "&Calibration"}},
};

class TMenuBar : public THighlightFixture, public ::testing::WithParamInterface<TBarCase> {};

TEST_P(TMenuBar, TypeMenusGoInTheirPlaces) {
    const TBarCase& C = GetParam();
    // Has to happen before ShowBoard, since the type menus find their places when the highlights
    // are about to be drawn.
    if (!C.WithHelp) Menu->Items()->Remove(Help1);
    for (size_t I = 0; I < C.Types.size(); ++I) {
        const String N = std::to_string(I + 1);
        // The highlights stand at 10, 50 and 90, each 30 wide, so they do not overlap and all lie
        // on the board; one off the board would not be drawn and would make no menu. Numbered
        // titles give each its own entry.
        AddHighlight(("Spot" + N).c_str(), "&Spot " + N, C.Types[I], Bounds(10 + 40 * int(I), 10, 30, 30));
    }
    ShowBoard();
    // The native bar and the menu's items are checked separately, as an item could be in the right
    // place in one and not in the other.
    EXPECT_EQ(BarCaptions(), C.Expected) << "Settings, Calibration, Options, in this order, before Help";
    EXPECT_EQ(Captions(Menu->Items()), C.Expected);
    for (size_t I = 0; I < C.Types.size(); ++I) {
        const String Type = TBoardHighlight::TypeMenuCaption(C.Types[I]);
        const String Title = "&Spot " + std::to_string(I + 1);
        EXPECT_TRUE(Entry(Type, Title)) << Title << " has its entry under " << Type;
        // Dropping the ampersand from "&Options" and adding the first free number gives
        // "Options1".
        EXPECT_EQ(TopMenu(Type)->Name(), Type.substr(1) + "1") << "a type menu is named after it";
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, TMenuBar, ::testing::ValuesIn(BarCases),
                         [](const auto& Info) { return String(Info.param.Name); });

using TMenuEntries = THighlightFixture;

// The two extra items belong to the window but to no menu. Their names alone are enough to push
// the new menu and the new entry on to number 2, while "DACConnector" is free and gets 1. The
// highlight titled "123" has no identifier to build on and falls back to "MenuItem".
TEST_F(TMenuEntries, FollowThePaintOrderAndAreNamedByTheSmallestFreeNumber) {
    auto* Taken = new TMenuItem(Form.get());
    Taken->SetName("Options1");
    auto* AlsoTaken = new TMenuItem(Form.get());
    AlsoTaken->SetName("ADCDIOConnector1");
    AddHighlight("AdcHighlight", "&ADC DIO Connector", htOptions, Bounds(224, 16, 73, 161));
    AddHighlight("DacHighlight", "&DAC Connector", htOptions, Bounds(139, 95, 65, 97));
    AddHighlight("CountHighlight", "123", htOptions, Bounds(10, 10, 30, 30));
    ShowBoard();
    EXPECT_EQ(Captions(TopMenu("&Options")), (std::vector<String>{"&ADC DIO Connector", "&DAC Connector", "123"}));
    EXPECT_EQ(TopMenu("&Options")->Name(), "Options2") << "Options1 exists already";
    EXPECT_EQ(Entry("&Options", "&ADC DIO Connector")->Name(), "ADCDIOConnector2");
    EXPECT_EQ(Entry("&Options", "&DAC Connector")->Name(), "DACConnector1");
    EXPECT_EQ(Entry("&Options", "123")->Name(), "MenuItem1")
        << "a title without identifier characters still names its entry validly";
}

// Linked highlights share an entry, and linking takes the same title and the same type. Here only
// the title agrees, so each type's menu gets its own.
TEST_F(TMenuEntries, SameTitleOfAnotherTypeGetsItsOwnEntry) {
    AddHighlight("OptionsSpot", "&Spot", htOptions, Bounds(10, 10, 30, 30));
    AddHighlight("SettingsSpot", "&Spot", htSettings, Bounds(50, 10, 30, 30));
    ShowBoard();
    EXPECT_TRUE(Entry("&Options", "&Spot"));
    EXPECT_TRUE(Entry("&Settings", "&Spot")) << "highlights of different types are not linked";
}

TEST_F(TMenuEntries, ALaterTitleRenamesNothing) {
    TBoardHighlight* Spot = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 30, 30));
    ShowBoard();
    // By now ShowBoard has had the entry made, so the new title reaches the highlight's caption
    // but not the menu.
    Spot->SetTitle("&Elsewhere");
    EXPECT_EQ(Captions(TopMenu("&Options")), std::vector<String>{"&Spot"}) << "an entry is made once";
    EXPECT_EQ(Spot->Caption(), "Elsewhere");
}

// The highlight has a title, a type and a shown parent; what it lacks is a board image to get a
// menu from, so not even the type's menu appears.
TEST_F(TMenuEntries, AHighlightOffABoardImageMakesNoEntry) {
    auto* Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 60, 60);
    auto* Spot = new TBoardHighlight(Form.get());
    Spot->SetParent(Panel);
    Spot->SetHighlightType(htOptions);
    Spot->SetTitle("&Spot");
    ShowBoard();
    EXPECT_EQ(Spot->Menu(), nullptr);
    EXPECT_EQ(Captions(Menu->Items()), (std::vector<String>{"&File", "&Help"}));
}

// A shown window's first frame has its menu bar whole: the highlights that frame draws have
// their entries before anything is painted, so the bar is not drawn again for them. One that
// is hidden, or lies off its board, is not drawn and has none, until it is drawn.
TEST_F(TMenuEntries, StandInTheBarBeforeTheFirstFrame) {
    AddHighlight("AdcHighlight", "&ADC DIO Connector", htOptions, Bounds(224, 16, 73, 161));
    TBoardHighlight* Hidden = AddHighlight("HiddenSpot", "&Hidden", htOptions, Bounds(10, 10, 30, 30));
    Hidden->SetVisible(false);
    // At 5000 it lies far right of the 300 pixel wide board: visible by its own setting, but never
    // drawn.
    AddHighlight("AwaySpot", "&Away", htOptions, Bounds(5000, 10, 30, 30));
    AddHighlight("DacHighlight", "&DAC Connector", htOptions, Bounds(139, 95, 65, 97));
    // Calls Show directly, because ShowBoard waits for the first paint and the entries have to be
    // seen before it. The check of PaintedOnce confirms that no paint has slipped in.
    Form->Show();
    EXPECT_FALSE(Form->PaintedOnce());
    EXPECT_EQ(BarCaptions(), (std::vector<String>{"&File", "&Options", "&Help"}));
    EXPECT_EQ(Captions(TopMenu("&Options")), (std::vector<String>{"&ADC DIO Connector", "&DAC Connector"}));
    // Painting must not add the entries a second time, so the list is expected unchanged.
    ShowBoard();
    EXPECT_EQ(Captions(TopMenu("&Options")), (std::vector<String>{"&ADC DIO Connector", "&DAC Connector"}));
    Hidden->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return Hidden->MenuItem() != nullptr; })) << "drawn at last, it takes its entry";
    // Hidden was added second but comes last: entries follow the order in which highlights are
    // first drawn, not the child order. AwaySpot still has none.
    EXPECT_EQ(Captions(TopMenu("&Options")), (std::vector<String>{"&ADC DIO Connector", "&DAC Connector", "&Hidden"}));
}

// Three htOptions highlights with entries in this order, and one htSettings highlight that
// their buttons never visit.
class TPreviousNext : public THighlightFixture {
protected:
    void SetUp() override {
        // Delta stands between Beta and Gamma among the board's children, so a walk over the
        // children instead of the menu's entries would run into it.
        Alpha = AddHighlight("AlphaSpot", "&Alpha", htOptions, Bounds(10, 10, 40, 40));
        Beta = AddHighlight("BetaSpot", "&Beta", htOptions, Bounds(60, 10, 40, 40));
        AddHighlight("DeltaSpot", "&Delta", htSettings, Bounds(110, 10, 40, 40));
        Gamma = AddHighlight("GammaSpot", "&Gamma", htOptions, Bounds(160, 10, 40, 40));
        ShowBoard();
    }
    // Checks that the popup is open before reaching into it, as the dialog is null until one has
    // been needed. The button is found by its component name, not by its caption.
    void Press(TBoardHighlight* From, const char* Button) {
        ASSERT_TRUE(From->PopupDialog() && From->PopupDialog()->Showing());
        ClickOn(Child<TButton>(From->PopupDialog(), Button));
    }
    // Lists the open popups in the fixed order Alpha, Beta, Gamma, with " pinned" added to those
    // that stay open without the pointer. Comparing with a list of one therefore also shows that
    // the other two are closed. Delta is not looked at.
    std::vector<String> Shown() const {
        std::vector<String> Result;
        for (TBoardHighlight* H : {Alpha, Beta, Gamma})
            if (H->PopupDialog() && H->PopupDialog()->Showing())
                Result.push_back(H->Caption() + (H->PopupPermanent() ? " pinned" : ""));
        return Result;
    }
    TBoardHighlight *Alpha, *Beta, *Gamma;
};

// The entries are Alpha, Beta, Gamma. Previous from the first wraps to the last, and Next from the
// last wraps to the first; then two more steps of Next lead through Beta to Gamma. Choosing the
// entry pins the first popup, and each step must hand the pin on and close the popup it leaves.
TEST_F(TPreviousNext, WalkTheTypesMenuAndWrap) {
    NativeAction(Entry("&Options", "&Alpha"))->trigger();
    ASSERT_EQ(Shown(), std::vector<String>{"Alpha pinned"});
    Press(Alpha, "PreviousButton");
    EXPECT_EQ(Shown(), std::vector<String>{"Gamma pinned"}) << "Previous on the first entry opens the last, pinned";
    Press(Gamma, "NextButton");
    EXPECT_EQ(Shown(), std::vector<String>{"Alpha pinned"}) << "Next on the last entry opens the first";
    Press(Alpha, "NextButton");
    EXPECT_EQ(Shown(), std::vector<String>{"Beta pinned"});
    Press(Beta, "NextButton");
    EXPECT_EQ(Shown(), std::vector<String>{"Gamma pinned"}) << "a highlight of another type is not visited";
    // The check mark belongs to the entry whose popup is pinned, so it has to move along with the
    // walk.
    EXPECT_TRUE(NativeAction(Entry("&Options", "&Gamma"))->isChecked());
    EXPECT_FALSE(NativeAction(Entry("&Options", "&Beta"))->isChecked()) << "the popup left behind is closed";
}

using TUntitled = THighlightFixture;

TEST_F(TUntitled, HasNoEntryItsButtonsDoNothingButDone) {
    TBoardHighlight* Spot = AddHighlight("Untitled", "", htOptions, Bounds(10, 10, 40, 40));
    ShowBoard();
    ASSERT_TRUE(TopMenu("&Options")) << "an untitled highlight still makes its type's menu";
    EXPECT_EQ(TopMenu("&Options")->Count(), 0) << "but no entry";
    // With no entry to choose, the pointer is the way to open this popup.
    PointAt(Spot);
    TPopupForm* Popup = Spot->PopupDialog();
    ASSERT_TRUE(Popup && Popup->Showing());
    ClickOn(Child<TButton>(Popup, "PreviousButton"));
    EXPECT_TRUE(Popup->Showing()) << "Previous finds no entry and does nothing";
    ClickOn(Child<TButton>(Popup, "NextButton"));
    EXPECT_TRUE(Popup->Showing()) << "Next finds no entry and does nothing";
    ClickOn(Child<TButton>(Popup, "DoneButton"));
    // The popup is still asked for its state after Done, so closing must hide it and not free it.
    EXPECT_FALSE(Popup->Showing()) << "Done still closes";
}

}  // namespace
