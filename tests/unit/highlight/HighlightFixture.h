#pragma once
// A main window with a board image over a uniform grey photograph, a menu bar "&File",
// "&Help", and helpers that add highlights and radio panels and move the real pointer.
//
// The window's outer size is 400 x 300 at the screen's top left corner, so the 300 x 186
// board centres itself at 50, 57 of the client area; popups, placed in the main window's
// client area, open beside the board, clear of its highlights.

#include <gtest/gtest.h>

#include <memory>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "tests/unit/common/TestSupport.h"

class QWidget;

// The photograph's one colour.
constexpr TColor Grey = RGB(100, 100, 100);
// Where the board stands before its first paint, as in the stored layout.
constexpr int DesignedLeft = 134, DesignedTop = 98;
// Where it centres itself in the fixture's main window.
constexpr int BoardLeft = 50, BoardTop = 57;

class THighlightFixture : public ::testing::Test {
protected:
    THighlightFixture();
    ~THighlightFixture() override;

    TBoardHighlight* AddHighlight(const char* Name, const String& Title, THighlightType Type, TRect Place,
                                  TRadioPanel* Panel = nullptr);
    TRadioPanel* AddPanel(const char* Name, TRect Place, const String& Line = "");
    TMenuItem* AddTopMenu(const char* Name, const String& Caption);
    // "SpotPanel" at 465, 200, 242 x 9, with the line "About the spot".
    TRadioPanel* AddSpotPanel();
    // Two options highlights titled "&Spot", so linked: FirstSpot at 10, 10 and SecondSpot
    // at 200, 60, each 65 x 65, sharing Panel when one is given.
    struct TLinkedSpots {
        TBoardHighlight* First;
        TBoardHighlight* Second;
    };
    TLinkedSpots AddLinkedSpots(TRadioPanel* Panel = nullptr);

    // Shows the main window with its outer top left at Place (the screen's corner unless
    // told) and waits until the board and every highlight on it have painted.
    void ShowBoard(TPoint Place = {0, 0});

    // The real pointer, in the board's client coordinates.
    void PointAtBoard(int X, int Y);
    // The middle of a highlight.
    void PointAt(TBoardHighlight* H);
    // Onto the board next to the highlights, where no highlight is.
    void PointAway() { PointAtBoard(2, 2); }
    // Into a window's client area, near its middle (clear of its children's edges).
    void PointInto(TForm* Window);
    // Press and release on the middle of a highlight.
    void ClickOn(TBoardHighlight* H);
    // Press and release on a windowed control.
    void ClickOn(TWinControl* Control);

    // The visible top-level windows with this caption.
    int VisibleWindowsCaptioned(const String& Caption) const;
    // The entries' captions of a top-level menu, or of the bar itself.
    static std::vector<String> Captions(TMenuItem* Parent);
    // What the menu bar shows, left to right.
    std::vector<String> BarCaptions() const;
    TMenuItem* TopMenu(const String& Caption) const;
    // The entry of a type's menu with this caption, or none.
    TMenuItem* Entry(const String& TypeCaption, const String& Caption) const;

    std::unique_ptr<TForm> Form;
    TBoardImage* Board = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Help1 = nullptr;
};

// A child of a popup, found by its component name.
template <class T>
T* Child(TForm* Popup, const char* Name) {
    return dynamic_cast<T*>(Popup ? Popup->FindComponent(Name) : nullptr);
}
