// A window's size against its text and the screen: above the standard text size the screen
// has fewer logical pixels, and a window grows to show its text whole, within the screen; one
// that cannot fit the screen keeps its layout and scrolls. At the standard size a window keeps
// the size it was laid out at.
#include <algorithm>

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

void TForm::KeepOnScreen() {
    const TRect Area = Screen->WorkAreaRect();
    if (Area.Width() <= 0 || Area.Height() <= 0) return;
    int W = Width(), H = Height();
    if (W > Area.Width() || H > Area.Height()) {
        FKeptClientWidth = std::max(FKeptClientWidth, ClientWidth());
        FKeptClientHeight = std::max(FKeptClientHeight, ClientHeight());
        ApplyMinSize();
        W = std::min(W, Area.Width());
        H = std::min(H, Area.Height());
    }
    const int L = std::clamp(Left(), Area.Left, Area.Right - W), T = std::clamp(Top(), Area.Top, Area.Bottom - H);
    if (L != Left() || T != Top() || W != Width() || H != Height()) SetBounds(L, T, W, H);
}
