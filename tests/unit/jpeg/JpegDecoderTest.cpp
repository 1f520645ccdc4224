#include "JpegFixtures.h"

#include "toolkit/private/JpegDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

struct TBgrx {
    int B, G, R, X;
};

TBgrx PixelAt(const TDecodedJpeg& Picture, int X, int Y) {
    const uint8_t* P = &Picture.Pixels[(std::size_t(Y) * Picture.Width + X) * 4];
    return {P[0], P[1], P[2], P[3]};
}

TBgrx MeanOver(const TDecodedJpeg& Picture, int Left, int Top, int Width, int Height) {
    long B = 0, G = 0, R = 0;
    for (int Y = Top; Y < Top + Height; ++Y)
        for (int X = Left; X < Left + Width; ++X) {
            const TBgrx P = PixelAt(Picture, X, Y);
            B += P.B, G += P.G, R += P.R;
        }
    const long N = long(Width) * Height;
    return {int(B / N), int(G / N), int(R / N), 0xFF};
}

// A 32-bit bitmap row carries an opaque fourth byte; anything else shows as holes once the
// rows are drawn with alpha.
void ExpectEveryFourthByteOpaque(const TDecodedJpeg& Picture) {
    std::size_t NotOpaque = 0;
    for (std::size_t I = 3; I < Picture.Pixels.size(); I += 4) NotOpaque += Picture.Pixels[I] != 0xFF;
    EXPECT_EQ(NotOpaque, 0u) << "the fourth byte of every pixel must be 0xFF";
}

// ----- pictures made here, with known colours -------------------------------------------

struct TGoodCase {
    const char* Name;
    TJpegKind Kind;
    TScanOrder Order;
};

class JpegDecodeTiles : public testing::TestWithParam<TGoodCase> {};

TEST_P(JpegDecodeTiles, KeepsSizeAndTileColoursInBlueGreenRedOrder) {
    // Neither side a multiple of the 16-pixel block, so partial blocks are decoded too.
    constexpr int Width = 40, Height = 26;
    const TBytes File = EncodeTiles(Width, Height, GetParam().Kind, GetParam().Order);

    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());

    ASSERT_EQ(Picture.Width, Width);
    ASSERT_EQ(Picture.Height, Height);
    ASSERT_EQ(Picture.Pixels.size(), std::size_t(Width) * Height * 4);
    ExpectEveryFourthByteOpaque(Picture);
    constexpr int Tolerance = 8;  // quality 95, tiles aligned with the compression blocks
    const std::pair<int, int> TileMiddles[] = {{8, 8}, {24, 8}, {8, 21}, {24, 21}, {36, 4}};
    for (const auto& [X, Y] : TileMiddles) {
        SCOPED_TRACE(testing::Message() << "pixel (" << X << ", " << Y << ")");
        TRgb Want = TileColourAt(X, Y);
        if (GetParam().Kind == TJpegKind::Grey) Want = {TileGreyAt(X, Y), TileGreyAt(X, Y), TileGreyAt(X, Y)};
        const TBgrx Got = PixelAt(Picture, X, Y);
        EXPECT_NEAR(Got.R, Want.R, Tolerance);
        EXPECT_NEAR(Got.G, Want.G, Tolerance);
        EXPECT_NEAR(Got.B, Want.B, Tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegDecodeTiles,
                         testing::Values(TGoodCase{"BaselineColour", TJpegKind::Colour, TScanOrder::Baseline},
                                         TGoodCase{"ProgressiveColour", TJpegKind::Colour, TScanOrder::Progressive},
                                         TGoodCase{"BaselineGrey", TJpegKind::Grey, TScanOrder::Baseline},
                                         TGoodCase{"ProgressiveGrey", TJpegKind::Grey, TScanOrder::Progressive}),
                         [](const testing::TestParamInfo<TGoodCase>& Info) { return Info.param.Name; });

// Damage that libjpeg reports only as a warning must not reach the terminal, and must not
// stop a picture that is otherwise whole.
TEST(JpegDecode, WarningsStaySilent) {
    TBytes File = EncodeTiles(32, 32, TJpegKind::Colour, TScanOrder::Baseline);
    const std::vector<TSegment> Segments = HeaderSegments(File);
    ASSERT_GE(Segments.size(), 2u);
    // Stray bytes between two header segments, where the reader expects the next marker.
    File.insert(File.begin() + std::ptrdiff_t(Segments[1].PayloadOffset - 4), {0x12, 0x34, 0x56});

    testing::internal::CaptureStderr();
    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());
    const std::string Printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(Printed, "");
    EXPECT_EQ(Picture.Width, 32);
    EXPECT_NEAR(PixelAt(Picture, 8, 8).R, TileColours[0].R, 8);
}

// ----- the card's photograph -------------------------------------------------------------

class BoardPhoto : public testing::Test {
protected:
    const TBytes File = ReadWholeFile(KESTREL_BOARD_JPG);
};

TEST_F(BoardPhoto, IsProgressiveWithThreeComponentsAndAnIccProfile) {
    const std::vector<TSegment> Segments = HeaderSegments(File);

    const TSegment* Progressive = FindSegment(Segments, 0xC2);
    ASSERT_NE(Progressive, nullptr) << "the photograph must be a progressive JPEG (SOF2)";
    EXPECT_EQ(FindSegment(Segments, 0xC0), nullptr);
    ASSERT_GE(Progressive->PayloadSize, 6u);
    EXPECT_EQ(File[Progressive->PayloadOffset + 5], 3) << "three colour components";

    const TSegment* Profile = FindSegment(Segments, 0xE2);
    ASSERT_NE(Profile, nullptr) << "the colour profile travels in an APP2 segment";
    ASSERT_GE(Profile->PayloadSize, 12u);
    EXPECT_EQ(std::memcmp(&File[Profile->PayloadOffset], "ICC_PROFILE\0", 12), 0);
}

TEST_F(BoardPhoto, DecodesAtTheSizeOfTheBoardImage) {
    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());

    EXPECT_EQ(Picture.Width, 300);
    EXPECT_EQ(Picture.Height, 186);
    ASSERT_EQ(Picture.Pixels.size(), 300u * 186 * 4);
    ExpectEveryFourthByteOpaque(Picture);
}

// The highlights of the main window stand over the connectors; the photograph must show
// them there, white on a green card with gold contacts on the left.
TEST_F(BoardPhoto, ShowsTheCardWhereTheHighlightsStand) {
    enum class TLook { GreenBoard, WhitePlastic, Gold, LightBackground };
    struct TRegion {
        const char* Name;
        int Left, Top, Width, Height;
        TLook Look;
    };
    const TRegion Regions[] = {
        {"bare board right of the DAC connector", 200, 104, 15, 16, TLook::GreenBoard},
        {"ADC DIO connector, left wall", 247, 40, 2, 110, TLook::WhitePlastic},
        {"DAC connector, left wall", 159, 110, 2, 60, TLook::WhitePlastic},
        {"edge contacts", 6, 34, 12, 30, TLook::Gold},
        {"table above the card", 0, 0, 300, 3, TLook::LightBackground},
    };
    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());

    for (const TRegion& Region : Regions) {
        const TBgrx C = MeanOver(Picture, Region.Left, Region.Top, Region.Width, Region.Height);
        SCOPED_TRACE(testing::Message() << Region.Name << ": mean red " << C.R << ", green " << C.G << ", blue "
                                        << C.B);
        switch (Region.Look) {
            case TLook::GreenBoard:
                EXPECT_GT(C.G, C.R + 40);
                EXPECT_GT(C.G, C.B + 25);
                break;
            case TLook::WhitePlastic:
            case TLook::LightBackground:
                EXPECT_GT(std::min({C.R, C.G, C.B}), 200);
                EXPECT_LT(std::max({C.R, C.G, C.B}) - std::min({C.R, C.G, C.B}), 20);
                break;
            case TLook::Gold:
                EXPECT_GT(C.R, C.B + 60);
                EXPECT_GT(C.G, C.B + 40);
                break;
        }
    }
}

// The photograph may gain parts elsewhere, but what lies under the main window's two
// highlights (their boxes in the stored layout, ring and glow included) stays as it was,
// pixel for pixel: a change there shows on the main window. The digest is FNV-1a over the
// decoded blue, green and red of every pixel of both boxes, row by row.
TEST_F(BoardPhoto, UnderTheMainWindowsHighlightsNothingChanges) {
    struct TBox {
        int Left, Top, Width, Height;
    };
    const TBox MainWindowHighlights[] = {{224, 16, 73, 161}, {139, 95, 65, 97}};
    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());
    uint64_t Digest = 14695981039346656037u;
    for (const TBox& B : MainWindowHighlights)
        for (int Y = B.Top; Y < B.Top + B.Height; ++Y)
            for (int X = B.Left; X < B.Left + B.Width; ++X) {
                const uint8_t* P = &Picture.Pixels[(std::size_t(Y) * Picture.Width + X) * 4];
                for (int I = 0; I < 3; ++I) Digest = (Digest ^ P[I]) * 1099511628211u;
            }
    EXPECT_EQ(Digest, 12470295277186018557u) << "the photograph changed under the main window's highlights";
}

// The demonstration's input-range highlight circles J4: three pairs of gilt posts
// standing in a black strip, centred in the highlight's box (126, 10, 62 x 44).
TEST_F(BoardPhoto, ShowsJ4UnderTheInputRangeHighlight) {
    const TDecodedJpeg Picture = DecodeJpeg(File.data(), File.size());
    for (double X : {151.4, 157.0, 162.6})
        for (double Y : {29.2, 34.8}) {
            const TBgrx C = PixelAt(Picture, int(X), int(Y));
            SCOPED_TRACE(testing::Message()
                         << "post at " << X << ", " << Y << ": " << C.R << ", " << C.G << ", " << C.B);
            EXPECT_GT(C.R, 130);
            EXPECT_GT(C.R, C.B + 50) << "gilt, not green or grey";
        }
    // Between the two rows and between the pairs: the black strip.
    for (auto [X, Y] : {std::pair{154, 32}, std::pair{160, 32}}) {
        const TBgrx C = PixelAt(Picture, X, Y);
        EXPECT_LT(std::max({C.R, C.G, C.B}), 70) << X << ", " << Y << ": " << C.R << ", " << C.G << ", " << C.B;
    }
}

}  // namespace
