/*
 * Measures and draws a caption with the same format flags, so that the size worked out for a label
 * fits the text it paints. The setters ignore an unchanged value. Those that can alter the extent
 * of the text (caption, font, word wrap) go through Refit, which resizes and then repaints, while
 * the rest just repaint. Format turns alignment, layout and wrapping into the flags that
 * CanAutoSize and Paint share, and ReadProperty sends values from a layout through the same
 * setters.
 */
#include "toolkit/LayoutReader.h"
#include "toolkit/StdCtrls.h"

// The new text may give the label a new size, whose handlers may free it.
void TLabel::Refit() {
    TComponentWatch Self(this);
    AdjustSize();
    if (Self.Alive()) Invalidate();
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TLabel::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Refit();
}

void TLabel::ApplyFont(const TFont& Value) {
    if (FFont == Value) return;
    FFont = Value;
    Refit();
}

void TLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    Refit();
}

void TLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    Invalidate();
}

TTextFormat TLabel::Format() const {
    // Read right to left, the sides swap.
    TAlignment A = FAlignment;
    // A taLeftJustify label thus gets tfRight when read right to left; FAlignment itself keeps the
    // value that was set.
    if (UseRightToLeftAlignment() && A != taCenter) A = A == taLeftJustify ? taRightJustify : taLeftJustify;
    TTextFormat F = A == taCenter ? tfCenter : A == taRightJustify ? tfRight : tfLeft;
    F |= FLayout == tlCenter ? tfVerticalCenter : FLayout == tlBottom ? tfBottom : tfTop;
    if (FWordWrap) F |= tfWordBreak;
    return F | tfShowPrefix;
}

bool TLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
    TCanvas Measure;
    Measure.Font = FFont;
    // A wrapped label needs a given width to break its lines in, and one aligned to the top,
    // bottom or client area has its width set by that alignment. In these cases the text is
    // measured within NewWidth, which is left as it came.
    bool KeepWidth = FWordWrap || Align() == alTop || Align() == alBottom || Align() == alClient;
    // An empty caption is measured as one space, so the label keeps the height of a line of text.
    TPoint Size = Measure.TextExtent(FCaption.empty() ? String(" ") : FCaption, Format(), KeepWidth ? NewWidth : 0);
    if (!KeepWidth) NewWidth = Size.X;
    if (Align() != alLeft && Align() != alRight && Align() != alClient) NewHeight = Size.Y;
    return true;
}

void TLabel::Paint(TCanvas& Canvas) {
    if (!FTransparent) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = FParentColor && FParent ? FParent->Color() : FColor;
        Canvas.FillRect(ClientRect());
    }
    Canvas.Font = FFont;
    if (!FEnabled) Canvas.Font.Color = clGray;
    Canvas.TextRect(ClientRect(), FCaption, Format());
}

bool TLabel::ReadProperty(TReader& R, const TLayoutProperty& P) {
    // The result of R.Enum is cast straight to the enum, so the order of the names matters.
    if (P.Name == "Alignment") SetAlignment(TAlignment(R.Enum(P, {"taLeftJustify", "taRightJustify", "taCenter"})));
    else if (P.Name == "Layout") SetLayout(TTextLayout(R.Enum(P, {"tlTop", "tlCenter", "tlBottom"})));
    else if (P.Name == "WordWrap") SetWordWrap(R.Boolean(P));
    else if (P.Name == "Transparent") SetTransparent(R.Boolean(P));
    else if (P.Name == "ParentColor") SetParentColor(R.Boolean(P));
    else return TGraphicControl::ReadProperty(R, P);
    return true;
}

TAccessibleInfo TLabel::DescribeAccessible() {
    TAccessibleInfo Info = TGraphicControl::DescribeAccessible();
    Info.Role = arLabel;
    // A label is read as the text it shows.
    Info.Name = StripAccelerators(FCaption);
    return Info;
}
