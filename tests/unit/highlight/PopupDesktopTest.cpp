// What a real desktop adds to the popup's states: an open menu takes the pointer (the window
// system reports a leave when it opens and an enter when it closes, though the pointer did
// not move), the window manager's frame reports nothing of the pointer, and the keyboard
// goes where the window system puts it. The crossing events are sent here as the window
// system sends them; the menu is the real one, open and holding the pointer.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

class TPopupOnDesktop : public THighlightFixture {
protected:
    void SetUp() override {
        Panel = AddSpotPanel();
        Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(224, 16, 73, 161), Panel);
        Bare = AddHighlight("BareHighlight", "&Bare", htOptions, Bounds(139, 95, 65, 80));
        ShowBoard();
    }

    TPopupForm* Popup() const { return Spot->PopupDialog(); }
    bool Ticked(const char* Caption) const { return NativeAction(Entry("&Options", Caption))->isChecked(); }
    QPoint Middle(TBoardHighlight* H) const { return {H->Left() + H->Width() / 2, H->Top() + H->Height() / 2}; }

    // The entry chosen with its underlined letter from the real, open Options menu while
    // the pointer rests at Place on the board, with the crossings of the menu's grab.
    void ChooseFromOpenMenu(char Letter, QPoint Place) {
        QWidget* BoardWidget = WidgetOf(Board);
        auto* Options = static_cast<QMenu*>(NativeContainer(TopMenu("&Options")));
        Options->popup(QPoint(0, 0));
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; })) << "the menu opens";
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(BoardWidget, &Leave);
        ProcessEvents();
        QTest::keyClick(Options, Letter);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; })) << "the menu closes";
        QEnterEvent Enter(Place, BoardWidget->mapTo(BoardWidget->window(), Place), BoardWidget->mapToGlobal(Place));
        QApplication::sendEvent(BoardWidget, &Enter);
        ProcessEvents();
    }

    TRadioPanel* Panel = nullptr;
    TBoardHighlight* Spot = nullptr;
    TBoardHighlight* Bare = nullptr;
};

TEST_F(TPopupOnDesktop, MenuGrabOverARingIsNoLeaveAndItsEndNoEnter) {
    PointAt(Spot);
    ClickOn(Spot);
    ASSERT_TRUE(Popup() && Popup()->Showing() && Ticked("&Spot"));

    ChooseFromOpenMenu('s', Middle(Spot));
    EXPECT_FALSE(Popup()->Showing()) << "the ticked entry closes the popup, and the menu's end does not reopen it";
    EXPECT_FALSE(Spot->MouseInControl()) << "the ring stays idle until the pointer leaves and enters anew";
    EXPECT_FALSE(Ticked("&Spot"));

    PointAway();
    PointAt(Spot);
    EXPECT_TRUE(Popup()->Showing()) << "leaving and entering again opens the popup";
    EXPECT_FALSE(Spot->PopupPermanent());
}

TEST_F(TPopupOnDesktop, PointerMovedAwayDuringTheMenuLeavesTheRingWhenTheMenuCloses) {
    PointAt(Spot);
    ASSERT_TRUE(Popup() && Popup()->Showing());
    // The pointer goes off the board while the menu holds it; the menu closes with Esc.
    QWidget* BoardWidget = WidgetOf(Board);
    auto* Options = static_cast<QMenu*>(NativeContainer(TopMenu("&Options")));
    Options->popup(QPoint(0, 0));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(BoardWidget, &Leave);
    ProcessEvents();
    EXPECT_TRUE(Popup()->Showing()) << "opening a menu is no leave of the ring";
    QCursor::setPos(10, 790);
    QTest::keyClick(Options, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !Popup()->Showing(); }))
        << "once the menu has closed, the pointer is found elsewhere and the open popup closes";
}

TEST_F(TPopupOnDesktop, PopupClosesWhenThePointerLeavesThroughTheFrame) {
    PointAt(Spot);
    PointInto(Popup());
    ASSERT_TRUE(Popup()->CloseOnLeave());
    // Out of the client area onto the frame, which reports nothing further: the window
    // system says only that the client was left.
    const QRect Outer = NativeWidget(Popup())->frameGeometry(), Inner = NativeWidget(Popup())->geometry();
    ASSERT_LT(Outer.top(), Inner.top()) << "this platform draws a frame";
    QCursor::setPos(Inner.center().x(), Outer.top());
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(NativeWidget(Popup()), &Leave);
    ProcessEvents();
    EXPECT_TRUE(Popup()->Showing()) << "the pointer is still over the frame";

    QCursor::setPos(Inner.center().x(), Outer.top() - 40);
    EXPECT_TRUE(WaitUntil([&] { return !Popup()->Showing(); })) << "out beyond the frame, the popup closes";
    EXPECT_FALSE(Ticked("&Spot"));
}

TEST_F(TPopupOnDesktop, PointerStraightOntoTheFrameStillClosesItWhenItGoesOn) {
    PointAt(Spot);
    const QRect Outer = NativeWidget(Popup())->frameGeometry(), Inner = NativeWidget(Popup())->geometry();
    // From the ring onto the frame: the popup's client area never hears of the pointer.
    QCursor::setPos(Inner.center().x(), Outer.top());
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(WidgetOf(Board), &Leave);
    ProcessEvents();
    ASSERT_TRUE(Popup()->Showing() && Popup()->CloseOnLeave());
    QCursor::setPos(Outer.right() + 40, Outer.center().y());
    EXPECT_TRUE(WaitUntil([&] { return !Popup()->Showing(); }));
}

TEST_F(TPopupOnDesktop, ClickOnARingWhosePopupWasClosedShowsItPinned) {
    PointAt(Spot);
    NativeWidget(Popup())->close();  // the close box, with the pointer resting on the ring
    ASSERT_FALSE(Popup()->Showing());
    ASSERT_FALSE(Ticked("&Spot"));

    ClickOn(Spot);
    EXPECT_TRUE(Popup()->Showing()) << "a tick always stands for a popup on screen";
    EXPECT_TRUE(Spot->PopupPermanent());
    EXPECT_TRUE(Ticked("&Spot"));
    PointAway();
    EXPECT_TRUE(Popup()->Showing()) << "pinned";
}

TEST_F(TPopupOnDesktop, ClickGivesTheKeyboardToWhereTheOpeningPutIt) {
    struct TCase {
        TBoardHighlight* Highlight;
        const char* Expected;
    };
    // A panel with no control of its own to take the keyboard leaves it to Done, as a popup
    // without a panel does.
    for (TCase C : {TCase{Spot, "DoneButton"}, TCase{Bare, "DoneButton"}}) {
        PointAt(C.Highlight);
        // Another window takes the keyboard meanwhile, as the main window does when clicked.
        Form->SetFocus();
        ProcessEvents();
        ClickOn(C.Highlight);
        TForm* Window = C.Highlight->PopupDialog();
        ASSERT_TRUE(Window && Window->Showing());
        ASSERT_TRUE(WaitUntil([&] { return Window->Active(); }));
        TWinControl* Focused = Window->ActiveControl();
        EXPECT_EQ(Focused ? Focused->Name() : String("the frame"), C.Expected) << C.Highlight->Name();
        Window->Close();
        PointAway();
    }
}

TEST(TMenuTicks, AnEntryTickedAndUntickedLooksLikeOneNeverTicked) {
    TComponent Owner(nullptr);
    TMainMenu Menu(&Owner);
    auto* Top = new TMenuItem(&Owner);
    auto* Never = new TMenuItem(&Owner);
    auto* Once = new TMenuItem(&Owner);
    Menu.Items()->Add(Top);
    Top->Add(Never);
    Top->Add(Once);
    Once->SetChecked(true);
    EXPECT_TRUE(NativeAction(Once)->isCheckable() && NativeAction(Once)->isChecked());
    Once->SetChecked(false);
    EXPECT_EQ(NativeAction(Once)->isCheckable(), NativeAction(Never)->isCheckable()) << "no empty box stays behind";
    EXPECT_FALSE(NativeAction(Once)->isChecked());
}

}  // namespace
