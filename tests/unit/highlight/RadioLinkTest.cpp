// The radio panel and its link to highlights: what a new panel is, what its popup takes
// from it, and the rule that a panel serves one spot.

#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"

namespace {

TStringList Lines(std::initializer_list<String> Items) {
    TStringList L;
    for (const String& S : Items) L.Add(S);
    return L;
}

TEST(NewRadioPanel, IsAHidden244x100PanelWithoutCaption) {
    TRadioPanel Panel(nullptr);
    // Named before the checks so that the caption check at the end has something to catch: a
    // caption taken from the name would read "SpotPanel".
    Panel.SetName("SpotPanel");
    EXPECT_FALSE(Panel.Visible()) << "a radio panel starts hidden";
    EXPECT_EQ(Panel.Width(), 244);
    EXPECT_EQ(Panel.Height(), 100);
    EXPECT_EQ(Panel.MemoHeight(), 120);
    EXPECT_EQ(Panel.Anchors(), akLeft | akTop);
    EXPECT_EQ(Panel.FinalAnchors(), akLeft | akTop);
    // Stays false until a popup has taken the panel in and applied FinalAnchors, although both
    // anchor sets are equal here.
    EXPECT_FALSE(Panel.AnchorsSet());
    EXPECT_EQ(Panel.BevelOuter(), bvNone);
    EXPECT_FALSE(Panel.RadioEnabled());
    EXPECT_EQ(Panel.Lines().Count(), 0);
    EXPECT_EQ(Panel.GetLinkedMemo(), nullptr) << "no text box before its popup is built";
    EXPECT_EQ(Panel.Caption(), "") << "naming a radio panel does not caption it";
}

// One panel with two lines, linked to one highlight on a shown board. The popup is not built in
// SetUp, so each test can check or change the panel before calling Open.
class TPanelInPopup : public THighlightFixture {
protected:
    void SetUp() override {
        Panel = AddPanel("SpotPanel", Bounds(465, 200, 242, 9));
        Source = Lines({"First line", "Second line"});
        Panel->SetLines(Source);
        // Changes the caller's list after SetLines. A panel that only referred to Source would now
        // show three lines, and the first check of the copying test would fail.
        Source.Add("Added to the caller's list");
        Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(224, 16, 73, 161), Panel);
        ShowBoard();
    }
    // Pointing at the highlight is what builds and shows the popup. The result can be null if that
    // fails, so callers assert it before use.
    TPopupForm* Open() {
        PointAt(Spot);
        return Spot->PopupDialog();
    }
    TStringList Source;
    TRadioPanel* Panel = nullptr;
    TBoardHighlight* Spot = nullptr;
};

TEST_F(TPanelInPopup, ItsLinesAreCopiedIntoTheTextBoxOnce) {
    EXPECT_EQ(Panel->Lines(), Lines({"First line", "Second line"})) << "the panel keeps its own copy of the lines";
    EXPECT_FALSE(Panel->Showing()) << "on the main window a radio panel stays hidden";
    TPopupForm* Popup = Open();
    ASSERT_TRUE(Popup);
    auto* Memo = Child<TMemo>(Popup, "StatusMemo");
    EXPECT_EQ(Memo->Text(), "First line\nSecond line");
    EXPECT_EQ(Panel->GetLinkedMemo(), Memo) << "the panel reaches its popup's text box";
    EXPECT_TRUE(Panel->Showing()) << "inside its popup the panel shows";
    // The text box was filled when the popup was built. This change comes afterwards, so the box
    // must still hold the two original lines.
    Panel->SetLines(Lines({"Changed later"}));
    EXPECT_EQ(Memo->Text(), "First line\nSecond line") << "a later change of Lines leaves the text box alone";
}

TEST_F(TPanelInPopup, TheTallestTextBoxBuildsAPopupWithoutOverflow) {
    // The first value above the range and the first below zero are both refused by an exception,
    // and the height must still be the default 120 afterwards.
    EXPECT_THROW(Panel->SetMemoHeight(MaxExtent + 1), EInvalidOperation) << "beyond a screen: refused";
    EXPECT_THROW(Panel->SetMemoHeight(-1), EInvalidOperation);
    EXPECT_EQ(Panel->MemoHeight(), 120) << "a refused value changes nothing";
    // The limit itself is accepted. The text box alone then takes up all of MaxExtent, so adding
    // the popup's other parts would go beyond it; the client height is capped while the text box
    // keeps its full height.
    Panel->SetMemoHeight(MaxExtent);
    TPopupForm* Popup = Open();
    ASSERT_TRUE(Popup && Popup->Showing());
    EXPECT_LE(Popup->ClientHeight(), MaxExtent) << "the popup's client area is clamped, not overflowed";
    EXPECT_EQ(Child<TMemo>(Popup, "StatusMemo")->Height(), MaxExtent);
}

TEST_F(TPanelInPopup, FinalAnchorsTakeEffectOnlyInsideThePopup) {
    Panel->SetFinalAnchors(akLeft | akTop | akRight);
    EXPECT_EQ(Panel->Anchors(), akLeft | akTop) << "before its popup exists the panel keeps left and top";
    TPopupForm* Popup = Open();
    ASSERT_TRUE(Popup);
    EXPECT_EQ(Panel->Anchors(), akLeft | akTop | akRight) << "the popup gives the panel its final anchors";
    EXPECT_TRUE(Panel->AnchorsSet());
    // Only the width changes, by 40. With left and right both anchored the panel grows by the same
    // amount, from 242 to 282.
    Popup->SetBounds(Popup->Left(), Popup->Top(), Popup->Width() + 40, Popup->Height());
    EXPECT_EQ(Panel->Width(), 242 + 40) << "anchored right too, the panel follows the popup's width";

    Panel->SetFinalAnchors(akLeft | akTop);
    EXPECT_EQ(Panel->Anchors(), akLeft | akTop) << "once inside, a new value takes effect at once";
    Popup->SetBounds(Popup->Left(), Popup->Top(), Popup->Width() + 40, Popup->Height());
    // Without the right anchor the second widening passes the panel by: it stays at 282 from the
    // first one and does not reach 322.
    EXPECT_EQ(Panel->Width(), 242 + 40);
}

// A second highlight asks for the holder's panel. It is accepted only when title and type both
// equal the holder's, and the title is compared with regard to case, so "&spot" is refused.
struct TRefusalCase {
    const char* Name;
    bool OnBoard;  // else both highlights stand on a plain panel
    String Title;
    THighlightType Type;
    bool Accepted;
};

// The panel's holder is titled "&Spot", of type htOptions.
const TRefusalCase RefusalCases[] = {
    {"LinkedHighlightMayShare", true, "&Spot", htOptions, true},
    {"OtherTitleIsRefused", true, "&Other", htOptions, false},
    {"OtherTypeIsRefused", true, "&Spot", htSettings, false},
    {"TitleInOtherCaseIsRefused", true, "&spot", htOptions, false},
    {"RefusedOnAnyParent", false, "&Other", htOptions, false},
    {"SharedOnAnyParent", false, "&Spot", htOptions, true},
};

class TPanelLink : public THighlightFixture, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(TPanelLink, AtRunTime) {
    const TRefusalCase& C = GetParam();
    TWinControl* Parent = Board;
    if (!C.OnBoard) {
        Parent = new TPanel(Form.get());
        Parent->SetParent(Form.get());
    }
    TRadioPanel* Shared = AddPanel("SharedPanel", Bounds(465, 200, 242, 9));
    TRadioPanel* Own = AddPanel("OwnPanel", Bounds(253, 304, 194, 9));
    TBoardHighlight* Holder = AddHighlight("Holder", "&Spot", htOptions, Bounds(10, 10, 40, 40), Shared);
    // Starts with a panel of its own, so a refusal can be told from a cleared link: refused means
    // still Own, not null.
    TBoardHighlight* Other = AddHighlight("Other", C.Title, C.Type, Bounds(60, 10, 40, 40), Own);
    // Both highlights move to the parent under test before the assignment, so that the rule is
    // checked there and not on the board.
    Holder->SetParent(Parent);
    Other->SetParent(Parent);
    Other->SetRadioPanel(Shared);  // a message box here would fail the test
    EXPECT_EQ(Other->RadioPanel(), C.Accepted ? Shared : Own)
        << "a panel serves one highlight or one set of linked highlights";
    // Also resets the link between the two checks. In the accepted cases the highlight already
    // holds Shared, and without this step the check after RemoteSetRadioPanel would pass even if
    // that call did nothing.
    Other->SetRadioPanel(nullptr);
    EXPECT_EQ(Other->RadioPanel(), nullptr) << "no panel is always accepted";
    Other->RemoteSetRadioPanel(Shared);
    EXPECT_EQ(Other->RadioPanel(), Shared) << "RemoteSetRadioPanel sets without any check";
}

INSTANTIATE_TEST_SUITE_P(Highlights, TPanelLink, ::testing::ValuesIn(RefusalCases),
                         [](const auto& Info) { return String(Info.param.Name); });

using TPanelLinkInDesignMode = THighlightFixture;

TEST_F(TPanelLinkInDesignMode, ARefusalIsReported) {
    TRadioPanel* Dac = AddPanel("DACConnectorPanel", Bounds(253, 304, 194, 9));
    AddHighlight("ADCDIOConnectorHighlight", "&ADC DIO Connector", htOptions, Bounds(224, 16, 73, 161), Dac);
    TBoardHighlight* DacSpot =
        AddHighlight("DACConnectorHighlight", "&DAC Connector", htOptions, Bounds(139, 95, 65, 97));
    // Design mode is switched on at the board, not at DacSpot, yet the report must come from
    // DacSpot. The recorder is created before the assignment so that the message box lands in its
    // list.
    Board->SetDesigning(true);
    TMessageBoxRecorder Boxes;
    DacSpot->SetRadioPanel(Dac);
    EXPECT_EQ(DacSpot->RadioPanel(), nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "in design mode a refused panel is reported once";
    // The message uses the component names, first the panel's and then that of the highlight
    // holding it, not their titles.
    EXPECT_EQ(Boxes.Boxes[0].Text, "DACConnectorPanel has already been assigned to ADCDIOConnectorHighlight.");
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF, MB_OK) << "with a single OK button";
    DacSpot->SetRadioPanel(nullptr);
    EXPECT_EQ(Boxes.Boxes.size(), 1u) << "setting no panel is never refused";
}

struct TSyncCase {
    const char* Name;
    int Answer;
    bool Synchronized;
};

const TSyncCase SyncCases[] = {{"YesSynchronizes", IDYES, true}, {"NoLeavesThePartner", IDNO, false}};

class TPanelSynchronize : public THighlightFixture, public ::testing::WithParamInterface<TSyncCase> {};

// Four highlights cover the choice of whom to ask. PartnerSpot is linked and has another panel,
// AgreeingSpot is linked but already has the new one, StrangerSpot has another title, and
// EditedSpot is the one being changed. Only PartnerSpot may lead to a question.
TEST_P(TPanelSynchronize, LinkedHighlightsAreAskedOneByOne) {
    const TSyncCase& C = GetParam();
    TRadioPanel* First = AddPanel("FirstPanel", Bounds(0, 0, 100, 9));
    TRadioPanel* Second = AddPanel("SecondPanel", Bounds(0, 20, 100, 9));
    TBoardHighlight* Partner = AddHighlight("PartnerSpot", "&Spot", htOptions, Bounds(10, 10, 40, 40), First);
    TBoardHighlight* Agreeing = AddHighlight("AgreeingSpot", "&Spot", htOptions, Bounds(60, 10, 40, 40), Second);
    AddHighlight("StrangerSpot", "&Stranger", htOptions, Bounds(110, 10, 40, 40));
    TBoardHighlight* Edited = AddHighlight("EditedSpot", "&Spot", htOptions, Bounds(160, 10, 40, 40));
    Edited->SetDesigning(true);
    TMessageBoxRecorder Boxes;
    // One answer is queued because one question is expected; the count checked below would reveal
    // a second.
    Boxes.Answers = {C.Answer};
    Edited->SetRadioPanel(Second);
    // The edited highlight takes the panel whichever answer is given, as the question concerns
    // only the partner.
    EXPECT_EQ(Edited->RadioPanel(), Second);
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "only a linked highlight with another panel is asked about";
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "EditedSpot's RadioPanel property changed. Synchronize linked component PartnerSpot?");
    // The low four bits of message box flags hold the set of buttons, and icons use higher bits.
    // Yes/No with a question icon is 0x24, and the mask leaves 4, MB_YESNO.
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF, MB_YESNO);
    EXPECT_EQ(Partner->RadioPanel(), C.Synchronized ? Second : First);
    EXPECT_EQ(Agreeing->RadioPanel(), Second);
}

INSTANTIATE_TEST_SUITE_P(Answers, TPanelSynchronize, ::testing::ValuesIn(SyncCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
