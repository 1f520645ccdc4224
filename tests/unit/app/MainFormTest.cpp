// The real main window, built from the compiled-in stored layout: what the user sees when
// the program starts.

#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/template.h"
#include "setupctrls/BoardImage.h"
#include "tests/unit/app/MainWindowFixture.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeMenu.h"

namespace {

TEST_F(TMainWindow, CaptionSetup) {
    ShowAndPaint();
    // The property and the Qt window title are read separately, so a caption that is stored but
    // never reaches the native window still fails.
    EXPECT_EQ(MainForm->Caption(), "Setup");
    EXPECT_EQ(WidgetOf(MainForm)->window()->windowTitle().toStdString(), "Setup")
        << "the window's title bar reads Setup";
}

TEST_F(TMainWindow, OpensMaximised) {
    ShowAndPaint();
    EXPECT_EQ(MainForm->WindowState(), wsMaximized);
    EXPECT_TRUE(WidgetOf(MainForm)->window()->isMaximized()) << "the window system shows the main window maximised";
}

TEST_F(TMainWindow, WhiteClientArea) {
    ShowAndPaint();
    const int W = MainForm->ClientWidth(), H = MainForm->ClientHeight();
    // Each point lies one pixel in from a corner: columns run from 0 to W - 1, so W - 2 is the
    // last but one, and rows likewise.
    for (TPoint P : {TPoint{1, 1}, TPoint{W - 2, 1}, TPoint{1, H - 2}, TPoint{W - 2, H - 2}})
        EXPECT_EQ(SurfacePixel(MainForm, P.X, P.Y), clWhite) << "the client area is white at " << P.X << ", " << P.Y;
}

struct TEntry {
    const char* Name;
    const char* Caption;
    const char* Parent;  // none for a top-level entry
    int Index;
};

const TEntry Entries[] = {
    {"File1", "&File", nullptr, 0},
    {"Exit2", "&Exit", "File1", 0},
    {"Help1", "&Help", nullptr, 1},
    {"Howtousethisprogram1", "H&ow to use this program", "Help1", 0},
    {"TechnicalSupport1", "&Technical Support", "Help1", 1},
};

TEST_F(TMainWindow, MenuEntriesWithTheirNamesAndCaptions) {
    TMenuItem* Root = MainForm->MainMenu1->Items();
    ASSERT_EQ(Root->Count(), 2) << "the stored menu bar has File and Help";
    QList<QAction*> Bar = NativeBar(MainForm->MainMenu1)->actions();
    ASSERT_EQ(Bar.size(), 2) << "the bar the user sees has two entries";
    for (const TEntry& E : Entries) {
        auto* Item = dynamic_cast<TMenuItem*>(MainForm->FindComponent(E.Name));
        ASSERT_NE(Item, nullptr) << E.Name << " is a menu entry of the main window";
        EXPECT_EQ(Item->Caption(), E.Caption) << E.Name;
        EXPECT_EQ(NativeAction(Item)->text().toStdString(), E.Caption) << E.Name << " shows its caption exactly";
        // A top-level entry's parent is the menu's root item, not null, so a null name in the
        // table stands for Root.
        TMenuItem* Parent = E.Parent ? dynamic_cast<TMenuItem*>(MainForm->FindComponent(E.Parent)) : Root;
        EXPECT_EQ(Item->Parent(), Parent) << E.Name << " sits under " << (E.Parent ? E.Parent : "the bar");
        EXPECT_EQ(Item->MenuIndex(), E.Index) << E.Name;
        // Only top-level entries are looked up among the bar's actions; value() gives null for an
        // index out of range, where at() would assert.
        if (!E.Parent) EXPECT_EQ(Bar.value(E.Index), NativeAction(Item)) << E.Name << " stands at its place on the bar";
    }
    EXPECT_EQ(MainForm->Menu(), MainForm->MainMenu1) << "MainMenu1 is the window's menu";
}

TEST_F(TMainWindow, BoardImageAtItsStoredPlaceUntilTheFirstPaintThenCentred) {
    TBoardImage* Board = MainForm->BoardImage1;
    // Has to be checked before the form is shown, because the first paint moves the board away
    // from 134, 98.
    EXPECT_EQ(Board->BoundsRect(), Bounds(134, 98, 300, 186)) << "the stored place and the photograph's size";
    EXPECT_EQ(Board->Menu(), MainForm->MainMenu1);
    EXPECT_FALSE(Board->Scale());
    EXPECT_EQ(Board->Picture()->Graphic()->ClassName(), "TJPEGImage");

    ShowAndPaint();
    // ShowAndPaint waits for the form's paint only, so this waits until DesignedL holds the left
    // edge the board had before centring.
    ASSERT_TRUE(WaitUntil([&] { return Board->DesignedL == 134; })) << "the board image is painted";
    EXPECT_EQ(Board->DesignedT, 98);
    // The sizes are read again at each try. In a window 1000 wide and 700 high the board belongs
    // at (1000 - 300) / 2 = 350 and (700 - 186) / 2 = 257.
    EXPECT_TRUE(WaitUntil([&] {
        return Board->Left() == (MainForm->Width() - 300) / 2 && Board->Top() == (MainForm->Height() - 186) / 2;
    })) << "centred on the window's outer size: at "
        << Board->Left() << ", " << Board->Top() << " in a window of " << MainForm->Width() << " x "
        << MainForm->Height();
    // A margin rather than an exact colour, since JPEG is lossy: with red at 60, green must be at
    // least 101.
    TColor Board0 = SurfacePixel(Board, 150, 20);
    EXPECT_GT(GetGValue(Board0), GetRValue(Board0) + 40) << "the photograph's green board shows";
}

}  // namespace
