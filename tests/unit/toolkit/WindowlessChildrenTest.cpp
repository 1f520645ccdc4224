// Windowless children live on their parent's surface: painted after it in child order,
// hit-tested topmost first for pointer enter and leave, and clicked when press and release
// both land on them. Everything here goes through real Qt mouse events and the painted surface.

#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"

namespace {

// Lower (red) at 20,20 size 60x60 and Upper (blue) at 50,40 size 60x60, created in that order;
// beside them Pane, a windowed sibling, at 130,10 size 50x40.
constexpr TPoint OnLowerOnly{25, 25};
// Lower covers 20 to 79 on both axes and Upper 50 to 109 by 40 to 99, so 60,50 lies in both.
constexpr TPoint OnBoth{60, 50};
// Upper ends before 110,100, so this point is just inside its bottom right corner and well past
// Lower, which ends before 80,80.
constexpr TPoint OnUpperOnly{105, 95};
constexpr TPoint OnNeither{5, 5};
constexpr TPoint OnPane{150, 20};

class TWindowlessChildren : public ::testing::Test {
protected:
    void SetUp() override {
        Form = ShownForm(200, 140);
        Lower = new TProbe(Form.get(), "Lower", clRed, &Log);
        Lower->SetParent(Form.get());
        Lower->SetBounds(20, 20, 60, 60);
        Upper = new TProbe(Form.get(), "Upper", clBlue, &Log);
        Upper->SetParent(Form.get());
        Upper->SetBounds(50, 40, 60, 60);
        Pane = new TPanel(Form.get());
        Pane->SetParent(Form.get());
        Pane->SetBounds(130, 10, 50, 40);
        Pane->OnMouseEnter = [this](TObject*) { Log.push_back("Pane enter"); };
        Pane->OnMouseLeave = [this](TObject*) { Log.push_back("Pane leave"); };
        ProcessEvents();
        // Drops whatever showing the form and placing the children logged, so that a test starts
        // from an empty log.
        Log.clear();
    }

    QWidget* Surface() const { return WidgetOf(Form.get()); }

    // Declared before Form and so destroyed after it: the probes hold a pointer to this log and
    // Pane's handlers write to it, so it has to outlive them.
    std::vector<String> Log;
    std::unique_ptr<TForm> Form;
    TProbe* Lower = nullptr;
    TProbe* Upper = nullptr;
    TPanel* Pane = nullptr;
};

struct TPixelCase {
    const char* Name;
    bool RaiseLower;  // Lower->BringToFront() before looking
    TPoint At;
    TColor Expected;
};

// The same three points are read with and without raising Lower. Only the overlap at 60,50
// changes, from blue to red; 25,25 stays red and 105,95 stays blue, as each is covered by one
// child alone.
const TPixelCase PixelCases[] = {
    {"OverlapShowsTheLaterChild", false, OnBoth, clBlue},
    {"LowerOnlyPart", false, OnLowerOnly, clRed},
    {"UpperOnlyPart", false, OnUpperOnly, clBlue},
    {"ParentBackground", false, OnNeither, clWhite},
    {"RaisedChildCoversTheOverlap", true, OnBoth, clRed},
    {"RaisedChildOwnPart", true, OnLowerOnly, clRed},
    {"LoweredChildKeepsItsOwnPart", true, OnUpperOnly, clBlue},
};

// Adds a parameter to the shared fixture without changing it, so that plain TEST_F tests can go on
// using the same form and children.
class TPaintingOrder : public TWindowlessChildren, public ::testing::WithParamInterface<TPixelCase> {};

TEST_P(TPaintingOrder, SurfacePixel) {
    const TPixelCase& C = GetParam();
    if (C.RaiseLower) Lower->BringToFront();
    EXPECT_EQ(SurfacePixel(Form.get(), C.At.X, C.At.Y), C.Expected)
        << "windowless children are painted after their parent, bottom of the z-order first";
}

INSTANTIATE_TEST_SUITE_P(Pixels, TPaintingOrder, ::testing::ValuesIn(PixelCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// The children start as Lower, Upper, Pane. Raising Lower moves it to the end and must leave Upper
// and Pane in their old order. The count is asserted first, so a wrong number of children stops
// the test before the indexes are used.
TEST_F(TWindowlessChildren, BringToFrontMakesTheControlTheLastChild) {
    Lower->BringToFront();
    ASSERT_EQ(Form->ControlCount(), 3);
    EXPECT_EQ(Form->Controls(0), Upper);
    EXPECT_EQ(Form->Controls(1), Pane);
    EXPECT_EQ(Form->Controls(2), Lower) << "children are kept in z-order, topmost last";
}

struct TMove {
    // Appears only in the failure message, so it may contain spaces. The names of the pixel and
    // click cases become test names, which gtest limits to letters, digits and underscores and
    // requires to be unique.
    const char* Name;
    TPoint To;  // in the form's client area; far outside it for a move off the window
    bool RaiseLowerFirst;
    std::vector<String> Expected;  // what the children receive, in order
};

constexpr TPoint OffTheWindow{-60, -60};

// The rows are steps of one journey, not separate cases: each starts where the previous one left
// the pointer, so reordering or removing a row changes what the next should expect. Raising Lower
// also lasts, which is why the later rows never name Upper.
TEST_F(TWindowlessChildren, PointerEnterAndLeaveReachTheTopmostChildUnderThePointer) {
    const TMove Moves[] = {
        {"onto the parent only", OnNeither, false, {}},
        {"onto Lower", OnLowerOnly, false, {"Lower enter"}},
        {"into the overlap, where Upper is on top", OnBoth, false, {"Lower leave", "Upper enter"}},
        {"within Upper", OnUpperOnly, false, {}},
        {"back onto Lower", OnLowerOnly, false, {"Upper leave", "Lower enter"}},
        {"off the children", OnNeither, false, {"Lower leave"}},
        {"into the overlap after raising Lower", OnBoth, true, {"Lower enter"}},
        {"from Lower straight onto a windowed sibling", OnPane, false, {"Lower leave", "Pane enter"}},
        {"from the windowed sibling straight onto Lower", OnLowerOnly, false, {"Pane leave", "Lower enter"}},
        {"off the window", OffTheWindow, false, {"Lower leave"}},
    };
    for (const TMove& M : Moves) {
        if (M.RaiseLowerFirst) Lower->BringToFront();
        // Cleared after the raise and before the move, so that a row sees only the entries its own
        // move causes.
        Log.clear();
        MouseMove(Surface(), M.To.X, M.To.Y);
        ProcessEvents();
        // Comparing the whole log also checks that the leave comes before the enter and that a
        // move within one control logs nothing.
        EXPECT_EQ(Log, M.Expected) << "moving " << M.Name;
    }
}

struct TClickCase {
    const char* Name;
    TPoint Press, Release;
    std::vector<String> Expected;
};

// In ReleaseWithinTheSameControl the press at 105,95 is on Upper alone and the release at 60,50 is
// in the overlap. It still counts as Upper's click, because Upper is the topmost child there.
const TClickCase ClickCases[] = {
    {"PressAndReleaseOnOneControl", OnLowerOnly, OnLowerOnly, {"Lower click"}},
    {"OverlapClicksTheTopmost", OnBoth, OnBoth, {"Upper click"}},
    {"ReleaseWithinTheSameControl", OnUpperOnly, OnBoth, {"Upper click"}},
    {"ReleaseOnAnotherControl", OnLowerOnly, OnUpperOnly, {}},
    {"ReleaseOnTheParent", OnLowerOnly, OnNeither, {}},
    {"PressOnTheParentReleaseOnAControl", OnNeither, OnLowerOnly, {}},
};

class TClicks : public TWindowlessChildren, public ::testing::WithParamInterface<TClickCase> {};

TEST_P(TClicks, OnClickFiresOnceWhenPressAndReleaseLandOnTheSameControl) {
    const TClickCase& C = GetParam();
    MousePress(Surface(), C.Press.X, C.Press.Y);
    MouseRelease(Surface(), C.Release.X, C.Release.Y);
    ProcessEvents();
    // Enter and leave entries are filtered out, since the mouse events may cause those too. A
    // click that fired twice would leave two entries and fail the comparison.
    EXPECT_EQ(Entries(Log, " click"), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Presses, TClicks, ::testing::ValuesIn(ClickCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
