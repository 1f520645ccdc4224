// The board view without the pointer: jumpers set with the keyboard on the radio panel of
// a highlight's popup, and the board, the highlight and the jumpers as assistive
// technology finds them through Qt's accessibility interfaces.

#include <QAccessible>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/jumper/JumperFixtures.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// Every test starts with the window loaded in radio mode and its popup still closed, so a test can
// set jumpers before it opens the popup.
class TJumperAccess : public ::testing::Test, protected TRangeWindow {
protected:
    // A failed ASSERT inside Load returns from Load alone; the wrapper makes SetUp stop too.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Load(true)); }

    // The popup opens as the pointer would open it, and gives its panel the keyboard.
    void OpenPopup() {
        // Key events go straight to the panel's widget, so the test waits until the panel really
        // has the focus before it sends one.
        ASSERT_NO_FATAL_FAILURE(TRangeWindow::OpenPopup());
        ASSERT_TRUE(WaitUntil([&] { return Panel->Focused(); })) << "the popup gives its radio panel the keyboard";
    }

    void Key(int QtKey, bool Shift = false) { KeyClick(WidgetOf(Panel), QtKey, Shift); }

    // Black dots on the frame two pixels outside each jumper, where only the mark draws.
    std::vector<int> MarkDots() {
        // For J1, 34 x 18 at (4, 6), the frame runs from (2, 4) to (39, 25), as QRect's right and
        // bottom are the last pixels inside. J2's frame starts at column 52, so neighbouring
        // frames never share a dot.
        const QImage Shown = WidgetOf(Panel)->grab().toImage();
        std::vector<int> Dots;
        for (TTwoJumper* Jumper : J) {
            const TRect B = Jumper->BoundsRect();
            const QRect Frame(B.Left - 2, B.Top - 2, B.Width() + 4, B.Height() + 4);
            int N = 0;
            for (int X = Frame.left(); X <= Frame.right(); ++X)
                for (int Y = Frame.top(); Y <= Frame.bottom(); ++Y) {
                    const bool OnFrame =
                        X == Frame.left() || X == Frame.right() || Y == Frame.top() || Y == Frame.bottom();
                    // The mask drops the alpha byte, so opaque black counts as 0. Points of a
                    // frame that fall outside the grabbed picture are skipped.
                    if (OnFrame && Shown.valid(X, Y) && (Shown.pixel(X, Y) & 0xFFFFFF) == 0) ++N;
                }
            Dots.push_back(N);
        }
        return Dots;
    }
    // The jumper that shows the mark, or -1; fails on more than one.
    int MarkShown() {
        int Marked = -1;
        const auto Dots = MarkDots();
        // Eight dots or more count as the mark, none as no mark, and one to seven fail as stray
        // drawing.
        for (int I = 0; I < 3; ++I)
            if (Dots[I] >= 8) {
                EXPECT_EQ(Marked, -1) << "two jumpers show the mark";
                Marked = I;
            } else {
                EXPECT_EQ(Dots[I], 0) << "jumper " << I + 1 << " shows stray dots around it";
            }
        return Marked;
    }
    // Finds the jumper by its place among the panel's controls, which include the labels too, and
    // returns null when the panel has no accessible interface.
    QAccessibleInterface* Jumper(int I) {
        QAccessibleInterface* P = QAccessible::queryAccessibleInterface(NativeWidget(Panel));
        return P ? P->child(Panel->IndexOfControl(J[I])) : nullptr;
    }
};

// The second jumper is closed before the popup opens, so the mark must start on index 1 instead of
// on the first jumper.
TEST_F(TJumperAccess, ArrowsChooseAsTheyMoveAndSpaceClicksTheMarkedJumper) {
    J[1]->SetClosed(true);
    OpenPopup();
    // One key press and everything that must hold after it. The steps run on the same window, so
    // each starts from the state the one before it left.
    struct TStep {
        const char* Keys;
        int Key;
        bool Shift;
        int Mark;  // the jumper the mark stands on, -1 for none
        std::vector<bool> Closed;
        std::vector<String> RadioChanges;  // all so far
    };
    // Each list extends the one before by a single name. A step that repeats the list of the step
    // before it therefore says that its key reported no change.
    const std::vector<String> None, A{"J3"}, B{"J3", "J1"}, C{"J3", "J1", "J3"}, D{"J3", "J1", "J3", "J2"},
        E{"J3", "J1", "J3", "J2", "J1"};
    // The mark goes 1, 2, then round the end to 0 and back round the start to 2. Arrows close the
    // jumper they reach, while Space on a closed one leaves it closed, as a radio group does. Tab
    // takes the mark away but not the choice, and Shift+Tab brings it back to the closed jumper.
    const TStep Steps[] = {
        {"(the popup opens)", 0, false, 1, {false, true, false}, None},
        {"Right", Qt::Key_Right, false, 2, {false, false, true}, A},
        {"Space on the closed one", Qt::Key_Space, false, 2, {false, false, true}, A},
        {"Down, round the end", Qt::Key_Down, false, 0, {true, false, false}, B},
        {"Up, round the start", Qt::Key_Up, false, 2, {false, false, true}, C},
        {"Left", Qt::Key_Left, false, 1, {false, true, false}, D},
        {"Left", Qt::Key_Left, false, 0, {true, false, false}, E},
        {"Space again", Qt::Key_Space, false, 0, {true, false, false}, E},
        {"Tab, away from the panel", Qt::Key_Tab, false, -1, {true, false, false}, E},
        {"Shift+Tab, back", Qt::Key_Tab, true, 0, {true, false, false}, E},
    };
    for (const TStep& S : Steps) {
        // Key 0 sends nothing, so the first step checks the popup just as it opened.
        if (S.Key) Key(S.Key, S.Shift);
        ProcessEvents();
        EXPECT_EQ(MarkShown(), S.Mark) << "after " << S.Keys;
        EXPECT_EQ(States(), S.Closed) << "after " << S.Keys;
        EXPECT_EQ(Form.RadioChanges, S.RadioChanges) << "after " << S.Keys;
        // Focus as assistive technology sees it must agree with the drawn mark; at -1 no jumper
        // may report it.
        for (int I = 0; I < 3; ++I)
            EXPECT_EQ(Jumper(I)->state().focused, I == S.Mark) << "jumper " << I + 1 << " after " << S.Keys;
    }
}

TEST_F(TJumperAccess, TheMarkFollowsThePointersClick) {
    OpenPopup();
    EXPECT_EQ(MarkShown(), 0) << "with no jumper closed, the mark starts on the first";
    // The click leaves the mark on index 2, so Left must go to index 1 and close it. If the
    // keyboard kept a position of its own, still at 0, Left would wrap round to the third jumper.
    ClickJumper(2);
    ProcessEvents();
    EXPECT_EQ(MarkShown(), 2);
    Key(Qt::Key_Left);
    Key(Qt::Key_Space);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
}

// The name is the layout's title '&Input Range' without its ampersand, and the description is the
// panel's two lines joined by a line break.
TEST_F(TJumperAccess, TheBoardAndItsHighlightAsAssistiveTechnologyFindsThem) {
    QAccessibleInterface* B = QAccessible::queryAccessibleInterface(NativeWidget(Board));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->role(), QAccessible::Graphic);
    EXPECT_EQ(B->text(QAccessible::Name), "The card");
    ASSERT_EQ(B->childCount(), 1);
    QAccessibleInterface* A = B->child(0);
    EXPECT_EQ(A->role(), QAccessible::Button);
    EXPECT_EQ(A->text(QAccessible::Name), "Input Range");
    EXPECT_EQ(A->text(QAccessible::Description), "Close one jumper.\nThen close the popup.");
    EXPECT_FALSE(A->state().checked);

    // Pressed through its action, as by a click: the popup opens pinned.
    A->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // ASSERT rather than EXPECT, because the lines below dereference the dialog.
    ASSERT_NE(H->PopupDialog(), nullptr);
    EXPECT_TRUE(H->PopupDialog()->Visible());
    EXPECT_TRUE(H->PopupPermanent());
    EXPECT_TRUE(A->state().checked) << "checked while its popup is pinned";
    // The new text differs from the layout's lines, so the description has to come from the memo
    // as it is now.
    Panel->GetLinkedMemo()->SetText("Range set.");
    EXPECT_EQ(A->text(QAccessible::Description), "Range set.") << "the popup's text, once there is one";
    H->PopupDialog()->Close();
    EXPECT_FALSE(A->state().checked) << "not once its popup has closed";
}

// J1 has no hint and takes '&Wide' from the label below it, J2's hint wins over its label
// 'Narrow', and J3 takes 'Unipolar'.
TEST_F(TJumperAccess, JumpersAreNamedAndToggledAsTheUserSeesThem) {
    OpenPopup();
    const char* const Names[] = {"Wide", "Five volts", "Unipolar"};
    for (int I = 0; I < 3; ++I) {
        QAccessibleInterface* A = Jumper(I);
        ASSERT_NE(A, nullptr);
        EXPECT_EQ(A->role(), QAccessible::CheckBox) << "jumper " << I + 1;
        EXPECT_EQ(A->text(QAccessible::Name), Names[I]) << "the hint, or else the nearest label";
        EXPECT_EQ(A->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    }
    Jumper(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    Jumper(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false})) << "the radio group follows";
    // Closing J2 also opens J3, yet only the jumper that closes is reported.
    EXPECT_EQ(Form.RadioChanges, (std::vector<String>{"J3", "J2"}));
    for (int I = 0; I < 3; ++I) EXPECT_EQ(Jumper(I)->state().checked, I == 1) << "checked while closed";
}

}  // namespace
