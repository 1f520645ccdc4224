// What a popup looks like when it opens: its caption, tag, frame, size, the children with
// their names, places and anchors, its text, and where it stands on the screen.
//
// The offscreen platform frames a window with 2 pixels on each side, so a client area is
// 4 x 4 pixels smaller than the window.

#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

struct TChildSpec {
    String Name;
    String ClassName;
    TRect Place;
    TAnchors Anchors;
};

struct TLayoutCase {
    const char* Name;
    TPoint PanelSize;  // 0 x 0: no radio panel
    TPoint Outer, Client;
    std::vector<TChildSpec> Children;  // in the popup's child order
};

const TAnchors Bottom = akBottom;
const TLayoutCase LayoutCases[] = {
    // 242 x 183 asked for; the window's minimum of 244 x 200 (outer) makes the client area
    // 13 pixels taller, and that space opens between the panel and the text box.
    {"Panel242x9GrowsToTheMinimum",
     {242, 9},
     {246, 200},
     {242, 196},
     {{"SpotPanel", "TRadioPanel", Bounds(0, 0, 242, 9), akLeft | akTop},
      {"PopupStatus", "TStatusBar", Bounds(0, 177, 242, 19), akLeft | akRight | akBottom},
      {"PreviousButton", "TButton", Bounds(10, 151, 69, 26), akLeft | akBottom},
      {"NextButton", "TButton", Bounds(86, 151, 69, 26), Bottom},
      {"DoneButton", "TButton", Bounds(163, 151, 69, 26), akRight | akBottom},
      {"StatusMemo", "TMemo", Bounds(6, 25, 230, 120), akLeft | akTop | akRight | akBottom}}},
    // Big enough that the minimum changes nothing: panel, 3, text box, 6, buttons, status.
    {"Panel250x30KeepsItsSize",
     {250, 30},
     {254, 208},
     {250, 204},
     {{"SpotPanel", "TRadioPanel", Bounds(0, 0, 250, 30), akLeft | akTop},
      {"PopupStatus", "TStatusBar", Bounds(0, 185, 250, 19), akLeft | akRight | akBottom},
      {"PreviousButton", "TButton", Bounds(10, 159, 69, 26), akLeft | akBottom},
      {"NextButton", "TButton", Bounds(90, 159, 69, 26), Bottom},
      {"DoneButton", "TButton", Bounds(171, 159, 69, 26), akRight | akBottom},
      {"StatusMemo", "TMemo", Bounds(6, 33, 238, 120), akLeft | akTop | akRight | akBottom}}},
    // Without a panel the window is 244 x 203 and the text box 120 pixels high.
    {"NoPanel",
     {0, 0},
     {244, 203},
     {240, 199},
     {{"PopupStatus", "TStatusBar", Bounds(0, 180, 240, 19), akLeft | akRight | akBottom},
      {"PreviousButton", "TButton", Bounds(10, 154, 69, 26), akLeft | akBottom},
      {"NextButton", "TButton", Bounds(85, 154, 69, 26), Bottom},
      {"DoneButton", "TButton", Bounds(161, 154, 69, 26), akRight | akBottom},
      {"StatusMemo", "TMemo", Bounds(6, 28, 228, 120), akLeft | akTop | akRight | akBottom}}},
};

class TPopupLayout : public THighlightFixture, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(TPopupLayout, OpensWithItsChildrenInPlace) {
    const TLayoutCase& C = GetParam();
    TRadioPanel* Panel = nullptr;
    if (C.PanelSize.X) Panel = AddPanel("SpotPanel", Bounds(465, 200, C.PanelSize.X, C.PanelSize.Y), "About the spot");
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot && more", htOptions, Bounds(224, 16, 73, 161), Panel);
    ShowBoard();
    PointAt(Spot);
    TPopupForm* Popup = Spot->PopupDialog();
    ASSERT_TRUE(Popup && Popup->Showing()) << "the pointer on a highlight opens its popup";
    ASSERT_EQ(Popup->FrameExtra(), (TPoint{4, 4})) << "this test knows the offscreen platform's frame";

    EXPECT_EQ(Popup->ClassName(), "TPopupForm");
    EXPECT_EQ(Popup->Caption(), "Spot  more") << "the caption is the title without its ampersands";
    EXPECT_EQ(Popup->Tag(), 0) << "the tag is the ordinal of htOptions";
    EXPECT_EQ(Popup->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(Popup->FormStyle(), fsStayOnTop);
    EXPECT_FALSE(Popup->AutoScroll());
    EXPECT_EQ(Popup->Width(), C.Outer.X);
    EXPECT_EQ(Popup->Height(), C.Outer.Y);
    EXPECT_EQ(Popup->ClientWidth(), C.Client.X);
    EXPECT_EQ(Popup->ClientHeight(), C.Client.Y);
    EXPECT_EQ(Popup->MinWidth(), C.Outer.X) << "the popup never gets smaller than it opened";
    EXPECT_EQ(Popup->MinHeight(), C.Outer.Y);
    EXPECT_EQ(Popup->PopupStatus, Child<TStatusBar>(Popup, "PopupStatus"));

    ASSERT_EQ(Popup->ControlCount(), int(C.Children.size()));
    for (size_t I = 0; I < C.Children.size(); ++I) {
        const TChildSpec& S = C.Children[I];
        TControl* Actual = Popup->Controls(int(I));
        SCOPED_TRACE(S.Name);
        EXPECT_EQ(Actual->Name(), S.Name) << "the children are built in order: status, buttons, text box";
        EXPECT_EQ(Actual->ClassName(), S.ClassName);
        EXPECT_EQ(Actual->BoundsRect(), S.Place);
        EXPECT_EQ(Actual->Anchors(), S.Anchors);
        EXPECT_TRUE(Actual->Visible());
    }
    EXPECT_EQ(Child<TButton>(Popup, "PreviousButton")->Caption(), "Previous");
    EXPECT_EQ(Child<TButton>(Popup, "NextButton")->Caption(), "Next");
    EXPECT_EQ(Child<TButton>(Popup, "DoneButton")->Caption(), "Done");
    auto* Memo = Child<TMemo>(Popup, "StatusMemo");
    EXPECT_TRUE(Memo->ReadOnly());
    EXPECT_EQ(Memo->ScrollBars(), ssVertical);
    EXPECT_EQ(Memo->Text(), Panel ? "About the spot" : "") << "the text box shows the panel's lines";
    ASSERT_EQ(Popup->PopupStatus->PanelCount(), 1);
    EXPECT_EQ(Popup->PopupStatus->Panels(0).Text, "");
    EXPECT_EQ(Popup->PopupStatus->Panels(0).Bevel, pbNone);

    TWinControl* Focus = Child<TButton>(Popup, "DoneButton");
    EXPECT_TRUE(WaitUntil([&] { return Focus->Focused(); }))
        << "the keyboard goes to Done: the panel has no control of its own to take it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TPopupLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// Where a popup opens on a screen of 800 x 800, for a main window shown at WindowAt. The
// board stood at 134, 98 at its first paint and centres at 50, 57: a popup opens where its
// panel stood on the screen, moved by as much as the board, that is 84, 41 up and left of
// it; without a panel at the board's left edge, 38 pixels below its bottom edge. A popup
// with a 242 x 9 panel is 246 x 200 pixels; one that would leave the screen is pushed back.
constexpr int Beside = -1;
struct TPlaceCase {
    const char* Name;
    TPoint WindowAt;
    TPoint PanelAt;   // in the main window's client area; negative X: no panel
    TPoint Expected;  // Beside: where the panel (or the board) stood on the screen
};

const TPlaceCase PlaceCases[] = {
    {"WhereThePanelStood", {0, 0}, {465, 200}, {Beside, Beside}},
    {"MovedWindowTakesItsPopupAlong", {150, 120}, {465, 200}, {Beside, Beside}},
    {"LeftClampedToZero", {0, 0}, {40, 200}, {0, Beside}},
    {"RightFlushWithTheScreen", {300, 0}, {465, 300}, {554, Beside}},
    {"TopClampedToZero", {0, 0}, {465, 0}, {Beside, 0}},
    {"BottomFlushWithTheScreen", {0, 450}, {465, 200}, {Beside, 600}},
    {"NoPanelBelowTheBoard", {0, 0}, {-1, 0}, {Beside, Beside}},
    {"NoPanelBelowTheBoardOfAMovedWindow", {200, 100}, {-1, 0}, {Beside, Beside}},
};

class TPopupPlace : public THighlightFixture, public ::testing::WithParamInterface<TPlaceCase> {};

TEST_P(TPopupPlace, OpensBesideItsSpotAndOnTheScreen) {
    const TPlaceCase& C = GetParam();
    ASSERT_EQ(Screen->Width(), 800);
    ASSERT_EQ(Screen->Height(), 800);
    TRadioPanel* Panel = C.PanelAt.X < 0 ? nullptr : AddPanel("SpotPanel", Bounds(C.PanelAt.X, C.PanelAt.Y, 242, 9));
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(224, 16, 73, 161), Panel);
    ShowBoard(C.WindowAt);
    ASSERT_EQ(Board->DesignedL, DesignedLeft);
    ASSERT_EQ(Board->DesignedT, DesignedTop);
    // Where a user saw the panel (or the board) on the screen, as the window system has it,
    // before the panel moves into its popup.
    QPoint Seen = Panel ? NativeWidget(Panel)->mapToGlobal(QPoint(BoardLeft - DesignedLeft, BoardTop - DesignedTop))
                        : WidgetOf(Board)->mapToGlobal(QPoint(0, Board->Height() + 38));
    PointAt(Spot);
    TPopupForm* Popup = Spot->PopupDialog();
    ASSERT_TRUE(Popup && Popup->Showing());
    ProcessEvents();
    EXPECT_EQ(Popup->Left(), C.Expected.X == Beside ? Seen.x() : C.Expected.X);
    EXPECT_EQ(Popup->Top(), C.Expected.Y == Beside ? Seen.y() : C.Expected.Y);
}

INSTANTIATE_TEST_SUITE_P(Places, TPopupPlace, ::testing::ValuesIn(PlaceCases),
                         [](const auto& Info) { return String(Info.param.Name); });

using TPopupReopen = THighlightFixture;

TEST_F(TPopupReopen, AtThePlaceAndSizeItWasClosedWithTheSameContentNotPinned) {
    TRadioPanel* Panel = AddSpotPanel();
    TBoardHighlight* Spot = AddHighlight("SpotHighlight", "&Spot", htOptions, Bounds(224, 16, 73, 161), Panel);
    ShowBoard();
    PointAt(Spot);
    TPopupForm* Popup = Spot->PopupDialog();
    ASSERT_TRUE(Popup);
    ClickOn(Spot);
    Popup->SetBounds(100, 120, 300, 260);
    ASSERT_TRUE(WaitUntil([&] { return Popup->Width() == 300 && Popup->Height() == 260; }));
    ClickOn(Child<TButton>(Popup, "DoneButton"));
    ASSERT_FALSE(Popup->Showing());
    PointAway();
    PointAt(Spot);
    ASSERT_EQ(Spot->PopupDialog(), Popup) << "a popup is built once and shown again";
    EXPECT_TRUE(Popup->Showing());
    EXPECT_EQ(Popup->BoundsRect(), Bounds(100, 120, 300, 260)) << "a user's move and resize survive closing";
    EXPECT_FALSE(Spot->PopupPermanent()) << "a reopened popup is not pinned";
    EXPECT_EQ(Child<TMemo>(Popup, "StatusMemo")->Text(), "About the spot");
    EXPECT_EQ(Child<TButton>(Popup, "DoneButton")->BoundsRect(), Bounds(300 - 4 - 79, 260 - 4 - 45, 69, 26))
        << "Done keeps to the bottom right corner of a resized popup";
    EXPECT_EQ(Panel->Parent(), Popup) << "the panel stays in its popup";
}

}  // namespace
