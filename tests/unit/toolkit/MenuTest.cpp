// Menu entries: order kept as inserted, in our lists and in the menus the user sees;
// captions exactly as given; a tick changes only when the program sets it.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// Builds small menus out of owned entries and compares two views of them: the toolkit's own lists,
// read by Captions, and the Qt actions behind them, read by Shown. Entry makes an entry that
// belongs to an owner but sits in no menu until Add or Insert puts it there. The order cases run
// through one parameterized test, while the later tests cover moving, bad indexes, captions, ticks
// and shortcuts. Tests that choose an entry send real mouse or key events, so they must wait for
// the window or drop-down to be ready first.
TMenuItem* Entry(TComponent* Owner, const char* Caption) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    return Item;
}

std::vector<String> Captions(const TMenuItem* Parent) {
    std::vector<String> Result;
    for (int I = 0; I < Parent->Count(); ++I) Result.push_back(Parent->Items(I)->Caption());
    return Result;
}

// What the user sees in the drop-down (or bar) that holds Parent's entries.
std::vector<String> Shown(TMenuItem* Parent) {
    // QAction::text() returns the raw caption with its ampersands, so the result compares directly
    // with what Captions gives.
    std::vector<String> Result;
    for (QAction* A : NativeContainer(Parent)->actions()) Result.push_back(A->text().toStdString());
    return Result;
}

// Build gets a parent without entries and three entries in no menu. Expected holds for both the
// toolkit's list and the drop-down.
struct TOrderCase {
    const char* Name;
    std::function<void(TMenuItem* Parent, TMenuItem* A, TMenuItem* B, TMenuItem* C)> Build;
    std::vector<String> Expected;
};

const TOrderCase OrderCases[] = {
    {"AddAppends",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         P->Add(C);
     },
     {"A", "B", "C"}},
    {"InsertAtTheFront",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         P->Insert(0, C);
     },
     {"C", "A", "B"}},
    {"InsertInTheMiddle",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         // Insert puts the entry before the one now at that index: [A, B] with C at 1 becomes [A,
         // C, B].
         P->Insert(1, C);
     },
     {"A", "C", "B"}},
    {"InsertAtCountAppends",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         // An index equal to Count is still valid and means the end.
         P->Insert(2, C);
     },
     {"A", "B", "C"}},
    {"RemoveKeepsTheRest",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         P->Add(C);
         P->Remove(B);
     },
     {"A", "C"}},
    {"RemovedEntryCanComeBack",
     [](auto* P, auto* A, auto* B, auto* C) {
         P->Add(A);
         P->Add(B);
         P->Add(C);
         P->Remove(A);
         // The index counts the list as it is after the removal: [B, C] with A at 1 gives [B, A,
         // C].
         P->Insert(1, A);
     },
     {"B", "A", "C"}},
};

class TMenuOrder : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(TMenuOrder, EntriesKeepTheirOrderInTheListAndOnScreen) {
    TComponent Owner(nullptr);
    // Menu has an owner yet lives on the stack, so it must be declared after Owner: it is then
    // destroyed first and leaves the owner's list before Owner deletes what it still owns.
    TMainMenu Menu(&Owner);
    TMenuItem* File = Entry(&Owner, "&File");
    Menu.Items()->Add(File);
    // C++ leaves open which of the three entries is made first. That can change only their order
    // in Owner's list, not in the menu.
    GetParam().Build(File, Entry(&Owner, "A"), Entry(&Owner, "B"), Entry(&Owner, "C"));
    EXPECT_EQ(Captions(File), GetParam().Expected);
    EXPECT_EQ(Shown(File), GetParam().Expected) << "the drop-down shows the entries in the same order";
    for (int I = 0; I < File->Count(); ++I) EXPECT_EQ(File->Items(I)->MenuIndex(), I);
}

// Case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Orders, TMenuOrder, ::testing::ValuesIn(OrderCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(Menu, EntryMovesWhenInsertedIntoAnotherMenu) {
    TComponent Owner(nullptr);
    TMainMenu Menu(&Owner);
    TMenuItem* File = Entry(&Owner, "&File");
    TMenuItem* Help = Entry(&Owner, "&Help");
    Menu.Items()->Add(File);
    Menu.Items()->Add(Help);
    TMenuItem* Moving = Entry(&Owner, "Moving");
    File->Add(Moving);
    // No Remove comes first: Insert itself has to take the entry out of File, since an entry has
    // one parent.
    Help->Insert(0, Moving);
    EXPECT_EQ(Captions(File), std::vector<String>{});
    EXPECT_EQ(Shown(File), std::vector<String>{}) << "the entry left the first drop-down";
    EXPECT_EQ(Captions(Help), std::vector<String>{"Moving"});
    EXPECT_EQ(Moving->Parent(), Help);
    EXPECT_EQ(Shown(Menu.Items()), (std::vector<String>{"&File", "&Help"})) << "the bar shows the top-level captions";
}

TEST(Menu, InsertOutOfRangeFails) {
    TComponent Owner(nullptr);
    TMenuItem* File = Entry(&Owner, "&File");
    // File is empty, so 0 is the only valid index. The entry is made before Insert throws, and
    // Owner still deletes it.
    EXPECT_THROW(File->Insert(1, Entry(&Owner, "A")), EInvalidOperation);
    EXPECT_THROW(File->Insert(-1, Entry(&Owner, "B")), EInvalidOperation);
    EXPECT_EQ(File->Count(), 0);
}

TEST(Menu, CaptionsAreKeptExactly) {
    TComponent Owner(nullptr);
    TMenuItem* File = Entry(&Owner, "&File");
    for (const char* Caption : {"&ADC DIO Connector", "H&ow to use this program", "Save && Quit", "  spaced  ", ""}) {
        TMenuItem* Item = Entry(&Owner, Caption);
        File->Add(Item);
        EXPECT_EQ(Item->Caption(), Caption);
        EXPECT_EQ(NativeAction(Item)->text().toStdString(), Caption) << "the entry shows the caption as given";
    }
}

// Chooses the entry as a user does: opens its drop-down and clicks it.
void Choose(TMenuItem* Item) {
    // The cast gives null for a menu bar, so only entries inside a drop-down can be chosen this
    // way. A failed ASSERT here leaves only Choose, and the calling test runs on.
    auto* DropDown = qobject_cast<QMenu*>(NativeContainer(Item->Parent()));
    ASSERT_NE(DropDown, nullptr);
    DropDown->popup(QPoint(100, 100));
    ASSERT_TRUE(WaitUntil([&] { return DropDown->isVisible(); }));
    QPoint At = DropDown->actionGeometry(NativeAction(Item)).center();
    MouseMove(DropDown, At.x(), At.y());
    MouseClick(DropDown, At.x(), At.y());
    ASSERT_TRUE(WaitUntil([&] { return !DropDown->isVisible(); })) << "choosing an entry closes its drop-down";
}

TEST(Menu, ChoosingAnEntryRunsItsHandlerAndLeavesTheTick) {
    for (bool Ticked : {false, true}) {
        TComponent Owner(nullptr);
        TMainMenu Menu(&Owner);
        TMenuItem* File = Entry(&Owner, "&File");
        Menu.Items()->Add(File);
        TMenuItem* Item = Entry(&Owner, "&Option");
        File->Add(Item);
        Item->SetChecked(true);  // a ticked entry at some time is checkable from then on
        Item->SetChecked(Ticked);
        int Clicks = 0;
        Item->OnClick = [&](TObject*) { ++Clicks; };

        Choose(Item);
        EXPECT_EQ(Clicks, 1) << "choosing runs the handler once";
        // Qt flips a checkable action by itself when it is clicked. With Ticked false the click
        // would leave the action ticked unless the toolkit set it back, so both the entry and its
        // action are checked.
        EXPECT_EQ(Item->Checked(), Ticked) << "only the program changes a tick";
        EXPECT_EQ(NativeAction(Item)->isChecked(), Ticked) << "the menu shows the tick the program set";
    }
}

// A shortcut chooses its entry from anywhere in the window of the menu bar, and the drop-down
// shows it beside the caption.
TEST(Menu, AShortCutChoosesItsEntryFromTheWindow) {
    TForm Form(nullptr);
    auto* Menu = new TMainMenu(&Form);
    TMenuItem* File = Entry(&Form, "&File");
    Menu->Items()->Add(File);
    TMenuItem* Exit = Entry(&Form, "&Exit");
    File->Add(Exit);
    Exit->SetShortCut("Ctrl+Q");
    Form.SetMenu(Menu);
    int Clicks = 0;
    Exit->OnClick = [&](TObject*) { ++Clicks; };
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    QWidget* Window = NativeWidget(&Form)->window();
    Window->activateWindow();
    // A Qt shortcut with the default context fires only in the active window, and activation can
    // arrive later than the request, so the key must wait for it.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Window; }));
    CtrlKeyClick(Window, Qt::Key_Q);
    EXPECT_TRUE(WaitUntil([&] { return Clicks == 1; })) << "Ctrl+Q chooses Exit";
    // toString() defaults to Qt's portable format, so the text does not depend on the platform or
    // language.
    EXPECT_EQ(NativeAction(Exit)->shortcut().toString().toStdString(), "Ctrl+Q");
}

}  // namespace
