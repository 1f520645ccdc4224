// The board image's picture properties: setters act only on a real change, and the Canvas
// getter hands out a bitmap's drawing surface or refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/board/BoardFixtures.h"
#include "tests/unit/common/TestSupport.h"

namespace {

// Pointers to the getter and setter let one test body serve every property in the table.
struct TSetterCase {
    const char* Name;
    bool (TBoardImage::*Get)() const;
    void (TBoardImage::*Set)(bool);
};

const TSetterCase SetterCases[] = {
    {"Stretch", &TBoardImage::Stretch, &TBoardImage::SetStretch},
    {"Center", &TBoardImage::Center, &TBoardImage::SetCenter},
    {"Scale", &TBoardImage::Scale, &TBoardImage::SetScale},
    {"Transparent", &TBoardImage::Transparent, &TBoardImage::SetTransparent},
};

class TSetters : public ::testing::TestWithParam<TSetterCase> {};

TEST_P(TSetters, SameValueDoesNothingAndAChangeRepaints) {
    const TSetterCase& C = GetParam();
    auto Form = ShownForm(500, 400);
    TCountingBoard* Board = NewBoard(Form.get(), 10, 10);
    ASSERT_TRUE(WaitForPaint(Board, 0));
    // The first paint centres the board and so causes another; those paints must be over before
    // the count is taken.
    Settle(Board);
    const bool Value = (Board->*C.Get)();

    int Before = Board->Paints;
    (Board->*C.Set)(Value);
    // Handles the events a repaint would arrive in; without this the count would match simply
    // because nothing had run yet.
    Settle(Board);
    EXPECT_EQ(Board->Paints, Before) << C.Name << " set to the value it has must not repaint";

    (Board->*C.Set)(!Value);
    EXPECT_EQ((Board->*C.Get)(), !Value);
    EXPECT_TRUE(WaitForPaint(Board, Before)) << C.Name << " changed must repaint";
}

// The lambda ends each test's name with the property's name, which GoogleTest requires to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Properties, TSetters, ::testing::ValuesIn(SetterCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(BoardImage, TransparentPictureMakesTheControlNotOpaque) {
    TBoardImage Board(nullptr);
    Board.Picture()->LoadFromBytes(PhotoBytes());
    // Checked first, so that the later result can only come from the change of Transparent.
    ASSERT_TRUE(Board.Opaque());
    Board.SetTransparent(true);
    EXPECT_TRUE(Board.Picture()->Graphic()->Transparent()) << "the flag is passed on to the graphic";
    EXPECT_FALSE(Board.Opaque()) << "a transparent picture lets the parent show through";
}

TEST(BoardImage, CanvasOfAnEmptyPictureIsANewBitmapOfTheControlsSize) {
    TBoardImage Board(nullptr);
    Board.SetAutoSize(false);
    Board.SetBounds(0, 0, 120, 80);
    // This call puts the bitmap into the empty picture, so it has to come before Graphic() is
    // read.
    TCanvas& Canvas = Board.Canvas();
    TGraphic* G = Board.Picture()->Graphic();
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->ClassName(), "TBitmap");
    EXPECT_EQ(G->Width(), 120);
    EXPECT_EQ(G->Height(), 80);

    Canvas.SetPixel(3, 2, RGB(10, 20, 30));
    const uint8_t* Row = static_cast<TBitmap*>(G)->ScanLine(2);
    // Pixel 3 starts at byte 3 * 4 = 12; the range 12 up to 15 takes its three colour bytes and
    // leaves out the fourth. Red 10, green 20, blue 30 therefore read back as 30, 20, 10.
    EXPECT_THAT(std::vector<uint8_t>(Row + 12, Row + 15), ::testing::ElementsAre(30, 20, 10))
        << "the canvas draws into the picture's 32-bit bitmap: four bytes a pixel, blue, green, red";
    // A second call must not replace the bitmap, or what was drawn and the reference already
    // handed out would be lost.
    EXPECT_EQ(&Board.Canvas(), &Canvas) << "a picture holding a bitmap keeps it";
    EXPECT_EQ(Board.Picture()->Graphic(), G);
}

TEST(BoardImage, CanvasOfAJpegPictureIsRefused) {
    TBoardImage Board(nullptr);
    Board.Picture()->LoadFromBytes(PhotoBytes());
    const TGraphic* Before = Board.Picture()->Graphic();
    try {
        Board.Canvas();
        // FAIL returns from the test, so the checks after the catch run only when the exception
        // was raised.
        FAIL() << "a JPEG picture has no canvas to draw on";
    } catch (const EInvalidOperation& E) {
        EXPECT_STREQ(E.what(), "Can only modify an image if it contains a bitmap");
    }
    // The pointers are compared, so a new graphic of the same class would fail too.
    EXPECT_EQ(Board.Picture()->Graphic(), Before) << "the picture is unchanged";
    EXPECT_EQ(Before->ClassName(), "TJPEGImage");
}

}  // namespace
