// A window's size against its text and the screen: text may be larger than the window was
// laid out for (a larger font, a wider substitute), and the screen smaller (a higher
// scale factor leaves fewer logical pixels). A window grows to show its text whole, within
// the screen; one that cannot fit the screen keeps its layout and scrolls.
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

}  // namespace

void TForm::GrowToFitText() {
    const TRect Area = Screen->WorkAreaRect();
    if (Area.Width() <= 0) return;
    const int Width = ClientWidth();
    int Need = Width;
    for (TControl* C : FControls) {
        if (!C->Visible()) continue;
        if (auto* L = dynamic_cast<TLabel*>(C); L && SpansClient(L) && !L->WordWrap()) {
            TCanvas Measure;
            Measure.Font = L->Font();
            const int Text = Measure.TextExtent(L->Caption(), tfShowPrefix).X;
            Need = std::max(Need, Width - L->Width() + Text + 2 * TextMargin);
        } else if (KeptCentred(C)) {
            Need = std::max(Need, C->Width() + 2 * TextMargin);
        }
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
