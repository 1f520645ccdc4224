/*
 * Draws a two-pin jumper that a click opens or closes, alone or within a radio group. The setters
 * store a value and ask for a repaint; Paint draws the jumper lying flat in FMasterBuf, turns it
 * into FRotateBuf and copies that to the canvas. A change between a lying and an upright
 * orientation is kept in FFlipIt until the next Paint, which swaps width and height. That swap and
 * a click in a radio group can run handlers that free the jumper, so its life is checked after
 * them.
 */
#include "setupctrls/TwoJumper.h"

#include <cstring>

#include "setupctrls/RadioPanel.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/SysUtils.h"

namespace {
bool Horizontal(TOrientationType O) { return O == otUp || O == otDown; }
}  // namespace

TTwoJumper::TTwoJumper(TComponent* AOwner)
    : TGraphicControl(AOwner), FRotateBuf(std::make_unique<TBitmap>()), FMasterBuf(std::make_unique<TBitmap>()) {
    SetBounds(Left(), Top(), 34, 18);
}

void TTwoJumper::SetClosed(bool Value) {
    if (FClosed == Value) return;
    FClosed = Value;
    Invalidate();
    AccessibleStateChanged(this, asChecked);
}

void TTwoJumper::SetBaseColor(TColor Value) {
    if (FBaseColor == Value) return;
    FBaseColor = Value;
    Invalidate();
}

void TTwoJumper::SetPinColor(TColor Value) {
    if (FPinColor == Value) return;
    FPinColor = Value;
    Invalidate();
}

void TTwoJumper::SetJumperColor(TColor Value) {
    if (FJumperColor == Value) return;
    FJumperColor = Value;
    Invalidate();
}

void TTwoJumper::SetBorderStyle(TJumperBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Invalidate();
}

void TTwoJumper::SetOrientation(TOrientationType Value) {
    if (FOrientation == Value) return;
    // Toggled rather than set, so that two turns before a paint cancel out: otUp to otLeft and
    // back to otUp swaps nothing. From otUp to otDown the size stays as it is.
    if (Horizontal(FOrientation) != Horizontal(Value)) FFlipIt = !FFlipIt;
    FOrientation = Value;
    Invalidate();
}

void TTwoJumper::Click() {
    // The keyboard's mark follows the pointer, on any kind of radio panel.
    if (auto* Keyboard = dynamic_cast<TRadioPanel*>(Parent())) Keyboard->MarkJumper(this);
    // A radio group is a panel of exactly that class.
    auto* Group = ExactCast<TRadioPanel>(Parent());
    if (Group && Group->RadioEnabled()) {
        // The group's change handler may free this jumper, or the group.
        TComponentWatch Self(this);
        Group->AllOffExceptSender(this);
        if (!Self.Alive()) return;
    } else {
        // Outside an enabled radio group each click toggles the jumper; inside one, the state is
        // left to the group.
        SetClosed(!FClosed);
    }
    // Last, so that the handler sees the new state.
    TGraphicControl::Click();
}

void TTwoJumper::DrawMaster(int MW, int MH, double PixelRatio) {
    // At the density of the screen it is shown on, so that its edges stay sharp there.
    FMasterBuf->SetPixelRatio(PixelRatio);
    FMasterBuf->SetSize(MW, MH);
    TCanvas& C = FMasterBuf->Canvas();
    const TPen SavedPen = C.Pen;
    const TBrush SavedBrush = C.Brush;

    const TRadioPanel* Panel = ExactCast<TRadioPanel>(Parent());
    const TColor Back = Panel ? Panel->Color() : clBtnFace;
    // The background covers the whole buffer first, because the open shape is inset by one with
    // rounded corners and leaves its surroundings showing.
    C.Pen = {Back, psSolid, 1};
    C.Brush = {Back, bsSolid};
    C.Rectangle(0, 0, MW, MH);

    const TColor Fill = FClosed ? FJumperColor : FBaseColor;
    // Without a border the outline takes the fill colour, so it does not show.
    C.Pen = {FBorderStyle == jbsSingle ? clBlack : Fill, psSolid, 1};
    C.Brush = {Fill, bsSolid};
    if (FClosed) C.Rectangle(0, 0, MW, MH);
    else C.RoundRect(1, 1, MW - 1, MH - 1, MH / 2, MH / 2);

    C.Pen.Style = psClear;
    C.Brush = {FPinColor, bsSolid};
    // The pins lie mirrored about the middle. For 34 by 18, A is 10 (9.71 rounded), so the centres
    // are at 11 and 23, at height 9. The radius is the smaller of 10 / 3 = 3 and 4.5 rounded half
    // to even = 4, so 3.
    const int A = int(RoundHalfEven(MW / 3.5));
    const int X1 = A + 1, X2 = MW - X1, Y = MH / 2;
    const int R = std::min(A / 3, int(RoundHalfEven(MH / 4.0)));
    C.Ellipse(X1 - R, Y - R, X1 + R, Y + R);
    C.Ellipse(X2 - R, Y - R, X2 + R, Y + R);

    C.Pen = SavedPen;
    C.Brush = SavedBrush;
}

void TTwoJumper::Turn(int MW, int MH) {
    const bool Upright = Horizontal(FOrientation);
    // Both buffers need the same density: the loop below gives each master pixel one place in the
    // turned buffer.
    FRotateBuf->SetPixelRatio(FMasterBuf->PixelRatio());
    FRotateBuf->SetSize(Upright ? MW : MH, Upright ? MH : MW);
    // Turned pixel by pixel, in the master's own pixels.
    MW = FMasterBuf->PixelWidth();
    MH = FMasterBuf->PixelHeight();
    for (int Y = 0; Y < MH; ++Y) {
        const uint8_t* From = FMasterBuf->ScanLine(Y);
        for (int X = 0; X < MW; ++X) {
            int TX = X, TY = Y;
            // The left end of the master goes to the bottom for otLeft and to the top for otRight.
            // In a master of 34 by 18 pixels, pixel (0, 0) lands at (0, 33) for otLeft, at (17, 0)
            // for otRight and at (33, 17) for otDown.
            switch (FOrientation) {
                case otUp: break;
                case otDown:
                    TX = MW - 1 - X;
                    TY = MH - 1 - Y;
                    break;
                case otLeft:
                    TX = Y;
                    TY = MW - 1 - X;
                    break;
                case otRight:
                    TX = MH - 1 - Y;
                    TY = X;
                    break;
            }
            std::memcpy(FRotateBuf->ScanLine(TY) + TX * 4, From + X * 4, 4);
        }
    }
}

void TTwoJumper::Paint(TCanvas& Canvas) {
    const int W = Width(), H = Height();
    // With an empty size a pending flip stays pending.
    if (W <= 0 || H <= 0) return;
    // The master always lies horizontally, its pins side by side along its width.
    const int MW = Horizontal(FOrientation) ? W : H;
    const int MH = Horizontal(FOrientation) ? H : W;
    DrawMaster(MW, MH, Canvas.PixelRatio());
    Turn(MW, MH);
    if (FFlipIt) {
        // Cleared before the resizing, whose handlers might cause another paint that would swap
        // the size a second time.
        FFlipIt = false;
        // Before the first full paint the flip is dropped without a swap, so a size loaded
        // together with the orientation stands.
        if (FInitialized) {
            // Each new size runs the application's resize handler, which may free the jumper.
            TComponentWatch Self(this);
            SetWidth(H);
            if (!Self.Alive()) return;
            // W is the width from before the swap; Width() has already changed here.
            SetHeight(W);
            if (!Self.Alive()) return;
        }
    }
    // After a swap the buffer still has the earlier size, so only the part common to both is
    // copied: 18 by 18 when 34 by 18 has become 18 by 34.
    const int CW = std::min(Width(), FRotateBuf->Width()), CH = std::min(Height(), FRotateBuf->Height());
    Canvas.CopyRect(Rect(0, 0, CW, CH), FRotateBuf->Canvas(), Rect(0, 0, CW, CH));
    FInitialized = true;
}

// Values go through the setters, so a loaded orientation also toggles FFlipIt. The enum names must
// stand in the order of their enumerators, since the result is cast straight to the type. Names
// not known here go to the base class.
bool TTwoJumper::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "Closed") SetClosed(R.Boolean(P));
    else if (N == "BaseColor") SetBaseColor(R.Color(P));
    else if (N == "PinColor") SetPinColor(R.Color(P));
    else if (N == "JumperColor") SetJumperColor(R.Color(P));
    else if (N == "Orientation") SetOrientation(TOrientationType(R.Enum(P, {"otUp", "otDown", "otLeft", "otRight"})));
    else if (N == "BorderStyle") SetBorderStyle(TJumperBorderStyle(R.Enum(P, {"bsNone", "bsSingle"})));
    else if (N == "OnClick") R.Method(P, [this](TNotifyEvent E) { OnClick = std::move(E); });
    else return TGraphicControl::ReadProperty(R, P);
    return true;
}
