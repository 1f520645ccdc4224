// References that do not own their targets clear themselves when the target dies: the
// board's First, a highlight's radio panel and menu entry, the supporter's dialogs. Each
// case ends in a use of a dead object (reported by AddressSanitizer) where one does not.

#include <QAction>
#include <QPointer>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeMenu.h"

namespace {

class TDeadReferences : public THighlightFixture {};

TEST_F(TDeadReferences, ShowFirstPopupAfterTheFirstHighlightWasDeleted) {
    TBoardHighlight* First = AddHighlight("FirstSpot", "&First", htOptions, Bounds(10, 10, 65, 65));
    Board->SetFirst(First);
    ShowBoard();
    delete First;
    EXPECT_EQ(Board->First(), nullptr) << "the board's First clears itself when that highlight dies";

    Board->Perform(WM_SHOWFIRSTPOPUP, 0, 0);
    EXPECT_EQ(VisibleWindowsCaptioned("First"), 0) << "with no First, the message does nothing";
}

TEST_F(TDeadReferences, TheEntryOfADeletedHighlightGoesAway) {
    TBoardHighlight* Spot = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    ShowBoard();
    TMenuItem* Item = Entry("&Options", "&Spot");
    ASSERT_NE(Item, nullptr);
    QPointer<QAction> Action = NativeAction(Item);

    delete Spot;
    EXPECT_EQ(Entry("&Options", "&Spot"), nullptr) << "the entry of a deleted highlight leaves its menu";
    // Choosing it, were it still there, would call the dead highlight.
    if (Action) Action->trigger();
    EXPECT_EQ(VisibleWindowsCaptioned("Spot"), 0);
}

TEST_F(TDeadReferences, ALinkedHighlightTakesTheEntryOver) {
    const auto [Made, Partner] = AddLinkedSpots();
    ShowBoard();
    ASSERT_EQ(Made->MenuItem(), Entry("&Options", "&Spot")) << "the highlight painted first makes the entry";

    delete Made;
    TMenuItem* Item = Entry("&Options", "&Spot");
    ASSERT_NE(Item, nullptr) << "the spot lives on in its partner, and so does its entry";
    EXPECT_EQ(Partner->MenuItem(), Item);
    NativeAction(Item)->trigger();
    ASSERT_NE(Partner->PopupDialog(), nullptr);
    EXPECT_TRUE(Partner->PopupDialog()->Showing()) << "the entry now opens the partner's popup";
    EXPECT_TRUE(NativeAction(Item)->isChecked());
}

// Choosing a highlight's entry plays the pointer's visit: enter, pin, leave. The
// application's handler of the enter may free the highlight; nothing after it may touch it.
TEST_F(TDeadReferences, AHighlightFreedByItsEnterHandlerWhenItsEntryIsChosen) {
    TBoardHighlight* Spot = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    TBoardHighlight* Other = AddHighlight("Other", "&Other", htOptions, Bounds(200, 60, 65, 65));
    ShowBoard();
    int Entered = 0;
    Spot->OnMouseEnter = [&](TObject* Sender) {
        ++Entered;
        delete Sender;
    };
    TMenuItem* Item = Entry("&Options", "&Spot");
    ASSERT_NE(Item, nullptr);
    NativeAction(Item)->trigger();
    EXPECT_EQ(Entered, 1) << "the handler ran and freed the highlight";
    EXPECT_EQ(VisibleWindowsCaptioned("Spot"), 0) << "no popup of a dead highlight";

    NativeAction(Entry("&Options", "&Other"))->trigger();
    ASSERT_NE(Other->PopupDialog(), nullptr);
    EXPECT_TRUE(Other->PopupDialog()->Showing()) << "the other highlight's entry still works";
}

TEST_F(TDeadReferences, EnteringALinkedHighlightAfterThePopupHoldingTheSharedPanelDied) {
    TRadioPanel* Panel = AddSpotPanel();
    const auto [Holder, Partner] = AddLinkedSpots(Panel);
    ShowBoard();
    PointAt(Holder);
    ASSERT_TRUE(Holder->PopupDialog() && Holder->PopupDialog()->Showing());
    ASSERT_EQ(Panel->Parent(), Holder->PopupDialog()) << "the shared panel moved into the holder's popup";
    PointAway();

    delete Holder;  // its popup goes with it, and the panel that the popup held
    EXPECT_EQ(Partner->RadioPanel(), nullptr) << "the partner's reference to the dead panel cleared itself";

    PointAt(Partner);
    TPopupForm* Popup = Partner->PopupDialog();
    ASSERT_NE(Popup, nullptr) << "the partner builds a popup of its own";
    EXPECT_TRUE(Popup->Showing());
    EXPECT_EQ(Popup->Caption(), "Spot");
    EXPECT_EQ(VisibleWindowsCaptioned("Spot"), 1);
}

TEST_F(TDeadReferences, APopupThatDiesOpenLeavesItsGroupIdle) {
    const auto [Holder, Partner] = AddLinkedSpots();
    ShowBoard();
    PointAt(Holder);
    ClickOn(Holder);
    ASSERT_TRUE(Holder->PopupDialog() && Holder->PopupDialog()->Showing());
    ASSERT_TRUE(Partner->MouseInControl());

    delete Holder;
    EXPECT_FALSE(Partner->MouseInControl()) << "the group's popup died, as good as closed";
    EXPECT_FALSE(Partner->Fill());
    EXPECT_FALSE(NativeAction(Entry("&Options", "&Spot"))->isChecked()) << "nothing of the group is pinned";

    PointAt(Partner);
    ASSERT_NE(Partner->PopupDialog(), nullptr) << "entering the partner opens a popup again";
    EXPECT_TRUE(Partner->PopupDialog()->Showing());
}

TEST_F(TDeadReferences, TheLinkedTextBoxOfAPanelMovedOutOfItsPopup) {
    TRadioPanel* Panel = AddSpotPanel();
    TBoardHighlight* Spot = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 65, 65), Panel);
    ShowBoard();
    PointAt(Spot);
    PointAway();
    ASSERT_NE(Panel->GetLinkedMemo(), nullptr);

    // An application takes its panel back before the popup goes.
    Panel->SetParent(Form.get());
    delete Spot;
    EXPECT_EQ(Panel->GetLinkedMemo(), nullptr) << "the panel forgets the text box of the dead popup";
}

TEST_F(TDeadReferences, AMenuFreedBeforeItsBoardAndHighlights) {
    TBoardHighlight* Spot = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    ShowBoard();
    ASSERT_EQ(Spot->Menu(), Menu);

    delete Menu;
    Menu = nullptr;
    EXPECT_EQ(Board->Menu(), nullptr);
    EXPECT_EQ(Spot->Menu(), nullptr);
    EXPECT_EQ(Form->Menu(), nullptr) << "the window shows no menu bar any more";
    // Previous and Next look through the menu; without one they do nothing.
    PointAt(Spot);
    ClickOn(Child<TButton>(Spot->PopupDialog(), "NextButton"));
    EXPECT_TRUE(Spot->PopupDialog()->Showing());
}

}  // namespace
