#pragma once
// The glow of a highlight: a soft elliptical ring blended into a 32-bit bitmap.

#include <vector>

#include "toolkit/Graphics.h"

// The ellipse inscribed in a bitmap whose last column and row are LastX and LastY, worked
// out once and then blended into any number of looks. The same for every look: where the
// ring lies and how strong it is before a look's strength and colour are applied.
class TGlowRing {
public:
    TGlowRing(int LastX, int LastY);
    // Blends the ring into Bitmap, whose rows must be at least LastX + 1 pixels long and
    // which must have at least LastY + 1 of them.
    void Apply(TBitmap* Bitmap, float Alpha, TColor Color, bool WhiteCrest) const;

private:
    // A row's stretch of the inner disc, where the strength is the same everywhere.
    struct TDiscRun {
        int Y, FirstX, LastX;
    };
    // One pixel of the ring outside the inner disc, with its strength.
    struct TRingPoint {
        int X, Y;
        float A;
    };
    std::vector<TDiscRun> FDisc;
    std::vector<TRingPoint> FRing;
};
