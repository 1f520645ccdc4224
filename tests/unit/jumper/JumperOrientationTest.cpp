// Turning a jumper: the picture turns with it, and crossing between lying and standing
// swaps the control's width and height at the next paint of a painted jumper.

#include <gtest/gtest.h>

#include "setupctrls/TwoJumper.h"
#include "tests/unit/jumper/JumperFixtures.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutReader.h"

namespace {

// The picture of Up turned as an orientation says, computed here pixel by pixel.
TBitmap Turned(TBitmap& Up, TOrientationType O) {
    const int W = Up.Width(), H = Up.Height();
    const bool Standing = O == otLeft || O == otRight;
    TBitmap Out(Standing ? H : W, Standing ? W : H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            TPoint To{X, Y};
            if (O == otDown) To = {W - 1 - X, H - 1 - Y};
            if (O == otLeft) To = {Y, W - 1 - X};   // the top edge becomes the left edge
            if (O == otRight) To = {H - 1 - Y, X};  // the top edge becomes the right edge
            Out.Canvas().SetPixel(To.X, To.Y, Up.Canvas().Pixel(X, Y));
        }
    return Out;
}

void ExpectSamePicture(TBitmap& A, TBitmap& B, const char* What) {
    ASSERT_EQ(A.Width(), B.Width()) << What;
    ASSERT_EQ(A.Height(), B.Height()) << What;
    int Differences = 0;
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            if (A.Canvas().Pixel(X, Y) != B.Canvas().Pixel(X, Y)) ++Differences;
    EXPECT_EQ(Differences, 0) << What << ": pixels that differ from the turned upright picture";
}

class JumperOrientation : public ::testing::Test {
protected:
    TForm Form{nullptr};
    TTwoJumper* Jumper = new TTwoJumper(&Form);
    std::unique_ptr<TBitmap> Upright;
    void SetUp() override {
        Jumper->SetParent(&Form);
        Upright = std::make_unique<TBitmap>(PaintJumper(*Jumper));
    }
};

struct TTurnCase {
    const char* Name;
    TOrientationType From;  // set and painted first; otUp is where every jumper starts
    TOrientationType To;
    bool SwapPending;  // a paint must swap width and height before the picture shows
    int Width, Height;
};

const TTurnCase TurnCases[] = {
    {"UpToLeftAfterAPaintStandsTheControlUpAndTurnsThePicture", otUp, otLeft, true, 18, 34},
    {"LeftToRightKeepsTheStandingSize", otLeft, otRight, false, 18, 34},
    {"UpToDownKeepsTheSizeAndTurnsThePictureHalfWay", otUp, otDown, false, 34, 18},
};

class JumperTurn : public JumperOrientation, public ::testing::WithParamInterface<TTurnCase> {};

TEST_P(JumperTurn, SizeAndPictureAfterTheNextPaint) {
    const TTurnCase& C = GetParam();
    if (C.From != otUp) {
        Jumper->SetOrientation(C.From);
        PaintJumper(*Jumper);
    }
    Jumper->SetOrientation(C.To);
    EXPECT_EQ(Jumper->FlipPending(), C.SwapPending);
    TBitmap First = PaintJumper(*Jumper);  // performs a pending swap
    EXPECT_EQ(Jumper->Width(), C.Width);
    EXPECT_EQ(Jumper->Height(), C.Height);
    EXPECT_FALSE(Jumper->FlipPending());
    // After a swap, the paint that the size change asks for shows the picture.
    TBitmap Shown = C.SwapPending ? PaintJumper(*Jumper) : First;
    TBitmap Expected = Turned(*Upright, C.To);
    ExpectSamePicture(Shown, Expected, C.Name);
}

INSTANTIATE_TEST_SUITE_P(Orientations, JumperTurn, ::testing::ValuesIn(TurnCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST_F(JumperOrientation, CrossingBackBeforeTheNextPaintCancelsTheSwap) {
    Jumper->SetOrientation(otLeft);
    Jumper->SetOrientation(otDown);
    EXPECT_FALSE(Jumper->FlipPending()) << "the orientation is lying again, so no swap may stay pending";
    PaintJumper(*Jumper);
    EXPECT_EQ(Jumper->Width(), 34);
    EXPECT_EQ(Jumper->Height(), 18);
}

// At an odd height the pins sit one row off the middle, so each turn shows differently.
TEST(JumperTurns, EachOrientationShowsTheUprightPictureTurned) {
    TForm Form(nullptr);
    TTwoJumper Up(&Form);
    Up.SetParent(&Form);
    Up.SetBounds(0, 0, 34, 19);
    TBitmap Upright = PaintJumper(Up);
    for (TOrientationType O : {otDown, otLeft, otRight}) {
        TTwoJumper J(&Form);
        J.SetParent(&Form);
        const bool Standing = O == otLeft || O == otRight;
        J.SetBounds(0, 0, Standing ? 19 : 34, Standing ? 34 : 19);
        J.SetOrientation(O);  // before the first paint: the size is taken to fit
        TBitmap Picture = PaintJumper(J);
        TBitmap Expected = Turned(Upright, O);
        ExpectSamePicture(Picture, Expected, O == otDown ? "otDown" : O == otLeft ? "otLeft" : "otRight");
    }
}

// A stand-in for a main window whose layout holds a jumper standing up.
class TStoredJumperForm : public TForm {
public:
    using TForm::TForm;
    String ClassName() const override { return "TStoredJumperForm"; }
};

TEST(JumperFromLayout, AStoredStandingJumperKeepsItsSizeAtItsFirstPaint) {
    TStoredJumperForm Form(nullptr);
    Form.LoadLayoutText(R"(object Stored: TStoredJumperForm
  object J1: TTwoJumper
    Left = 4
    Top = 4
    Width = 18
    Height = 34
    Orientation = otLeft
  end
end
)");
    auto* J = dynamic_cast<TTwoJumper*>(Form.FindComponent("J1"));
    ASSERT_NE(J, nullptr);
    PaintJumper(*J);
    EXPECT_EQ(J->Width(), 18);
    EXPECT_EQ(J->Height(), 34);
    EXPECT_EQ(J->Orientation(), otLeft);
}

}  // namespace
