#include "setupctrls/HighlightGlow.h"

#include <cmath>

#include "setupctrls/BoardHighlight.h"
#include "toolkit/VectorState.h"

namespace {

// Base · (1 − A) + Colour · A rounded to the nearest integer, halves to the even one, without
// any rounding on the way: written as Base + A · (Colour − Base), the product of a single
// and a 9-bit integer is exact in double precision, and so is the sum with the 8-bit Base.
// Adding and taking away 1.5 · 2^52 then rounds that exact value in the default mode,
// halves to even, in two additions (the value stays far below 2^51).
uint8_t Blend(uint8_t Base, int Colour, float A) {
    constexpr double RoundingShift = 6755399441055744.0;
    const double Exact = Base + static_cast<double>(A) * (Colour - Base);
    return static_cast<uint8_t>((Exact + RoundingShift) - RoundingShift);
}

// Inside this radius (squared) the ring has faded to the disc's even strength.
constexpr float DiscLimit = 0.5929f;
constexpr float DiscStrength = 0.16f;

}  // namespace

// Each step is rounded to single precision on assignment, so the result does not depend on
// how wide the processor computes.
TGlowRing::TGlowRing(int LastX, int LastY) {
    // The first paint comes here straight from Qt's drawing, which leaves the vector
    // registers in the state that makes this per-pixel arithmetic several times slower.
    ClearVectorUpperHalves();
    const float SX = static_cast<float>(2.0 / LastX);
    const float SY = static_cast<float>(2.0 / LastY);
    // u² depends on the column only: worked out once per column, not once per pixel.
    std::vector<double> USquared(LastX + 1);
    for (int X = 0; X <= LastX; ++X) {
        const float U = static_cast<float>(static_cast<double>(X) * SX - 1.0);
        USquared[X] = static_cast<double>(U) * U;
    }
    FDisc.reserve(LastY + 1);
    // The ring takes about a third of the box: π/4 · (1 − 0.77²).
    FRing.reserve(size_t(LastX + 1) * size_t(LastY + 1) / 3 + 16);
    for (int Y = 0; Y <= LastY; ++Y) {
        const float V = static_cast<float>(static_cast<double>(Y) * SY - 1.0);
        const double VSquared = static_cast<double>(V) * V;
        // u² falls and then rises along a row, so the disc is one stretch of it.
        int DiscFirst = -1, DiscLast = -1;
        for (int X = 0; X <= LastX; ++X) {
            const float D = static_cast<float>(USquared[X] + VSquared);
            if (!(D < 1.0f)) continue;
            if (D < DiscLimit) {
                if (DiscFirst < 0) DiscFirst = X;
                DiscLast = X;
            } else {
                const float A = static_cast<float>(1.0 - 8.0 * std::fabs(std::sqrt(static_cast<double>(D)) - 0.875));
                FRing.push_back({X, Y, A});
            }
        }
        if (DiscFirst >= 0) FDisc.push_back({Y, DiscFirst, DiscLast});
    }
}

void TGlowRing::Apply(TBitmap* Bitmap, float Alpha, TColor Color, bool WhiteCrest) const {
    ClearVectorUpperHalves();
    const int Colour[3] = {GetBValue(Color), GetGValue(Color), GetRValue(Color)};
    // The disc's strength is the same in every pixel, so each of its blends is one of 256
    // per byte: worked out once per look.
    const float DiscA = static_cast<float>(static_cast<double>(DiscStrength) * Alpha);
    uint8_t DiscBlend[3][256];
    for (int C = 0; C < 3; ++C)
        for (int Base = 0; Base < 256; ++Base) DiscBlend[C][Base] = Blend(uint8_t(Base), Colour[C], DiscA);
    for (const TDiscRun& Run : FDisc) {
        uint8_t* Pixel = Bitmap->ScanLine(Run.Y) + Run.FirstX * 4;
        for (int X = Run.FirstX; X <= Run.LastX; ++X, Pixel += 4) {
            Pixel[0] = DiscBlend[0][Pixel[0]];
            Pixel[1] = DiscBlend[1][Pixel[1]];
            Pixel[2] = DiscBlend[2][Pixel[2]];
        }
    }
    int RowIndex = -1;
    uint8_t* Row = nullptr;
    for (const TRingPoint& P : FRing) {
        if (P.Y != RowIndex) {
            RowIndex = P.Y;
            Row = Bitmap->ScanLine(P.Y);
        }
        uint8_t* Pixel = Row + P.X * 4;
        uint8_t Base[3] = {Pixel[0], Pixel[1], Pixel[2]};
        float A = P.A;
        // The crest turns from the glow colour to white and back.
        if (WhiteCrest) {
            A = static_cast<float>(2.0 * A);
            if (A > 1.0f) {
                Base[0] = Base[1] = Base[2] = 255;
                Pixel[3] = 0;
                A = static_cast<float>(2.0 - A);
            }
        }
        A = static_cast<float>(static_cast<double>(A) * Alpha);
        Pixel[0] = Blend(Base[0], Colour[0], A);
        Pixel[1] = Blend(Base[1], Colour[1], A);
        Pixel[2] = Blend(Base[2], Colour[2], A);
    }
}

void DrawGlow(TBitmap* Bitmap, int LastX, int LastY, float Alpha, TColor Color, bool WhiteCrest) {
    if (LastX < 1 || LastY < 1) return;
    TGlowRing(LastX, LastY).Apply(Bitmap, Alpha, Color, WhiteCrest);
}
