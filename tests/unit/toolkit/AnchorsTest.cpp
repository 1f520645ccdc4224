// Anchors keep a control's distances to the anchored edges of its parent when the parent
// changes size; an axis with neither edge anchored keeps the control centred.

#include <gtest/gtest.h>

#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"

namespace {

struct TAnchorCase {
    const char* Name;
    TAnchors Anchors;
    TRect Start;  // in a parent of 200 x 100
    TRect Grown;  // once the parent is 300 x 160
};

const TAnchorCase AnchorCases[] = {
    {"LeftTopStays", akLeft | akTop, Bounds(20, 30, 40, 20), Bounds(20, 30, 40, 20)},
    {"RightKeepsItsDistance", akTop | akRight, Bounds(20, 30, 40, 20), Bounds(120, 30, 40, 20)},
    {"BottomKeepsItsDistance", akLeft | akBottom, Bounds(20, 30, 40, 20), Bounds(20, 90, 40, 20)},
    {"LeftAndRightStretch", akLeft | akTop | akRight, Bounds(20, 30, 40, 20), Bounds(20, 30, 140, 20)},
    {"TopAndBottomStretch", akLeft | akTop | akBottom, Bounds(20, 30, 40, 20), Bounds(20, 30, 40, 80)},
    {"NoHorizontalAnchorStaysCentred", akTop, Bounds(80, 30, 40, 20), Bounds(130, 30, 40, 20)},
    {"NoAnchorStaysCentredBothWays", 0, Bounds(80, 40, 40, 20), Bounds(130, 70, 40, 20)},
};

class TAnchorsOnResize : public ::testing::TestWithParam<TAnchorCase> {};

TEST_P(TAnchorsOnResize, ParentGrowsAndShrinksBack) {
    const TAnchorCase& C = GetParam();
    TPanel Parent(nullptr);
    Parent.SetBounds(0, 0, 200, 100);
    auto* Child = new TGraphicControl(&Parent);
    Child->SetParent(&Parent);
    Child->SetAnchors(C.Anchors);
    Child->SetBounds(C.Start.Left, C.Start.Top, C.Start.Width(), C.Start.Height());

    Parent.SetBounds(0, 0, 300, 160);
    EXPECT_EQ(Child->BoundsRect(), C.Grown) << "after the parent grew by 100 x 60";
    Parent.SetBounds(0, 0, 200, 100);
    EXPECT_EQ(Child->BoundsRect(), C.Start) << "a parent back at its first size gives the first place back";
}

INSTANTIATE_TEST_SUITE_P(Anchors, TAnchorsOnResize, ::testing::ValuesIn(AnchorCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
