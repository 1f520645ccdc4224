// The card list, with the stand-in driver library. Each suite is one scenario and runs in a
// process of its own, whose environment gives the stand-in and its card count (see
// CMakeLists.txt); NoLibrary runs without any driver library.

#include <gtest/gtest.h>

#include <vector>

#include "app/template.h"
#include "driver/LLHWLINK.h"
#include "setupctrls/HelpForm.h"
#include "setupctrls/PCIForm.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/supporter/SupporterFixtures.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

TEST(NoLibrary, CountsAsNoCard) {
    TMainWindow W;
    // The handler would supply a line for any index, so the "No Card Found" below can only come
    // from a card count of zero.
    W.Sup->OnGetCardString = [](TObject*, int32_t) { return String("card"); };
    W.Sup->Setup();
    EXPECT_EQ(W.Sup->PCIForm->PCIMemo->Text(), "No Card Found");
    EXPECT_EQ(W.Sup->HeaderLabel->Caption(), "No Kestrel-16A Series Card Found");
    EXPECT_FALSE(LibraryLoaded(DriverLibraryName));
}

TEST(NoCards, TheListOpensAtStartSayingNoCardFound) {
    TMainWindow W;
    std::vector<int32_t> Asked;
    // The comma operator records the index first and then yields the string, which keeps the
    // lambda to a single return statement.
    W.Sup->OnGetCardString = [&](TObject*, int32_t Index) { return Asked.push_back(Index), String("card"); };
    W.Sup->Setup();
    EXPECT_TRUE(LibraryLoaded(DriverLibraryName)) << "the driver was asked for the number of cards";
    EXPECT_TRUE(Asked.empty());

    TPCIForm* P = W.Sup->PCIForm;
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->Visible()) << "opened by itself";
    EXPECT_EQ(P->Name(), "PCIForm");
    EXPECT_EQ(P->Caption(), "Kestrel-16A Cards installed");
    // The main window owns the list dialog, while the menu entry checked further down is owned by
    // the File menu item it sits in.
    EXPECT_EQ(P->Owner(), W.Form);
    EXPECT_EQ(P->FormStyle(), fsStayOnTop);
    EXPECT_EQ(P->Position(), poDefaultPosOnly);
    EXPECT_EQ(P->PCIMemo->Text(), "No Card Found");
    EXPECT_EQ(W.Sup->HeaderLabel->Caption(), "No Kestrel-16A Series Card Found");

    // One stored entry, Exit, plus the one that Setup inserts. The assertion guards the Items
    // calls that follow.
    ASSERT_EQ(W.File->Count(), 2);
    TMenuItem* Entry = W.File->Items(0);
    EXPECT_EQ(Entry->Name(), "DisplayPCI");
    EXPECT_EQ(Entry->Caption(), "Display Kestrel-16A Cards Installed");
    EXPECT_EQ(Entry->Owner(), W.File);
    EXPECT_EQ(W.File->Items(1), W.Exit) << "the entry goes above the stored ones";
    EXPECT_TRUE(W.Sup->HelpForm->HelpRich->PlainText().ends_with(
        "To see a list of Kestrel-16A cards installed, click \"Display Kestrel-16A Cards Installed\" under the File "
        "menu."));
}

TEST(NoCards, LaysOutTheCardListDialog) {
    // The width of a fresh window is not a fixed number in this test, so it is measured here and
    // used below to work out where Close belongs.
    TForm NewWindow(nullptr);
    NewWindow.Show();
    const int NewWidth = NewWindow.Width();
    NewWindow.Hide();

    TMainWindow W;
    W.Sup->OnGetCardString = [](TObject*, int32_t) { return String(); };
    W.Sup->Setup();
    TPCIForm* P = W.Sup->PCIForm;
    EXPECT_EQ(P->PCIMemo->BoundsRect(), Bounds(8, 8, 305, 89));
    EXPECT_EQ(P->PCIMemo->Font().Name, "Tahoma");
    EXPECT_EQ(P->PCIMemo->Font().Size(), 10);
    EXPECT_EQ(P->PCIMemo->Font().Style, TFontStyles(fsBold));
    EXPECT_TRUE(P->PCIMemo->ReadOnly());
    EXPECT_EQ(P->PCIMemo->ScrollBars(), ssVertical);
    EXPECT_TRUE(P->PCIMemo->WordWrap());
    EXPECT_EQ(P->PCIMemo->Anchors(), TAnchors(akLeft | akTop | akRight | akBottom));
    TButton* Close = P->CloseButton;
    // Integer division drops the half: a new window 320 wide would put the button at (320 - 73) /
    // 2 = 123.
    EXPECT_EQ(Close->BoundsRect(), Bounds((NewWidth - 73) / 2, 105, 73, 25))
        << "placed from the width of a new, empty window and not moved by fitting";
    EXPECT_EQ(Close->Caption(), "Close");
    EXPECT_TRUE(Close->Cancel());
    EXPECT_EQ(Close->TabOrder(), 0);
    EXPECT_EQ(Close->Anchors(), TAnchors(akBottom));
    // Bounds takes left, top, width and height, so the memo ends at 8 + 305 = 313 and the button
    // at 105 + 25 = 130. The client area must reach at least that far for both to fit.
    EXPECT_GE(P->ClientWidth(), 8 + 305);
    EXPECT_GE(P->ClientHeight(), 105 + 25);
}

TEST(NoCards, CloseHidesTheListAndTheMenuEntryShowsItAgain) {
    TMainWindow W;
    W.Sup->OnGetCardString = [](TObject*, int32_t) { return String(); };
    W.Sup->Setup();
    TPCIForm* P = W.Sup->PCIForm;
    // Visible is already set when Setup returns, but the click needs a window that is really on
    // screen, so the test waits for Showing.
    ASSERT_TRUE(WaitUntil([&] { return P->Showing(); }));
    // The point is about the middle of the 73 by 25 button.
    MouseClick(WidgetOf(P->CloseButton), 36, 12);
    EXPECT_FALSE(P->Visible());
    W.File->Items(0)->Click();
    EXPECT_TRUE(P->Visible());
    ASSERT_TRUE(WaitUntil([&] { return P->Showing(); }));
    // The key goes to the form and not to the button, so this relies on Cancel being set on Close.
    KeyClick(P, TKey::Escape);
    EXPECT_FALSE(P->Visible()) << "Esc presses Close";
}

TEST(ThreeCards, ListsTheCardsThatHaveALine) {
    TMainWindow W;
    std::vector<int32_t> Asked;
    W.Sup->OnGetCardString = [&](TObject* Sender, int32_t Index) {
        EXPECT_EQ(Sender, W.Sup);
        Asked.push_back(Index);
        // The middle card has no line, which shows that an empty string skips that card without
        // ending the listing or leaving a blank line.
        return Index == 1 ? String() : "Kestrel-16A #" + std::to_string(Index);
    };
    W.Sup->Setup();
    // Indexes start at 0, rise by one and are each asked for once, even the one that yields no
    // line.
    EXPECT_EQ(Asked, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(W.Sup->PCIForm->PCIMemo->Lines().Items(), (std::vector<String>{"Kestrel-16A #0", "Kestrel-16A #2"}));
    EXPECT_EQ(W.Sup->HeaderLabel->Caption(), "Kestrel-16A Series Settings Program");
}

TEST(FileWithoutAmpersand, GetsNoEntryButTheListStillOpens) {
    // The argument replaces the caption of the File menu, here without its ampersand. Setup then
    // finds no place for its entry, which must not stop it from filling and showing the list.
    TMainWindow W("File");
    W.Sup->OnGetCardString = [](TObject*, int32_t) { return String("Kestrel-16A #0"); };
    W.Sup->Setup();
    EXPECT_EQ(W.File->Count(), 1);
    ASSERT_NE(W.Sup->PCIForm, nullptr);
    EXPECT_TRUE(W.Sup->PCIForm->Visible());
    EXPECT_EQ(W.Sup->PCIForm->PCIMemo->Text(), "Kestrel-16A #0");
}

TEST(FailingHandler, EndsSetupWithTheErrorBoxOnce) {
    TMessageBoxRecorder Boxes;
    TMainWindow W;
    int Calls = 0;
    // The return type has to be spelled out: the body only throws, so it would otherwise be
    // deduced as void and not fit a handler that returns a String.
    W.Sup->OnGetCardString = [&](TObject*, int32_t) -> String {
        ++Calls;
        throw Exception("The card did not answer");
    };
    W.StartLikeTheUtility();
    ASSERT_TRUE(WaitThroughIdle([&] { return !Boxes.Boxes.empty(); }));
    EXPECT_EQ(Boxes.Boxes[0].Text, "The card did not answer");
    // The low four bits of the message box flags hold the button set. Masking them keeps an icon
    // flag from affecting the comparison.
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF, MB_OK);
    // The exception leaves Setup before the heading gets its text, and the help timer is not
    // running either.
    EXPECT_EQ(W.Sup->HeaderLabel->Caption(), "");
    EXPECT_FALSE(W.Sup->WindowHandle()->TimerActive(1)) << "nothing will show the help dialog";

    int Rounds = 0;
    // The condition turns true on its sixth evaluation, which gives a repeated Setup or a second
    // error box several idle rounds to show up.
    WaitThroughIdle([&] { return ++Rounds > 5; });
    EXPECT_EQ(Calls, 1) << "Setup did not run again";
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_FALSE(W.Sup->HelpForm->Visible());
}

TEST(UtilityWithoutHandler, NeverLoadsTheDriverLibrary) {
    Application->CreateForm(MainForm);
    MainForm->Show();
    // HelpForm is null until Setup has run, so the pointer is tested before Visible is called.
    EXPECT_TRUE(WaitThroughIdle([] { return MainForm->SetSup->HelpForm && MainForm->SetSup->HelpForm->Visible(); }));
    EXPECT_FALSE(LibraryLoaded(DriverLibraryName));
    // The stand-in was there to be found all along.
    BindDriverLibrary();
    EXPECT_TRUE(LibraryLoaded(DriverLibraryName));
    // The idle handler is cleared before the window goes, so that no later idle round can call
    // into the deleted form. MainForm is a global and must not keep the old address.
    Application->OnIdle = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

}  // namespace
