// Controls as assistive technology finds them through Qt's accessibility interfaces:
// windowless and windowed children in child order under their parent, each with the role,
// name, states and place that it describes, actions that act as the user would, and an
// interface that goes when its control leaves.

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// A windowless switch that describes itself as a toggle button and can be toggled.
class TSwitch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    String ClassName() const override { return "TSwitch"; }
    // Extends the base class's description, which already supplies the name and the common states.
    // On is read at each call, so the checked state is current whenever the description is
    // requested.
    TAccessibleInfo DescribeAccessible() override {
        TAccessibleInfo Info = TGraphicControl::DescribeAccessible();
        Info.Role = arToggleButton;
        if (On) Info.States |= asChecked;
        // The action captures the switch itself, so it must not be run once the switch has been
        // deleted.
        Info.Actions.push_back({aaToggle, [this] { On = !On; }, ""});
        return Info;
    }
    bool On = false;
};

// Qt keeps one interface for each object and returns it again, which is why the tests can compare
// these pointers directly.
QAccessibleInterface* Of(TWinControl* Control) { return QAccessible::queryAccessibleInterface(NativeWidget(Control)); }

std::vector<QAccessibleInterface*> Children(QAccessibleInterface* Parent) {
    std::vector<QAccessibleInterface*> List;
    for (int I = 0; I < Parent->childCount(); ++I) List.push_back(Parent->child(I));
    return List;
}

// The form's client area holds Title, Group and Ok in that order, and Switch sits inside Group.
// The form owns all four, so the raw pointers need no cleanup. Only Group and Ok have native
// widgets; Title and Switch are reachable only as children of their parent's interface.
class TAccessibleTree : public ::testing::Test {
protected:
    void SetUp() override {
        Form = ShownForm(300, 200);
        Form->SetCaption("Ranges");
        Title = new TLabel(Form.get());
        Title->SetParent(Form.get());
        Title->SetBounds(10, 10, 100, 20);
        // The caption holds both kinds of ampersand: a single one, which marks the accelerator and
        // is dropped, and a double one, which shows as one "&".
        Title->SetCaption("&Range && limits");
        Group = new TPanel(Form.get());
        Group->SetParent(Form.get());
        Group->SetBounds(10, 40, 200, 100);
        Group->SetHint("Input ranges");
        Switch = new TSwitch(Form.get());
        Switch->SetParent(Group);
        Switch->SetBounds(20, 30, 40, 20);
        Switch->SetCaption("&Wide");
        Ok = new TButton(Form.get());
        Ok->SetParent(Form.get());
        Ok->SetCaption("OK");
        Ok->SetBounds(220, 160, 70, 25);
        ProcessEvents();
        Client = QAccessible::queryAccessibleInterface(NativeClient(Form.get()));
        // An ASSERT that fails in SetUp keeps the test body from running, so the tests can use
        // Client without checking it.
        ASSERT_NE(Client, nullptr);
    }

    std::unique_ptr<TForm> Form;
    TLabel* Title = nullptr;
    TPanel* Group = nullptr;
    TSwitch* Switch = nullptr;
    TButton* Ok = nullptr;
    QAccessibleInterface* Client = nullptr;
};

TEST_F(TAccessibleTree, ChildrenStandInChildOrderWithTheirRolesNamesAndPlaces) {
    QAccessibleInterface* Frame = Of(Form.get());
    EXPECT_EQ(Frame->role(), QAccessible::Dialog) << "a window beside the main window is a dialog";
    EXPECT_EQ(Frame->text(QAccessible::Name), "Ranges");
    EXPECT_GE(Frame->indexOfChild(Client), 0) << "the client area is a child of the frame";

    const auto Kids = Children(Client);
    // There are three children and not four, because the switch belongs to the panel and must not
    // appear at this level too.
    ASSERT_EQ(Kids.size(), 3u);
    EXPECT_EQ(Kids[0]->role(), QAccessible::StaticText);
    EXPECT_EQ(Kids[0]->text(QAccessible::Name), "Range & limits") << "a label reads as it shows";
    EXPECT_EQ(Kids[1], Of(Group));
    EXPECT_EQ(Kids[1]->role(), QAccessible::Pane);
    EXPECT_EQ(Kids[1]->text(QAccessible::Name), "Input ranges") << "the hint names a control";
    EXPECT_EQ(Kids[2], Of(Ok)) << "a native control keeps Qt's own interface";
    EXPECT_EQ(Kids[2]->role(), QAccessible::Button);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Client->indexOfChild(Kids[I]), I);
        EXPECT_EQ(Kids[I]->parent(), Client) << "child " << I;
    }

    QAccessibleInterface* S = Of(Group)->child(0);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->parent(), Of(Group));
    EXPECT_EQ(S->role(), QAccessible::CheckBox) << "Qt shows a toggle button as a check box";
    EXPECT_EQ(S->text(QAccessible::Name), "Wide") << "without a hint, the caption names it";
    // Accessible rectangles are in screen coordinates, so the switch's place in the panel, (20,
    // 30), is mapped from the panel's widget to the screen.
    const QPoint Origin = NativeWidget(Group)->mapToGlobal(QPoint(20, 30));
    EXPECT_EQ(S->rect(), QRect(Origin, QSize(40, 20)));
    // The same point is asked at two levels. Each interface answers with its direct child: the
    // client area with the panel, and the panel with the switch.
    EXPECT_EQ(Client->childAt(Origin.x() + 5, Origin.y() + 5), Of(Group));
    EXPECT_EQ(Of(Group)->childAt(Origin.x() + 5, Origin.y() + 5), S);
    EXPECT_EQ(S, Of(Group)->child(0)) << "asked again, the same object answers";
}

TEST_F(TAccessibleTree, StatesAndActionsAreTheControlsOwnAtEveryQuestion) {
    QAccessibleInterface* S = Of(Group)->child(0);
    auto* Act = S->actionInterface();
    ASSERT_NE(Act, nullptr);
    EXPECT_EQ(Act->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    EXPECT_TRUE(S->state().checkable);
    EXPECT_FALSE(S->state().checked);
    // The test sets the state through the action and not through On, then checks both sides. The
    // checked state is seen through the interface obtained before the change.
    Act->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Switch->On) << "the action reaches the control";
    EXPECT_TRUE(S->state().checked);

    EXPECT_FALSE(S->state().invisible);
    Switch->Hide();
    EXPECT_TRUE(S->state().invisible);
    Switch->Show();
    Switch->SetEnabled(false);
    EXPECT_TRUE(S->state().disabled);
    // The switch was shown again above, so only its parent can make it invisible now.
    Group->Hide();
    EXPECT_TRUE(S->state().invisible) << "a control on a hidden parent does not show";
}

TEST_F(TAccessibleTree, AWindowlessControlsInterfaceGoesWhenItLeavesItsParent) {
    QAccessibleInterface* S = Of(Group)->child(0);
    // The number is kept because S may be destroyed by the move. Looking up a number that has gone
    // gives null, whereas using S could touch freed memory.
    const QAccessible::Id Id = QAccessible::uniqueId(S);
    Switch->SetParent(Form.get());
    EXPECT_EQ(QAccessible::accessibleInterface(Id), nullptr) << "moved: the old interface is gone";
    EXPECT_EQ(Of(Group)->childCount(), 0);
    // A control that gets a new parent goes to the end of the child order, so the switch now
    // follows Title, Group and Ok as the fourth child. Deleting it brings the count back to 3.
    QAccessibleInterface* Moved = Client->child(Client->childCount() - 1);
    ASSERT_NE(Moved, nullptr);
    EXPECT_EQ(Moved->text(QAccessible::Name), "Wide");
    const QAccessible::Id MovedId = QAccessible::uniqueId(Moved);
    delete Switch;
    EXPECT_EQ(QAccessible::accessibleInterface(MovedId), nullptr) << "deleted: its interface with it";
    EXPECT_EQ(Client->childCount(), 3);
}

// A pair of ampersands gives one, and a single ampersand is dropped. In "&&&x" the first two give
// "&" and the third marks the x, which leaves "&x". In "end&" the last one has no letter to mark
// and is dropped as well.
TEST(StripAccelerators, ReadsTextAsALabelShowsIt) {
    const std::pair<const char*, const char*> Cases[] = {
        {"&Input Range", "Input Range"}, {"R&&D", "R&D"}, {"&&&x", "&x"}, {"end&", "end"}, {"", ""},
    };
    for (const auto& [Text, Shown] : Cases) EXPECT_EQ(StripAccelerators(Text), Shown) << Text;
}

}  // namespace
