// The popup's states, driven by the real pointer, clicks, buttons, the close box and the
// menu entry. The table of states and transitions:
//
// | state           | popup          | pinned | closes on leave | group lit | entry   |
// |-----------------|----------------|--------|-----------------|-----------|---------|
// | NoPopup         | none           | no     | -               | no        | no tick |
// | Hidden          | exists, hidden | stale  | no              | no        | no tick |
// | Open            | shown          | no     | no              | yes       | no tick |
// | PinnedByPointer | shown          | yes    | yes             | yes       | ticked  |
// | Pinned          | shown          | yes    | no              | yes       | ticked  |

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// The first five values are the rows of the table above. Inconsistent is what Observe returns for
// a combination of window, flags and tick that fits no row; no transition expects it, so reaching
// it fails the test.
enum TPopupState { NoPopup, Hidden, Open, PinnedByPointer, Pinned, Inconsistent };

const char* StateName(TPopupState S) {
    // The enumerator's value is the index, so the strings must stand in the order of TPopupState:
    // Pinned is 4 and reads the fifth string. A state added to the enum needs its string here, or
    // the lookup runs past the array.
    static const char* const Names[] = {"NoPopup", "Hidden", "Open", "PinnedByPointer", "Pinned", "Inconsistent"};
    return Names[S];
}

enum TEvent {
    PointerOnHighlight,
    PointerOffToBoard,
    PointerIntoPopup,
    PointerOverPopupControls,
    PointerOutOfPopup,
    ClickHighlight,
    DoneButton,
    NextButton,
    PreviousButton,
    CloseBox,
    ChooseEntry,
    ShowFirstPopup,
};

// One row of the table of transitions: Path is replayed from a fresh board, then Event is sent,
// and only the state after Event is compared. A wrong turn inside Path therefore shows up only
// through the final state or a failed assertion in Do.
struct TTransition {
    const char* Name;
    std::vector<TEvent> Path;  // from NoPopup to the starting state
    TEvent Event;
    TPopupState Expected;
};

// For example, LeaveElsewhereHides points at the highlight, which opens the popup, then sends
// PointerOffToBoard and expects Hidden. An empty Path starts with no popup built. Name becomes
// part of the test's name, so it must be unique and made of letters, digits and underscores.
const TTransition Transitions[] = {
    {"EnterBuildsAndOpens", {}, PointerOnHighlight, Open},
    {"EnterReopensAHiddenPopup", {PointerOnHighlight, PointerOffToBoard}, PointerOnHighlight, Open},
    {"EnterReopensAClosedPinnedPopupUnpinned",
     {PointerOnHighlight, ClickHighlight, DoneButton, PointerOffToBoard},
     PointerOnHighlight,
     Open},
    {"LeaveIntoThePopupPinsItByPointer", {PointerOnHighlight}, PointerIntoPopup, PinnedByPointer},
    {"LeaveElsewhereHides", {PointerOnHighlight}, PointerOffToBoard, Hidden},
    {"LeaveKeepsAPinnedPopup", {PointerOnHighlight, ClickHighlight}, PointerOffToBoard, Pinned},
    {"ClickPins", {PointerOnHighlight}, ClickHighlight, Pinned},
    {"ClickAgainStaysPinned", {PointerOnHighlight, ClickHighlight}, ClickHighlight, Pinned},
    {"EnterAgainWhileLitChangesNothing",
     {PointerOnHighlight, ClickHighlight, PointerOffToBoard},
     PointerOnHighlight,
     Pinned},
    {"MovingOverItsOwnControlsKeepsIt",
     {PointerOnHighlight, PointerIntoPopup},
     PointerOverPopupControls,
     PinnedByPointer},
    {"LeavingThePopupClosesWhatThePointerPinned", {PointerOnHighlight, PointerIntoPopup}, PointerOutOfPopup, Hidden},
    {"LeavingThePopupKeepsAClickedPopup",
     {PointerOnHighlight, ClickHighlight, PointerIntoPopup},
     PointerOutOfPopup,
     Pinned},
    {"DoneClosesAnOpenPopup", {PointerOnHighlight}, DoneButton, Hidden},
    {"DoneClosesAPinnedPopup", {PointerOnHighlight, ClickHighlight}, DoneButton, Hidden},
    {"CloseBoxClosesAnOpenPopup", {PointerOnHighlight}, CloseBox, Hidden},
    {"CloseBoxClosesWhatThePointerPinned", {PointerOnHighlight, PointerIntoPopup}, CloseBox, Hidden},
    {"CloseBoxClosesAPinnedPopup", {PointerOnHighlight, ClickHighlight}, CloseBox, Hidden},
    {"TickedEntryCloses", {PointerOnHighlight, ClickHighlight}, ChooseEntry, Hidden},
    {"TickedEntryClosesWhatThePointerPinned", {PointerOnHighlight, PointerIntoPopup}, ChooseEntry, Hidden},
    {"UntickedEntryBuildsAndPins", {}, ChooseEntry, Pinned},
    {"UntickedEntryReopensPinned", {PointerOnHighlight, PointerOffToBoard}, ChooseEntry, Pinned},
    {"UntickedEntryPinsAnOpenPopup", {PointerOnHighlight}, ChooseEntry, Pinned},
    {"NextWithOneEntryReopensPinned", {PointerOnHighlight}, NextButton, Pinned},
    {"PreviousWithOneEntryReopensPinned", {PointerOnHighlight, ClickHighlight}, PreviousButton, Pinned},
    {"ShowFirstPopupBuildsAndPins", {}, ShowFirstPopup, Pinned},
    {"ShowFirstPopupReopensPinned", {PointerOnHighlight, PointerOffToBoard}, ShowFirstPopup, Pinned},
    {"ShowFirstPopupPinsAnOpenPopup", {PointerOnHighlight}, ShowFirstPopup, Pinned},
};

class TPopupStates : public THighlightFixture, public ::testing::WithParamInterface<TTransition> {
protected:
    void SetUp() override {
        Panel = AddSpotPanel();
        // Title and type are repeated elsewhere in the class: Entry looks up "&Spot" under
        // "&Options", and Observe counts the windows captioned "Spot". Change them together.
        Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(224, 16, 73, 161), Panel);
        ShowBoard();
    }

    // Asked anew at each use, since the popup is built only by an event in the test. It is null
    // until then, so a pointer stored in SetUp would stay null.
    TPopupForm* Popup() const { return Spot->PopupDialog(); }

    // The ASSERT macros return from Do alone, not from the test that called it. Callers must wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or the remaining events would run after a failed step.
    void Do(TEvent E) {
        switch (E) {
            case PointerOnHighlight: PointAt(Spot); break;
            case PointerOffToBoard: PointAway(); break;
            case PointerIntoPopup:
                ASSERT_TRUE(Popup());
                PointInto(Popup());
                break;
            case PointerOverPopupControls:
                ASSERT_TRUE(Popup());
                // The pointer goes from control to control without leaving the popup, and comes
                // back to StatusMemo at the end. Each stop is the control's middle: a control 75
                // wide is entered at x = 37.
                for (const char* Name : {"StatusMemo", "DoneButton", "PopupStatus", "NextButton", "StatusMemo"}) {
                    auto* C = Child<TWinControl>(Popup(), Name);
                    ASSERT_TRUE(C) << Name;
                    MouseMove(NativeWidget(C), C->Width() / 2, C->Height() / 2);
                }
                break;
            // The same movement as PointerOffToBoard. The two events differ only in where Path
            // left the pointer: inside the popup here, on the highlight there.
            case PointerOutOfPopup: PointAway(); break;
            case ClickHighlight: ClickOn(Spot); break;
            case DoneButton:
                ASSERT_TRUE(Popup());
                ClickOn(Child<TButton>(Popup(), "DoneButton"));
                break;
            case NextButton:
                ASSERT_TRUE(Popup());
                ClickOn(Child<TButton>(Popup(), "NextButton"));
                break;
            case PreviousButton:
                ASSERT_TRUE(Popup());
                ClickOn(Child<TButton>(Popup(), "PreviousButton"));
                break;
            case CloseBox:
                ASSERT_TRUE(Popup());
                // Qt sends a close event for this call, as it does when the user clicks the
                // window's close box, so the popup's own handling of closing is exercised.
                NativeWidget(Popup())->close();
                break;
            case ChooseEntry:
                ASSERT_TRUE(Entry("&Options", "&Spot"));
                NativeAction(Entry("&Options", "&Spot"))->trigger();
                break;
            case ShowFirstPopup:
                // The message carries zeros in both parameters, so the highlight to show has to be
                // set on the board before it is sent.
                Board->SetFirst(Spot);
                Board->Perform(WM_SHOWFIRSTPOPUP, 0, 0);
                break;
        }
        // Lets queued events run before the next step or before Observe looks, so that a state
        // still on its way is not taken for the result.
        ProcessEvents();
    }

    // What the user sees (the window, the tick) together with the flags behind the looks.
    TPopupState Observe(std::string& Detail) const {
        TMenuItem* E = Entry("&Options", "&Spot");
        // A missing entry counts as not ticked, which lets the states without a tick be recognised
        // even when the menu has no such entry.
        const bool Ticked = E && NativeAction(E)->isChecked();
        const bool Shown = Popup() && Popup()->Showing();
        const bool IsPinned = Spot->PopupPermanent();
        const bool CloseOnLeave = Popup() && Popup()->CloseOnLeave();
        const bool Lit = Spot->MouseInControl();
        // Filled before the first return, so even an Inconsistent result comes with the values
        // that led to it. A pinned popup reads "popup shown, pinned 1, closes on leave 0, lit 1,
        // ticked 1, windows captioned 1".
        Detail = std::string("popup ") + (Popup() ? (Shown ? "shown" : "hidden") : "none") + ", pinned " +
                 std::to_string(IsPinned) + ", closes on leave " + std::to_string(CloseOnLeave) + ", lit " +
                 std::to_string(Lit) + ", ticked " + std::to_string(Ticked) + ", windows captioned " +
                 std::to_string(VisibleWindowsCaptioned("Spot"));
        // Compares the flag with the windows really on screen. A shown popup needs exactly one
        // window with its caption; a second one, or one left over after hiding, is Inconsistent.
        if (VisibleWindowsCaptioned("Spot") != (Shown ? 1 : 0)) return Inconsistent;
        if (!Popup()) return !IsPinned && !Lit && !Ticked ? NoPopup : Inconsistent;
        // IsPinned is not looked at here: the flag may still be set from before the popup closed,
        // and either value counts as Hidden.
        if (!Shown) return !CloseOnLeave && !Lit && !Ticked ? Hidden : Inconsistent;
        if (!Lit) return Inconsistent;
        // From here the popup is shown and its group lit, so three flags decide. Of their eight
        // combinations three are states; the other five, such as pinned without a tick, fall
        // through to Inconsistent.
        if (!IsPinned && !CloseOnLeave && !Ticked) return Open;
        if (IsPinned && CloseOnLeave && Ticked) return PinnedByPointer;
        if (IsPinned && !CloseOnLeave && Ticked) return Pinned;
        return Inconsistent;
    }

    TRadioPanel* Panel = nullptr;
    TBoardHighlight* Spot = nullptr;
};

TEST_P(TPopupStates, Transition) {
    const TTransition& T = GetParam();
    std::string Detail;
    for (TEvent E : T.Path) ASSERT_NO_FATAL_FAILURE(Do(E));
    ASSERT_NO_FATAL_FAILURE(Do(T.Event));
    // Names are compared instead of enum values so that a failure prints words. Observe runs as
    // part of the comparison, before the message is streamed, so Detail is already filled.
    EXPECT_STREQ(StateName(Observe(Detail)), StateName(T.Expected)) << Detail;
}

INSTANTIATE_TEST_SUITE_P(Table, TPopupStates, ::testing::ValuesIn(Transitions),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
