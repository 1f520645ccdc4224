// Positions and sizes beyond what a screen can show: a control keeps them within the window
// system's range, so that the sums its placement works out cannot overflow (the undefined-
// behaviour sanitizer reports it if one does).

#include <gtest/gtest.h>

#include <climits>

#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/LayoutReader.h"

namespace {

struct TExtentCase {
    const char* Name;
    TRect Asked;  // as left, top, width, height
    TRect Kept;
};

const TExtentCase ExtentCases[] = {
    {"Ordinary", {10, 20, 30, 40}, {10, 20, 30, 40}},
    {"NegativeSize", {10, 20, -5, INT_MIN}, {10, 20, 0, 0}},
    {"HugeSize", {0, 0, INT_MAX, 40000}, {0, 0, MaxExtent, MaxExtent}},
    {"FarAway", {INT_MAX, INT_MIN, 30, 40}, {MaxExtent, -MaxExtent, 30, 40}},
    {"Everything", {INT_MIN, INT_MAX, INT_MAX, INT_MAX}, {-MaxExtent, MaxExtent, MaxExtent, MaxExtent}},
};

class TExtents : public ::testing::TestWithParam<TExtentCase> {};

TEST_P(TExtents, BoundsAreClampedToWhatAScreenCanShow) {
    const TExtentCase& C = GetParam();
    auto Form = ShownForm(200, 120);
    auto* Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    auto* Child = new TPanel(Form.get());
    Child->SetParent(Panel);
    Child->SetAnchors(akLeft | akTop | akRight | akBottom);
    Panel->SetBounds(C.Asked.Left, C.Asked.Top, C.Asked.Right, C.Asked.Bottom);
    EXPECT_EQ(Panel->BoundsRect(), Bounds(C.Kept.Left, C.Kept.Top, C.Kept.Right, C.Kept.Bottom));
    // An anchored child follows by the difference; nothing overflows on the way.
    EXPECT_LE(Child->Width(), MaxExtent);
    EXPECT_LE(Child->Height(), MaxExtent);
    Panel->SetBounds(0, 0, 50, 50);
}

INSTANTIATE_TEST_SUITE_P(Bounds, TExtents, ::testing::ValuesIn(ExtentCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(Extents, AStoredSizeBeyondAScreenIsClamped) {
    TForm Root(nullptr);
    TReader::ReadLayout(&Root,
                        "object Root: TForm\n"
                        "  object Panel1: TPanel\n"
                        "    Left = -2147483648\n"
                        "    Width = 2147483647\n"
                        "  end\n"
                        "end\n");
    auto* Panel = dynamic_cast<TPanel*>(Root.FindComponent("Panel1"));
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->Left(), -MaxExtent);
    EXPECT_EQ(Panel->Width(), MaxExtent);
}

TEST(Extents, AWindowsClientAreaIsClampedToo) {
    TForm Form(nullptr);
    Form.SetClientSize(INT_MAX, INT_MAX);
    EXPECT_LE(Form.ClientWidth(), MaxExtent);
    EXPECT_LE(Form.ClientHeight(), MaxExtent);
    Form.SetBounds(INT_MAX, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(Form.Left(), MaxExtent);
    EXPECT_EQ(Form.Top(), -MaxExtent);
    EXPECT_LE(Form.Width(), MaxExtent);
}

}  // namespace
