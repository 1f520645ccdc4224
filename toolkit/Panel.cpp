#include "toolkit/ExtCtrls.h"
#include "toolkit/LayoutReader.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Invalidate();
}

void TPanel::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    Invalidate();
}

TColor TPanel::FaceColor() const { return FParentColor && FParent ? FParent->Color() : FColor; }

void TPanel::PaintBackground(TCanvas& Canvas) {
    Canvas.Brush.Color = FaceColor();
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(ClientRect());
}

void TPanel::Paint(TCanvas& Canvas) {
    TRect R = ClientRect();
    auto Bevel = [&](TBevelCut Cut) {
        if (Cut == bvNone) return;
        TColor TopLeft = Cut == bvRaised ? clWhite : clGray;
        TColor BottomRight = Cut == bvRaised ? clGray : clWhite;
        Canvas.Pen.Style = psSolid;
        Canvas.Pen.Width = 1;
        Canvas.Pen.Color = TopLeft;
        Canvas.MoveTo(R.Left, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Top);
        Canvas.LineTo(R.Right - 1, R.Top);
        Canvas.Pen.Color = BottomRight;
        Canvas.LineTo(R.Right - 1, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Bottom - 1);
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    };
    Bevel(FBevelOuter);
    Bevel(FBevelInner);
    if (!FCaption.empty()) {
        Canvas.Font = FFont;
        Canvas.Brush.Style = bsClear;
        int W = Canvas.TextWidth(FCaption), H = Canvas.TextHeight(FCaption);
        Canvas.TextOut(R.Left + (R.Width() - W) / 2, R.Top + (R.Height() - H) / 2, FCaption);
    }
}

bool TPanel::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "BevelOuter") SetBevelOuter(TBevelCut(R.Enum(P, {"bvNone", "bvLowered", "bvRaised"})));
    else if (P.Name == "BevelInner") SetBevelInner(TBevelCut(R.Enum(P, {"bvNone", "bvLowered", "bvRaised"})));
    else if (P.Name == "ParentColor") SetParentColor(R.Boolean(P));
    else return TCustomControl::ReadProperty(R, P);
    return true;
}
