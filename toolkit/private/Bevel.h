#pragma once
// The three-dimensional edge of panels and status lines.

#include "toolkit/Graphics.h"

// Draws a ring Width pixels thick just inside R, TopLeft along its top and left edges and
// BottomRight along the others, and shrinks R by what it drew: raised is light at the top
// left, lowered the reverse. Stops early once R has nothing inside. The canvas's pen is
// left solid and one pixel wide.
void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width);
