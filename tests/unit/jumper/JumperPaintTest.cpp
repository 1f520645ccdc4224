// What a jumper draws, read back from a bitmap it painted into.

#include <gtest/gtest.h>

#include "setupctrls/RadioPanel.h"
#include "tests/unit/common/TestSupport.h"
#include "setupctrls/TwoJumper.h"
#include "tests/unit/jumper/JumperFixtures.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"

namespace {

// The expected colours are written out instead of read from the jumper, so a changed default
// colour fails the tests.
constexpr TColor Grey = RGB(128, 128, 128);
constexpr TColor Yellow = RGB(255, 255, 0);
constexpr TColor Maroon = RGB(128, 0, 0);
constexpr TColor ButtonFace = RGB(240, 240, 240);

TColor At(TBitmap& B, int X, int Y) { return B.Canvas().Pixel(X, Y); }

struct TPixel {
    const char* What;
    int X, Y;
    TColor Expected;
};

// EXPECT lets the loop go on, so one run lists every wrong pixel with its place.
void ExpectPixels(TBitmap& B, std::initializer_list<TPixel> Pixels) {
    for (const TPixel& P : Pixels)
        EXPECT_EQ(At(B, P.X, P.Y), P.Expected) << P.What << " at (" << P.X << ", " << P.Y << ")";
}

// The jumper sits on a plain panel in a colour that no test expects anywhere. If the parent's
// colour came through in the margin, the button face checks would fail.
class JumperPaint : public ::testing::Test {
protected:
    TForm Form{nullptr};
    TPanel* Other = new TPanel(&Form);
    TTwoJumper* Jumper = new TTwoJumper(&Form);
    void SetUp() override {
        Other->SetParent(&Form);
        Other->SetColor(RGB(1, 2, 3));
        Jumper->SetParent(Other);
    }
};

// Right and bottom edges of a pin's box are exclusive: (8, 6)-(14, 12) fills columns 8 to 13 and
// rows 6 to 11. Column 13 is therefore yellow and column 14 grey. The points beside each edge fix
// the pin's size and place to the pixel, and the box corner at (8, 6) staying grey shows that the
// pin is round.
TEST_F(JumperPaint, ANewJumperIsOpenGreyWithTwoYellowPins) {
    EXPECT_EQ(Jumper->Width(), 34);
    EXPECT_EQ(Jumper->Height(), 18);
    EXPECT_FALSE(Jumper->Closed());
    EXPECT_EQ(Jumper->Orientation(), otUp);
    TBitmap B = PaintJumper(*Jumper);
    ExpectPixels(B, {
                        // The one-pixel margin and the rounded corners keep the background, which off a
                        // radio panel is the button face whatever the parent's colour.
                        {"margin", 0, 9, ButtonFace},
                        {"margin", 33, 9, ButtonFace},
                        {"margin", 17, 0, ButtonFace},
                        {"margin", 17, 17, ButtonFace},
                        {"rounded corner", 1, 1, ButtonFace},
                        {"rounded corner", 32, 16, ButtonFace},
                        {"outline", 17, 1, clBlack},
                        {"outline", 17, 16, clBlack},
                        {"outline", 1, 9, clBlack},
                        {"outline", 32, 9, clBlack},
                        {"body", 17, 3, Grey},
                        {"body", 3, 9, Grey},
                        // Pins fill the ellipses inscribed in (8, 6)-(14, 12) and (20, 6)-(26, 12).
                        {"first pin", 11, 9, Yellow},
                        {"first pin left", 8, 9, Yellow},
                        {"first pin right", 13, 9, Yellow},
                        {"first pin top", 11, 6, Yellow},
                        {"first pin bottom", 11, 11, Yellow},
                        {"left of the first pin", 7, 9, Grey},
                        {"right of the first pin", 14, 9, Grey},
                        {"above the first pin", 11, 5, Grey},
                        {"below the first pin", 11, 12, Grey},
                        {"first pin's box corner", 8, 6, Grey},
                        {"second pin", 23, 9, Yellow},
                        {"second pin left", 20, 9, Yellow},
                        {"second pin right", 25, 9, Yellow},
                        {"left of the second pin", 19, 9, Grey},
                        {"right of the second pin", 26, 9, Grey},
                    });
}

// Closed, the shape reaches the control's edges with square corners: (0, 0) and (33, 17) are
// outline, where an open jumper shows background. The pins stay where they were.
TEST_F(JumperPaint, AClosedJumperIsAMaroonCapOverTheWholeControl) {
    Jumper->SetClosed(true);
    TBitmap B = PaintJumper(*Jumper);
    ExpectPixels(B, {
                        {"outline corner", 0, 0, clBlack},
                        {"outline corner", 33, 17, clBlack},
                        {"outline", 17, 0, clBlack},
                        {"outline", 0, 9, clBlack},
                        {"cap", 1, 1, Maroon},
                        {"cap", 17, 3, Maroon},
                        {"cap", 32, 16, Maroon},
                        {"first pin", 11, 9, Yellow},
                        {"second pin", 23, 9, Yellow},
                        {"between the pins", 17, 9, Maroon},
                    });
}

// The outline's pixels are still painted, only in another colour: (17, 1) is black with a border
// and grey here. The margin at column 0 stays background, so the open body does not grow. Closed,
// the maroon reaches the corner.
TEST_F(JumperPaint, WithoutABorderTheOutlineTakesTheFillColour) {
    Jumper->SetBorderStyle(jbsNone);
    TBitmap Open = PaintJumper(*Jumper);
    ExpectPixels(Open, {{"open outline", 17, 1, Grey}, {"margin", 0, 9, ButtonFace}, {"pin", 11, 9, Yellow}});
    Jumper->SetClosed(true);
    TBitmap Closed = PaintJumper(*Jumper);
    ExpectPixels(Closed, {{"closed outline", 0, 0, Maroon}, {"closed outline", 17, 0, Maroon}, {"pin", 23, 9, Yellow}});
}

// Moving the jumper to a radio panel changes where its background comes from: here the parent's
// colour counts, while on the plain panel of the other tests it does not.
TEST_F(JumperPaint, OnARadioPanelTheBackgroundIsThePanelsColour) {
    auto* Panel = new TRadioPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetColor(RGB(10, 200, 30));
    Jumper->SetParent(Panel);
    TBitmap B = PaintJumper(*Jumper);
    ExpectPixels(B, {{"margin", 0, 9, RGB(10, 200, 30)}, {"rounded corner", 1, 1, RGB(10, 200, 30)}});
}

// 10 / 4 is 2.5, a tie that goes to the even 2. Rounded up to 3, the first pin would cover columns
// 8 to 13 and rows 2 to 7, so the grey points at (8, 5), (13, 5) and (11, 2) tell the two apart.
TEST_F(JumperPaint, AtTenPixelsHighThePinRadiusRoundsHalfToEven) {
    // Round(10 / 4) is 2, smaller than a div 3 = 3: the pins fill (9, 3)-(13, 7) and
    // (21, 3)-(25, 7).
    Jumper->SetBounds(0, 0, 34, 10);
    TBitmap B = PaintJumper(*Jumper);
    ExpectPixels(B, {
                        {"first pin", 11, 5, Yellow},
                        {"first pin left", 9, 5, Yellow},
                        {"first pin right", 12, 5, Yellow},
                        {"left of the first pin", 8, 5, Grey},
                        {"right of the first pin", 13, 5, Grey},
                        {"above the first pin", 11, 2, Grey},
                        {"second pin right", 24, 5, Yellow},
                        {"right of the second pin", 25, 5, Grey},
                    });
}

// Counts paints that reach the control through the real paint path.
class TCountingJumper : public TTwoJumper {
public:
    using TTwoJumper::TTwoJumper;
    // Grows by one with each paint and is never reset, so a test compares it with a value it noted
    // earlier.
    int Paints = 0;
    void Paint(TCanvas& Canvas) override {
        ++Paints;
        TTwoJumper::Paint(Canvas);
    }
};

// Needs a shown form, since the count must come from repaints the setters ask for and not from
// direct calls to Paint. The first paint is awaited before anything is set, so that it is not
// taken for a setter's doing.
TEST(JumperSetters, SettingAValueItAlreadyHasCausesNoRepaint) {
    TForm Form(nullptr);
    Form.SetClientSize(100, 60);
    auto* J = new TCountingJumper(&Form);
    J->SetParent(&Form);
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return J->Paints > 0; }));

    // Both actions are functions so that they run inside the loop: SameValue reads the property at
    // that moment, after the earlier cases have changed the jumper.
    struct TCase {
        const char* Name;
        std::function<void()> SameValue;
        std::function<void()> NewValue;
    };
    // All cases share one jumper and their changes add up, so from the second case on it is
    // closed. Every new value must differ from the current one, or the second half of the case
    // would wait for a paint that never comes. Turning to otDown keeps the jumper lying, so no
    // swap of width and height mixes into the count.
    const TCase Cases[] = {
        {"Closed", [&] { J->SetClosed(J->Closed()); }, [&] { J->SetClosed(!J->Closed()); }},
        {"BaseColor", [&] { J->SetBaseColor(J->BaseColor()); }, [&] { J->SetBaseColor(clBlue); }},
        {"PinColor", [&] { J->SetPinColor(J->PinColor()); }, [&] { J->SetPinColor(clRed); }},
        {"JumperColor", [&] { J->SetJumperColor(J->JumperColor()); }, [&] { J->SetJumperColor(clNavy); }},
        {"Orientation", [&] { J->SetOrientation(J->Orientation()); }, [&] { J->SetOrientation(otDown); }},
        {"BorderStyle", [&] { J->SetBorderStyle(J->BorderStyle()); }, [&] { J->SetBorderStyle(jbsNone); }},
    };
    for (const TCase& C : Cases) {
        int Before = J->Paints;
        C.SameValue();
        // Gives a wrongly requested repaint the chance to arrive. Without it the count could not
        // have moved yet and the check would pass regardless.
        ProcessEvents();
        EXPECT_EQ(J->Paints, Before) << C.Name << " set to its own value must not repaint";
        C.NewValue();
        // A repaint is only requested by the setter and comes later through the event loop, so the
        // test waits for it. More than one paint is accepted.
        EXPECT_TRUE(WaitUntil([&] { return J->Paints > Before; })) << C.Name << " changed must repaint";
    }
}

}  // namespace
