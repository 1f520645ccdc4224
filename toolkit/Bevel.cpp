/*
 * Draws a two-coloured frame inside R as nested one-pixel rings, leaving R as the space within
 * them.
 */
#include "toolkit/private/Bevel.h"

void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width) {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    for (int I = 0; I < Width && R.Width() > 0 && R.Height() > 0; ++I) {
        Canvas.Pen.Color = TopLeft;
        Canvas.MoveTo(R.Left, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Top);
        Canvas.LineTo(R.Right - 1, R.Top);
        Canvas.Pen.Color = BottomRight;
        Canvas.LineTo(R.Right - 1, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Bottom - 1);
        // With Width 2, a 10 by 10 R ends as 6 by 6.
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
}
