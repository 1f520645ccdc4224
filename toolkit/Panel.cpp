/*
 * Implements a panel whose edge is made of nested rings: an optional one-pixel border, the outer
 * bevel, a band of the border width and the inner bevel. InnerRect adds up the widths of the rings
 * that Paint draws, and AlignArea returns its result, so a ring changed in one must be changed in
 * the other. Properties read from a layout go through the public setters and so meet the same
 * range checks.
 */
#include "toolkit/ExtCtrls.h"

#include "toolkit/private/Bevel.h"
#include "toolkit/LayoutReader.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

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

namespace {
// Returns Value unchanged or throws. The setters call it before they assign, so a rejected width
// leaves the old one in place.
int CheckedWidth(int Value, int Least, const char* What) {
    if (Value < Least || Value > MaxExtent)
        throw EInvalidOperation(String(What) + " must lie between " + std::to_string(Least) + " and " +
                                std::to_string(MaxExtent) + " pixels, not " + std::to_string(Value));
    return Value;
}
}  // namespace

void TPanel::SetBevelWidth(int Value) {
    if (FBevelWidth == Value) return;
    FBevelWidth = CheckedWidth(Value, 1, "BevelWidth");
    AlignControls();
    Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
    if (FBorderWidth == Value) return;
    FBorderWidth = CheckedWidth(Value, 0, "BorderWidth");
    AlignControls();
    Invalidate();
}

void TPanel::SetBorderStyle(TPanelBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    AlignControls();
    Invalidate();
}

// With a single border, border width 2, both bevels on and bevel width 1, the inset is 1 + 2 + 1 +
// 1 = 5.
TRect TPanel::InnerRect() const {
    // Each width is at most MaxExtent, so the sum cannot overflow.
    int Inset = (FBorderStyle == pbsSingle ? 1 : 0) + FBorderWidth;
    if (FBevelOuter != bvNone) Inset += FBevelWidth;
    if (FBevelInner != bvNone) Inset += FBevelWidth;
    TRect R = ClientRect();
    // Right and bottom are held at left and top at least: with an inset of 5, a client area 8 wide
    // from 0 gives max(5, 3) = 5, an empty rectangle and not a negative one.
    return Rect(R.Left + Inset, R.Top + Inset, std::max(R.Left + Inset, R.Right - Inset),
                std::max(R.Top + Inset, R.Bottom - Inset));
}

TRect TPanel::AlignArea() const { return InnerRect(); }

void TPanel::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    Invalidate();
}

// Without a parent the panel uses its own colour, even while ParentColor is set.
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
        Frame3D(Canvas, R, Cut == bvRaised ? clWhite : clGray, Cut == bvRaised ? clGray : clWhite, FBevelWidth);
    };
    if (FBorderStyle == pbsSingle) Frame3D(Canvas, R, clBlack, clBlack, 1);
    Bevel(FBevelOuter);
    // Both colours are the face colour, so the border width shows as plain space between the
    // bevels.
    Frame3D(Canvas, R, FaceColor(), FaceColor(), FBorderWidth);
    Bevel(FBevelInner);
    if (!FCaption.empty()) {
        Canvas.Font = FFont;
        Canvas.Brush.Style = bsClear;
        int W = Canvas.TextWidth(FCaption), H = Canvas.TextHeight(FCaption);
        // A caption wider than R sticks out equally on both sides: 120 pixels of text in a width
        // of 100 start 10 pixels left of R.
        Canvas.TextOut(R.Left + (R.Width() - W) / 2, R.Top + (R.Height() - H) / 2, FCaption);
    }
}

bool TPanel::ReadProperty(TReader& R, const TLayoutProperty& P) {
    // The result is cast straight to TBevelCut, so the order of these names has to match the
    // enum's values.
    if (P.Name == "BevelOuter") SetBevelOuter(TBevelCut(R.Enum(P, {"bvNone", "bvLowered", "bvRaised"})));
    else if (P.Name == "BevelInner") SetBevelInner(TBevelCut(R.Enum(P, {"bvNone", "bvLowered", "bvRaised"})));
    else if (P.Name == "ParentColor") SetParentColor(R.Boolean(P));
    else if (P.Name == "BevelWidth") SetBevelWidth(R.Integer(P));
    else if (P.Name == "BorderWidth") SetBorderWidth(R.Integer(P));
    else if (P.Name == "BorderStyle") SetBorderStyle(TPanelBorderStyle(R.Enum(P, {"bsNone", "bsSingle"})));
    else if (P.Name == "FullRepaint") SetFullRepaint(R.Boolean(P));
    else return TCustomControl::ReadProperty(R, P);
    return true;
}

TAccessibleInfo TPanel::DescribeAccessible() {
    TAccessibleInfo Info = TCustomControl::DescribeAccessible();
    Info.Role = arPanel;
    return Info;
}
