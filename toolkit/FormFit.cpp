// A window's size and place against its text and the screen: above the standard text size
// the screen has fewer logical pixels, and a window grows to show its text whole, within the
// screen; one that cannot fit the screen is made as small as it says it may be, then keeps its
// layout and scrolls. At the standard size a window keeps the size it was laid out at. A
// window moved onto the work area leaves the spot it explains in sight where it can.
#include <algorithm>
#include <cmath>

#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/FormWidget.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// Room kept between text, or a centred control, and the client area's edges.
constexpr int TextMargin = 8;

bool SpansClient(const TControl* C) {
    const TAlign A = C->Align();
    return A == alTop || A == alBottom || A == alClient || ((C->Anchors() & akLeft) && (C->Anchors() & akRight));
}

bool KeptCentred(const TControl* C) { return C->Align() == alNone && !(C->Anchors() & (akLeft | akRight)); }

int TextWidth(const TControl* C) {
    TCanvas Measure;
    Measure.Font = C->Font();
    return Measure.TextExtent(C->Caption(), tfShowPrefix).X;
}

}  // namespace

void TForm::GrowToFitText() {
    // At the standard text size a window keeps the size it was laid out at, even where that
    // layout cuts a line or lets a control overhang: that is how it was drawn. A larger text
    // size is the user's wish to read it all.
    if (Screen->TextScale() <= 1.0) return;
    const TRect Area = Screen->WorkAreaRect();
    if (Area.Width() <= 0) return;
    const int Width = ClientWidth();
    int Need = Width;
    for (TControl* C : FControls) {
        if (!C->Visible()) continue;
        if (auto* L = dynamic_cast<TLabel*>(C); L && SpansClient(L) && !L->WordWrap())
            Need = std::max(Need, Width - L->Width() + TextWidth(L) + 2 * TextMargin);
        // A centred control may overhang the window; only its text, centred with it, must show.
        else if (KeptCentred(C) && !C->Caption().empty()) Need = std::max(Need, TextWidth(C) + 2 * TextMargin);
    }
    Need = std::min(Need, Area.Width() - FrameExtra().X);
    if (Need > Width) SetClientWidth(Need);
}

void TForm::KeepOnScreen(std::optional<TPoint> From) {
    TRect Area = Screen->WorkAreaRect();
    if (Area.Width() <= 0 || Area.Height() <= 0) return;
    // At a fractional scale the frame's logical size is its device size rounded, and may be
    // a fraction of a pixel short: a pixel kept free at the right and bottom holds it.
    const double Scale = Screen->TextScale();
    if (Scale != std::floor(Scale)) Area = Rect(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1);
    int W = Width(), H = Height();
    if (W > Area.Width() || H > Area.Height()) {
        // A window that says how small it may be is made that small before it scrolls.
        const TPoint Frame = FrameExtra();
        const auto Kept = [](int Client, int Min, int FrameSize) {
            return Min > 0 ? std::min(Client, std::max(0, Min - FrameSize)) : Client;
        };
        FKeptClientWidth = std::max(FKeptClientWidth, Kept(ClientWidth(), FMinWidth, Frame.X));
        FKeptClientHeight = std::max(FKeptClientHeight, Kept(ClientHeight(), FMinHeight, Frame.Y));
        ApplyMinSize();
        W = std::min(W, Area.Width());
        H = std::min(H, Area.Height());
    }
    const TPoint Corner = From.value_or(TPoint{Left(), Top()});
    const TPoint At = FittedPlace(Area, Bounds(Corner.X, Corner.Y, W, H), FKeepClear);
    if (At.X != Left() || At.Y != Top() || W != Width() || H != Height()) SetBounds(At.X, At.Y, W, H);
}

TPoint FittedPlace(const TRect& Area, const TRect& Window, const TRect& KeepClear) {
    const int W = Window.Width(), H = Window.Height();
    const auto Clamped = [&](int L, int T) {
        return TPoint{std::clamp(L, Area.Left, std::max(Area.Left, Area.Right - W)),
                      std::clamp(T, Area.Top, std::max(Area.Top, Area.Bottom - H))};
    };
    const TPoint Nearest = Clamped(Window.Left, Window.Top);
    const auto Covers = [&](TPoint P) {
        return KeepClear.Width() > 0 && KeepClear.Height() > 0 && P.X < KeepClear.Right && KeepClear.Left < P.X + W &&
               P.Y < KeepClear.Bottom && KeepClear.Top < P.Y + H;
    };
    const bool Moved = Nearest.X != Window.Left || Nearest.Y != Window.Top;
    if (!Moved || !Covers(Nearest)) return Nearest;
    // Beside the spot on each side, as near to where it was asked for as the area allows;
    // of those that fit and leave the spot clear, the nearest.
    constexpr int Gap = 4;
    const TPoint Sides[] = {
        Clamped(Window.Left, KeepClear.Top - Gap - H),  // above
        Clamped(Window.Left, KeepClear.Bottom + Gap),   // below
        Clamped(KeepClear.Left - Gap - W, Window.Top),  // left
        Clamped(KeepClear.Right + Gap, Window.Top),     // right
    };
    TPoint Best = Nearest;
    long long BestDistance = -1;
    for (const TPoint& P : Sides) {
        if (Covers(P)) continue;
        const long long DX = P.X - Window.Left, DY = P.Y - Window.Top, Distance = DX * DX + DY * DY;
        if (BestDistance < 0 || Distance < BestDistance) Best = P, BestDistance = Distance;
    }
    return Best;
}
