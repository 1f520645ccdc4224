// The ring, pixel by pixel, against its definition written out plainly: for every pixel of
// bitmaps of the sizes the highlights have on screens of each density, over a background
// of random colours, in every look of every type. The drawing works its geometry out once
// and blends the even inner disc from tables; none of that may change a single byte.

#include <cmath>
#include <cstring>
#include <random>
#include <gtest/gtest.h>

#include "setupctrls/BoardHighlight.h"

namespace {

// The definition: each step rounded to single precision, the blend summed exactly and
// rounded to the nearest integer, halves to even.
void ReferenceGlow(TBitmap& Bitmap, int LastX, int LastY, float Alpha, TColor Color, bool WhiteCrest) {
    const float SX = static_cast<float>(2.0 / LastX), SY = static_cast<float>(2.0 / LastY);
    const int Colour[3] = {GetBValue(Color), GetGValue(Color), GetRValue(Color)};
    for (int Y = 0; Y <= LastY; ++Y) {
        uint8_t* Row = Bitmap.ScanLine(Y);
        for (int X = 0; X <= LastX; ++X) {
            const float U = static_cast<float>(X * static_cast<double>(SX) - 1.0);
            const float V = static_cast<float>(Y * static_cast<double>(SY) - 1.0);
            const float D = static_cast<float>(static_cast<double>(U) * U + static_cast<double>(V) * V);
            if (!(D < 1.0f)) continue;
            uint8_t* P = Row + X * 4;
            int Base[3] = {P[0], P[1], P[2]};
            float A;
            if (D < 0.5929f) {
                A = 0.16f;
            } else {
                A = static_cast<float>(1.0 - 8.0 * std::fabs(std::sqrt(static_cast<double>(D)) - 0.875));
                if (WhiteCrest) {
                    A = static_cast<float>(2.0 * A);
                    if (A > 1.0f) {
                        Base[0] = Base[1] = Base[2] = 255;
                        P[3] = 0;
                        A = static_cast<float>(2.0 - A);
                    }
                }
            }
            A = static_cast<float>(static_cast<double>(A) * Alpha);
            for (int C = 0; C < 3; ++C)
                P[C] = static_cast<uint8_t>(
                    std::nearbyint(Base[C] * (1.0 - static_cast<double>(A)) + Colour[C] * static_cast<double>(A)));
        }
    }
}

struct TSizeCase {
    const char* Name;
    int Width, Height;
};

// The main window's two highlights at device pixel ratios 1, 1.25, 1.5 and 2, and the
// smallest rings.
const TSizeCase Sizes[] = {
    {"Adc", 73, 161},       {"Dac", 65, 97},       {"AdcAt125", 91, 201},  {"DacAt125", 81, 121},
    {"AdcAt150", 110, 242}, {"DacAt150", 97, 146}, {"AdcAt2", 146, 322},   {"DacAt2", 130, 194},
    {"Square", 65, 65},     {"TwoByTwo", 2, 2},    {"ThreeBySeven", 3, 7},
};

class TGlowFormula : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(TGlowFormula, EveryPixelOfEveryLookIsTheDefinedBlend) {
    const TSizeCase& C = GetParam();
    std::mt19937 Random(C.Width * 1000 + C.Height);
    TBitmap Background(C.Width, C.Height);
    for (int Y = 0; Y < C.Height; ++Y) {
        uint8_t* Row = Background.ScanLine(Y);
        for (int X = 0; X < C.Width * 4; ++X) Row[X] = static_cast<uint8_t>(Random());
    }
    struct TLook {
        float Alpha;
        TColor Color;
        bool WhiteCrest;
    };
    const TLook Looks[] = {{0.25f, RGB(0, 0, 255), false},   {0.5f, RGB(0, 0, 255), false},
                           {1.0f, RGB(0, 0, 255), true},     {0.5f, RGB(255, 255, 0), false},
                           {0.75f, RGB(255, 255, 0), false}, {1.0f, RGB(255, 0, 0), true},
                           {0.37f, RGB(12, 200, 77), true}};
    for (const TLook& L : Looks) {
        TBitmap Drawn(Background), Expected(Background);
        DrawGlow(&Drawn, C.Width - 1, C.Height - 1, L.Alpha, L.Color, L.WhiteCrest);
        ReferenceGlow(Expected, C.Width - 1, C.Height - 1, L.Alpha, L.Color, L.WhiteCrest);
        int Differing = 0;
        for (int Y = 0; Y < C.Height; ++Y)
            if (std::memcmp(Drawn.ScanLine(Y), Expected.ScanLine(Y), size_t(C.Width) * 4) != 0) ++Differing;
        EXPECT_EQ(Differing, 0) << "rows whose bytes differ from the defined blend; alpha " << L.Alpha << ", crest "
                                << L.WhiteCrest;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TGlowFormula, ::testing::ValuesIn(Sizes),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
