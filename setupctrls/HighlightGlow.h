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
    // A look: its bitmap, the ring's strength in it, and whether its crest turns white.
    struct TLook {
        TBitmap* Bitmap;
        float Alpha;
        bool WhiteCrest;
    };
    // Blends the ring into each look's bitmap, whose rows must be at least LastX + 1 pixels
    // long and which must have at least LastY + 1 of them. The bitmaps hold the same pixels
    // beforehand (what lies beneath): each is read once, from the first look, and the looks
    // are written together.
    void Apply(const TLook* Looks, int Count, TColor Color) const;
    static constexpr int MaxLooks = 3;

private:
    // A row's stretch of the inner disc, where the strength is the same everywhere.
    struct TDiscRun {
        int Y, FirstX, LastX;
    };
    // A row's stretch of the ring outside the inner disc: Count pixels from FirstX, their
    // strengths in FStrength from First on.
    struct TRingRun {
        int Y, FirstX, Count;
        size_t First;
    };
    std::vector<TDiscRun> FDisc;
    std::vector<TRingRun> FRing;
    std::vector<float> FStrength;
};
