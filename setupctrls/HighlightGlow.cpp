#include "setupctrls/HighlightGlow.h"

#include <algorithm>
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
    FRing.reserve(size_t(LastY + 1) * 2);
    // The ring takes about a third of the box: π/4 · (1 − 0.77²).
    FStrength.reserve(size_t(LastX + 1) * size_t(LastY + 1) / 3 + 16);
    for (int Y = 0; Y <= LastY; ++Y) {
        const float V = static_cast<float>(static_cast<double>(Y) * SY - 1.0);
        const double VSquared = static_cast<double>(V) * V;
        // u² falls and then rises along a row, so the disc is one stretch of it, and the
        // ring at most two, one on either side.
        int DiscFirst = -1, DiscLast = -1;
        for (int X = 0; X <= LastX; ++X) {
            const float D = static_cast<float>(USquared[X] + VSquared);
            if (!(D < 1.0f)) continue;
            if (D < DiscLimit) {
                if (DiscFirst < 0) DiscFirst = X;
                DiscLast = X;
            } else {
                const float A = static_cast<float>(1.0 - 8.0 * std::fabs(std::sqrt(static_cast<double>(D)) - 0.875));
                if (FRing.empty() || FRing.back().Y != Y || FRing.back().FirstX + FRing.back().Count != X)
                    FRing.push_back({Y, X, 0, FStrength.size()});
                ++FRing.back().Count;
                FStrength.push_back(A);
            }
        }
        if (DiscFirst >= 0) FDisc.push_back({Y, DiscFirst, DiscLast});
    }
}

void TGlowRing::Apply(const TLook* Looks, int Count, TColor Color) const {
    Count = std::min(Count, MaxLooks);
    if (Count <= 0) return;
    ClearVectorUpperHalves();
    const int Colour[3] = {GetBValue(Color), GetGValue(Color), GetRValue(Color)};
    // The disc's strength is the same in every pixel, so each of its blends is one of 256
    // per byte: worked out once per look.
    uint8_t DiscBlend[MaxLooks][3][256];
    for (int L = 0; L < Count; ++L) {
        const float DiscA = static_cast<float>(static_cast<double>(DiscStrength) * Looks[L].Alpha);
        for (int C = 0; C < 3; ++C)
            for (int Base = 0; Base < 256; ++Base) DiscBlend[L][C][Base] = Blend(uint8_t(Base), Colour[C], DiscA);
    }
    uint8_t* Rows[MaxLooks];
    for (const TDiscRun& Run : FDisc) {
        for (int L = 0; L < Count; ++L) Rows[L] = Looks[L].Bitmap->ScanLine(Run.Y);
        for (int X = Run.FirstX; X <= Run.LastX; ++X) {
            const uint8_t* Beneath = Rows[0] + X * 4;
            const uint8_t B0 = Beneath[0], B1 = Beneath[1], B2 = Beneath[2];
            for (int L = 0; L < Count; ++L) {
                uint8_t* Pixel = Rows[L] + X * 4;
                Pixel[0] = DiscBlend[L][0][B0];
                Pixel[1] = DiscBlend[L][1][B1];
                Pixel[2] = DiscBlend[L][2][B2];
            }
        }
    }
    for (const TRingRun& Run : FRing) {
        for (int L = 0; L < Count; ++L) Rows[L] = Looks[L].Bitmap->ScanLine(Run.Y) + Run.FirstX * 4;
        const float* Strength = FStrength.data() + Run.First;
        for (int I = 0; I < Run.Count; ++I) {
            const uint8_t* Beneath = Rows[0] + I * 4;
            const uint8_t Under[3] = {Beneath[0], Beneath[1], Beneath[2]};
            for (int L = 0; L < Count; ++L) {
                uint8_t* Pixel = Rows[L] + I * 4;
                const uint8_t* Base = Under;
                float A = Strength[I];
                // The crest turns from the glow colour to white and back.
                if (Looks[L].WhiteCrest) {
                    A = static_cast<float>(2.0 * A);
                    if (A > 1.0f) {
                        static constexpr uint8_t White[3] = {255, 255, 255};
                        Base = White;
                        Pixel[3] = 0;
                        A = static_cast<float>(2.0 - A);
                    }
                }
                A = static_cast<float>(static_cast<double>(A) * Looks[L].Alpha);
                Pixel[0] = Blend(Base[0], Colour[0], A);
                Pixel[1] = Blend(Base[1], Colour[1], A);
                Pixel[2] = Blend(Base[2], Colour[2], A);
            }
        }
    }
}

void DrawGlow(TBitmap* Bitmap, int LastX, int LastY, float Alpha, TColor Color, bool WhiteCrest) {
    if (LastX < 1 || LastY < 1) return;
    const TGlowRing::TLook Look{Bitmap, Alpha, WhiteCrest};
    TGlowRing(LastX, LastY).Apply(&Look, 1, Color);
}
