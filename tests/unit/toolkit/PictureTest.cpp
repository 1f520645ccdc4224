// Pictures: the real photograph loads as a JPEG image and draws 1:1 with its colours in
// place; bytes that are not a whole picture raise EInvalidGraphic and leave the picture
// as it was.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "toolkit/Graphics.h"
#include "toolkit/Resources.h"

namespace {

std::vector<uint8_t> Photo() {
    auto Data = FindResource("board.jpg");
    return {Data.begin(), Data.end()};
}

// Counts the picture's change notifications.
struct TWatchedPicture {
    TPicture Picture;
    int Changes = 0;
    TWatchedPicture() {
        Picture.OnChange = [this](TObject*) { ++Changes; };
    }
};

struct TPhotoSpot {
    const char* Name;
    int X, Y;
    bool (*Looks)(TColor C);
};

bool Green(TColor C) {
    return GetGValue(C) > 70 && GetGValue(C) > GetRValue(C) + 40 && GetGValue(C) > GetBValue(C) + 25;
}
bool White(TColor C) { return GetRValue(C) > 200 && GetGValue(C) > 200 && GetBValue(C) > 190; }
bool Gold(TColor C) { return GetRValue(C) > 170 && GetRValue(C) > GetGValue(C) && GetGValue(C) > GetBValue(C) + 50; }

// Places on the photograph: the green board, the 40-pin connector, an edge contact.
const TPhotoSpot PhotoSpots[] = {
    {"GreenBoard", 150, 20, Green},
    {"WhiteConnector", 260, 100, White},
    {"GoldEdgeContact", 12, 90, Gold},
};

TEST(Picture, RealPhotographLoadsAsAJpegImage) {
    TWatchedPicture W;
    W.Picture.LoadFromBytes(Photo());
    ASSERT_NE(W.Picture.Graphic(), nullptr);
    EXPECT_EQ(W.Picture.Graphic()->ClassName(), "TJPEGImage");
    EXPECT_EQ(W.Picture.Width(), 300);
    EXPECT_EQ(W.Picture.Height(), 186);
    EXPECT_EQ(W.Changes, 1) << "one load, one change notification";

    TBitmap Drawn(300, 186);
    Drawn.Canvas().Draw(0, 0, W.Picture.Graphic());
    for (const TPhotoSpot& S : PhotoSpots) {
        TColor C = Drawn.Canvas().Pixel(S.X, S.Y);
        EXPECT_TRUE(S.Looks(C)) << S.Name << " at " << S.X << ", " << S.Y << " drawn as " << GetRValue(C) << ", "
                                << GetGValue(C) << ", " << GetBValue(C);
    }
}

struct TCorruptCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> Head(std::vector<uint8_t> Bytes, size_t N) {
    Bytes.resize(N);
    return Bytes;
}

std::vector<uint8_t> StartMarkerThen(uint8_t Filler, size_t N) {
    std::vector<uint8_t> Bytes{0xFF, 0xD8};
    Bytes.insert(Bytes.end(), N, Filler);
    return Bytes;
}

std::vector<TCorruptCase> CorruptCases() {
    std::vector<uint8_t> P = Photo();
    return {
        {"Empty", {}},
        {"NotAPicture", {'h', 'e', 'l', 'l', 'o'}},
        {"OnlyTheStartMarker", {0xFF, 0xD8}},
        {"GarbageAfterTheStartMarker", StartMarkerThen(0x55, 200)},
        {"HeadersOnly", Head(P, 600)},
        {"TruncatedPhotograph", Head(P, P.size() * 2 / 5)},
        {"PhotographWithoutItsLastBytes", Head(P, P.size() - 200)},
        {"BitmapHeaderOnly", {'B', 'M', 0, 0, 0, 0}},
    };
}

class TCorruptBytes : public ::testing::TestWithParam<TCorruptCase> {};

TEST_P(TCorruptBytes, RaiseInvalidGraphicAndLeaveThePictureUnchanged) {
    TWatchedPicture W;
    W.Picture.LoadFromBytes(Photo());
    const TGraphic* Before = W.Picture.Graphic();
    W.Changes = 0;

    EXPECT_THROW(W.Picture.LoadFromBytes(GetParam().Bytes), EInvalidGraphic);
    EXPECT_EQ(W.Picture.Graphic(), Before) << "a failed load keeps the old graphic";
    EXPECT_EQ(W.Picture.Width(), 300);
    EXPECT_EQ(W.Picture.Height(), 186);
    EXPECT_EQ(W.Changes, 0) << "a failed load reports no change";
}

INSTANTIATE_TEST_SUITE_P(Bytes, TCorruptBytes, ::testing::ValuesIn(CorruptCases()),
                         [](const auto& Info) { return String(Info.param.Name); });

// A size whose pixels cannot be had is refused before anything changes: the bitmap keeps
// its size and pixels, so that a reader of its rows by its size stays within them.
TEST(Bitmap, AFailedAllocationLeavesTheBitmapAsItWas) {
    TBitmap B(20, 10);
    B.Canvas().SetPixel(19, 9, clRed);
    // Beyond what the image library can address: it refuses without allocating.
    EXPECT_THROW(B.SetSize(INT_MAX, INT_MAX), EOutOfResources);
    EXPECT_EQ(B.Width(), 20);
    EXPECT_EQ(B.Height(), 10);
    EXPECT_EQ(B.PixelWidth(), 20);
    EXPECT_EQ(B.PixelHeight(), 10);
    EXPECT_EQ(B.Canvas().Pixel(19, 9), clRed) << "the pixels are those of before";
    B.SetSize(30, 12);
    EXPECT_EQ(B.PixelWidth(), 30) << "a size that can be had is taken";
}

// A copy taken from another bitmap (as a highlight takes its looks from what lies beneath
// it) has the same size, ratio and pixels, and is its own: drawing on it leaves the source.
TEST(Bitmap, ACopyOfAnotherBitmapIsWholeAndItsOwn) {
    TBitmap Source(20, 10);
    Source.SetPixelRatio(1.5);
    Source.Canvas().SetPixel(19, 9, clRed);
    Source.Canvas().SetPixel(0, 0, clBlue);
    TBitmap Copy(3, 3);
    Copy.CopyFrom(Source);
    EXPECT_EQ(Copy.Width(), 20);
    EXPECT_EQ(Copy.Height(), 10);
    EXPECT_EQ(Copy.PixelRatio(), 1.5);
    ASSERT_EQ(Copy.PixelWidth(), Source.PixelWidth());
    ASSERT_EQ(Copy.PixelHeight(), Source.PixelHeight());
    int Differing = 0;
    for (int Y = 0; Y < Source.PixelHeight(); ++Y)
        if (std::memcmp(Copy.ScanLine(Y), Source.ScanLine(Y), size_t(Source.PixelWidth()) * 4) != 0) ++Differing;
    EXPECT_EQ(Differing, 0) << "rows whose pixels differ from the source's";
    EXPECT_EQ(Copy.Canvas().Pixel(19, 9), clRed) << "the copy's canvas lies on its pixels as the source's does";
    Copy.Canvas().SetPixel(19, 9, clLime);
    EXPECT_EQ(Source.Canvas().Pixel(19, 9), clRed) << "drawing on the copy changed the source";
    EXPECT_EQ(Copy.Canvas().Pixel(0, 0), clBlue);
}

}  // namespace
