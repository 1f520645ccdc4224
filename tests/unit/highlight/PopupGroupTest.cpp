// Highlights and popups together: linked highlights act as one spot, several popups can be
// pinned at once, a title that names another window gets no popup, and the popup's
// activation decides the white-crested look.

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// The crest pixel of a 65 x 65 htOptions highlight over the grey photograph, at (60, 32).
constexpr TColor CrestIdle = RGB(75, 75, 139);
constexpr TColor CrestLit = RGB(50, 50, 178);  // pointer on it, or its popup active
// Needs both at once: the highlight lit by the pointer and its popup active.
constexpr TColor CrestLitAndActive = RGB(255, 255, 255);

// Adds two probes to the shared fixture: the colour of one telling pixel, which separates idle,
// lit and lit with an active popup, and the tick of a highlight's entry in the native Options
// menu.
class THighlightGroups : public THighlightFixture {
protected:
    // The offset counts from the highlight's own corner, so one at 10, 10 is read at board
    // position 70, 42.
    TColor Crest(TBoardHighlight* H) { return SurfacePixel(Board, H->Left() + 60, H->Top() + 32); }
    // An entry that does not exist counts as unticked.
    bool Ticked(const String& Title) const {
        TMenuItem* E = Entry("&Options", Title);
        return E && NativeAction(E)->isChecked();
    }
};

TEST_F(THighlightGroups, LinkedHighlightsLightOpenAndCloseTogetherWithOnePopup) {
    TRadioPanel* Panel = AddSpotPanel();
    const auto [First, Second] = AddLinkedSpots(Panel);
    ShowBoard();
    EXPECT_EQ(Captions(TopMenu("&Options")), std::vector<String>{"&Spot"}) << "linked highlights share one entry";

    // The second highlight is entered first on purpose: the first one made the menu entry, so this
    // shows that the popup belongs to whichever highlight the pointer reached, not to the maker of
    // the entry.
    PointAt(Second);
    TPopupForm* Popup = Second->PopupDialog();
    ASSERT_TRUE(Popup && Popup->Showing()) << "the highlight entered first builds the group's popup";
    EXPECT_EQ(First->PopupDialog(), nullptr) << "only one highlight of a group owns the popup";
    EXPECT_EQ(VisibleWindowsCaptioned("Spot"), 1);
    // Activation arrives through the event loop, and the white crest depends on it, so the colours
    // are read only after this wait.
    ASSERT_TRUE(WaitUntil([&] { return Popup->Active(); }));
    EXPECT_EQ(Crest(First), CrestLitAndActive) << "entering one highlight lights its linked ones";
    EXPECT_EQ(Crest(Second), CrestLitAndActive);

    PointAway();
    EXPECT_FALSE(Popup->Showing()) << "leaving to the board closes the group's popup";
    EXPECT_FALSE(First->MouseInControl());
    EXPECT_EQ(Crest(First), CrestIdle) << "closing the popup returns the whole group to idle";
    EXPECT_EQ(Crest(Second), CrestIdle);

    // Now the highlight without a popup of its own is entered. It has to show the one its partner
    // built, and the window count would reveal a second one.
    PointAt(First);
    EXPECT_TRUE(Popup->Showing()) << "the partner's pointer opens the shared popup";
    EXPECT_EQ(First->PopupDialog(), nullptr);
    EXPECT_EQ(VisibleWindowsCaptioned("Spot"), 1);
}

TEST_F(THighlightGroups, TheSharedEntryOpensAndClosesThePartnersPopup) {
    const auto [First, Second] = AddLinkedSpots();
    ShowBoard();
    // Entering and leaving makes the second highlight the owner of a popup that exists but is
    // closed, while the menu entry belongs to the first.
    PointAt(Second);
    PointAway();
    TPopupForm* Popup = Second->PopupDialog();
    ASSERT_TRUE(Popup && !Popup->Showing());

    NativeAction(Entry("&Options", "&Spot"))->trigger();
    EXPECT_TRUE(Popup->Showing()) << "the entry, made by the first highlight, opens the group's popup";
    EXPECT_TRUE(Ticked("&Spot")) << "and ticks the entry";
    EXPECT_TRUE(Second->PopupPermanent());
    EXPECT_EQ(First->PopupDialog(), nullptr);

    // The same action now finds its entry ticked, so it closes the popup instead of opening it.
    NativeAction(Entry("&Options", "&Spot"))->trigger();
    EXPECT_FALSE(Popup->Showing()) << "the ticked entry closes the partner's popup";
    EXPECT_FALSE(Ticked("&Spot"));
}

TEST_F(THighlightGroups, SeveralPopupsStayPinnedAndEachClosesOnItsOwn) {
    TRadioPanel* Panel = AddPanel("AlphaPanel", Bounds(465, 200, 242, 9));
    TBoardHighlight* Alpha = AddHighlight("AlphaSpot", "&Alpha", htOptions, Bounds(10, 10, 65, 65), Panel);
    TBoardHighlight* Beta = AddHighlight("BetaSpot", "&Beta", htOptions, Bounds(200, 60, 65, 65));
    ShowBoard();
    PointAt(Alpha);
    // The click pins the popup. Without it, moving on to Beta would close Alpha's popup, since an
    // unpinned one goes when the pointer leaves.
    ClickOn(Alpha);
    PointAt(Beta);
    ClickOn(Beta);
    PointAway();
    ASSERT_TRUE(Alpha->PopupDialog() && Beta->PopupDialog());
    EXPECT_TRUE(Alpha->PopupDialog()->Showing()) << "pinning one popup leaves another pinned one open";
    EXPECT_TRUE(Beta->PopupDialog()->Showing());
    EXPECT_TRUE(Ticked("&Alpha"));
    EXPECT_TRUE(Ticked("&Beta"));

    ClickOn(Child<TButton>(Alpha->PopupDialog(), "DoneButton"));
    EXPECT_FALSE(Alpha->PopupDialog()->Showing());
    EXPECT_FALSE(Ticked("&Alpha"));
    EXPECT_TRUE(Beta->PopupDialog()->Showing()) << "each popup closes on its own";
    EXPECT_TRUE(Ticked("&Beta"));
}

TEST_F(THighlightGroups, ClosedWhileThePointerRestsOnItTheHighlightWaitsForANewEntry) {
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    ShowBoard();
    PointAt(Spot);
    ClickOn(Spot);
    // The action is triggered directly, with no menu opened, so the pointer never leaves the
    // highlight while its popup closes.
    NativeAction(Entry("&Options", "&Spot"))->trigger();
    ASSERT_FALSE(Spot->PopupDialog()->Showing()) << "the ticked entry closes the popup";
    EXPECT_EQ(Crest(Spot), CrestIdle) << "the highlight under the pointer goes back to idle";
    // Board position 40, 44 still lies inside the 65 x 65 highlight at 10, 10, so this is a move
    // within it and not a new entry.
    PointAtBoard(Spot->Left() + 30, Spot->Top() + 34);
    EXPECT_FALSE(Spot->PopupDialog()->Showing()) << "moving on the highlight does not reopen it";
    EXPECT_EQ(Crest(Spot), CrestIdle);
    PointAway();
    PointAt(Spot);
    EXPECT_TRUE(Spot->PopupDialog()->Showing()) << "entering anew opens it";
}

// One highlight type and whether a highlight of that type, titled like the main window, may build
// a popup.
struct TTitleCase {
    const char* Name;
    THighlightType Type;
    bool GetsPopup;
};

// The main window is captioned "Setup" and carries tag 0, the tag of htOptions popups.
const TTitleCase TitleCases[] = {
    {"OptionsTitledLikeTheMainWindowGetsNone", htOptions, false},
    {"SettingsTitledLikeTheMainWindowGetsOne", htSettings, true},
};

class TTitleLikeAWindow : public THighlightFixture, public ::testing::WithParamInterface<TTitleCase> {};

TEST_P(TTitleLikeAWindow, Popup) {
    const TTitleCase& C = GetParam();
    // Caption and title must be the same text for the clash to arise; the two cases then differ
    // only in the highlight's type, and so in the popup's tag.
    Form->SetCaption("Setup");
    TBoardHighlight* Spot = AddHighlight("SetupHighlight", "Setup", C.Type, Bounds(10, 10, 65, 65));
    ShowBoard();
    PointAt(Spot);
    EXPECT_EQ(Spot->PopupDialog() != nullptr, C.GetsPopup)
        << "a window with the popup's caption and tag stands for the popup already";
    // The main window itself is counted, so 1 means that no popup was made and 2 that one stands
    // beside it.
    EXPECT_EQ(VisibleWindowsCaptioned("Setup"), C.GetsPopup ? 2 : 1);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, TTitleLikeAWindow, ::testing::ValuesIn(TitleCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST_F(THighlightGroups, ThePopupActiveGivesTheWhiteCrestAnotherWindowActiveTakesItAway) {
    TRadioPanel* Panel = AddPanel("SpotPanel", Bounds(465, 200, 242, 9));
    std::vector<String> Events;
    // The parent is read when the event comes, not when the handler is set: by then the panel sits
    // in its popup, so the popup is the expected sender.
    Panel->OnActivate = [&](TObject* Sender) { Events.push_back(Sender == Panel->Parent() ? "activate" : "?"); };
    Panel->OnDeactivate = [&](TObject* Sender) { Events.push_back(Sender == Panel->Parent() ? "deactivate" : "?"); };
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(10, 10, 65, 65), Panel);
    ShowBoard();
    // Starting from an active main window makes the popup's activation below a real change of the
    // active window.
    ASSERT_TRUE(WaitUntil([&] { return Form->Active(); })) << "the main window is active at first";

    PointAt(Spot);
    TPopupForm* Popup = Spot->PopupDialog();
    ASSERT_TRUE(Popup);
    EXPECT_TRUE(WaitUntil([&] { return Popup->Active(); })) << "opening the popup activates it";
    EXPECT_FALSE(Form->Active()) << "the main window loses its activation";
    EXPECT_TRUE(Spot->Fill());
    EXPECT_EQ(Crest(Spot), CrestLitAndActive);
    EXPECT_EQ(Events, std::vector<String>{"activate"}) << "the panel hears of the popup's activation";

    // A plain window that only serves to take the activation away from the popup.
    TForm Other(nullptr);
    Other.SetBounds(20, 600, 200, 100);
    Other.Show();
    ASSERT_TRUE(WaitUntil([&] { return Other.Active(); }));
    // The pointer has not moved, so only the popup's share of the look is lost: the crest falls
    // from white to 50, 50, 178, not to the idle colour.
    EXPECT_FALSE(Spot->Fill()) << "another window active clears the fill";
    EXPECT_EQ(Crest(Spot), CrestLit) << "the pointer's entry alone still lights it";
    EXPECT_EQ(Events, (std::vector<String>{"activate", "deactivate"}));

    ClickOn(Spot);
    EXPECT_TRUE(WaitUntil([&] { return Popup->Active(); })) << "a click on the highlight gives its popup the focus";
    EXPECT_TRUE(Spot->Fill());
    EXPECT_EQ(Crest(Spot), CrestLitAndActive);
}

// A class built on the popup fills its own activation slots; they come after the highlight has
// taken the activation, with the popup as sender.
class TSlotPopup : public TPopupForm {
public:
    explicit TSlotPopup(TComponent* AOwner) : TPopupForm(AOwner) {}
    // Events is held by reference in both handlers, so it must outlive every activation change of
    // the popup.
    void Hear(std::vector<String>& Events) {
        const auto Heard = [this, &Events](const char* What) {
            return [this, &Events, What](TObject* Sender) {
                // Fill is read at the moment the slot runs, which turns the order of calls into
                // text: a slot called before the highlight took the activation would record
                // "activate, not filled". A popup without a highlight also counts as not filled.
                const bool Filled = MasterHighlight && MasterHighlight->Fill();
                Events.push_back(String(What) + (Sender == this ? "" : " from another") +
                                 (Filled ? ", filled" : ", not filled"));
            };
        };
        FOnActivate = Heard("activate");
        FOnDeactivate = Heard("deactivate");
    }
};

TEST_F(THighlightGroups, APopupsOwnActivationSlotsComeAfterItsHighlightHasHeard) {
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    ShowBoard();
    std::vector<String> Events;
    auto* Popup = new TSlotPopup(Form.get());
    // The popup is wired to its highlight by hand, with no pointer involved, and before it is
    // shown; otherwise its first activation would find no highlight to fill.
    Popup->MasterHighlight = Spot;
    Popup->Hear(Events);
    Popup->Build(nullptr, 400, 300);
    Popup->ShowFocused();
    ASSERT_TRUE(WaitUntil([&] { return Popup->Active(); }));
    TForm Other(nullptr);
    Other.SetBounds(20, 600, 200, 100);
    Other.Show();
    ASSERT_TRUE(WaitUntil([&] { return Other.Active(); }));
    // Each event appears once and without " from another", which also proves that the popup itself
    // was the sender both times.
    EXPECT_EQ(Events, (std::vector<String>{"activate, filled", "deactivate, not filled"}));
}

}  // namespace
