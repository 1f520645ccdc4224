/*
 * Paints a row of text panels under a thin line and describes them to assistive tools as one name.
 * Paint works out the places anew each time, so adding a panel or changing its text needs only an
 * Invalidate.
 */
#include "toolkit/ComCtrls.h"

#include "toolkit/private/Bevel.h"

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 200, 19); }

int TStatusBar::AddPanel(const TStatusPanel& Panel) {
    FPanels.push_back(Panel);
    Invalidate();
    return PanelCount() - 1;
}

void TStatusBar::SetPanelText(int Index, const String& Text) {
    // Raises std::out_of_range for a bad index; a negative one converts to a huge unsigned value
    // and fails too.
    TStatusPanel& P = FPanels.at(Index);
    if (P.Text == Text) return;
    P.Text = Text;
    Invalidate();
}

void TStatusBar::Paint(TCanvas& Canvas) {
    // A thin line separates the status line from what stands above it.
    Canvas.Pen.Color = clGray;
    Canvas.Pen.Style = psSolid;
    Canvas.MoveTo(0, 0);
    Canvas.LineTo(Width(), 0);
    int X = 0;
    for (size_t I = 0; I < FPanels.size(); ++I) {
        const TStatusPanel& P = FPanels[I];
        // The last panel takes what is left: in a bar 200 wide, panels of 50 and 80 are drawn 50
        // and 150 wide.
        int W = I + 1 == FPanels.size() ? Width() - X : P.Width;
        TRect R = Bounds(X, 2, W, Height() - 2);
        if (P.Bevel != pbNone) {
            // The text keeps its place whether or not the panel has an edge.
            TRect Edge = R;
            Frame3D(Canvas, Edge, P.Bevel == pbLowered ? clGray : clWhite, P.Bevel == pbLowered ? clWhite : clGray, 1);
        }
        Canvas.Font = FFont;
        Canvas.TextRect(Rect(R.Left + 2, R.Top, R.Right - 2, R.Bottom), P.Text, tfLeft | tfVerticalCenter);
        X += W;
    }
}

TAccessibleInfo TStatusBar::DescribeAccessible() {
    TAccessibleInfo Info = TWinControl::DescribeAccessible();
    Info.Role = arStatusBar;
    for (const TStatusPanel& P : FPanels) {
        // Skipped so that empty panels add no extra spaces between the texts.
        if (P.Text.empty()) continue;
        if (!Info.Name.empty()) Info.Name += ' ';
        Info.Name += P.Text;
    }
    return Info;
}
