#include "setupctrls/BoardHighlight.h"

#include <cmath>
#include <vector>

#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/LayoutReader.h"

namespace {

struct TTypeLook {
    TColor Glow;
    float Normal, Active, Highlight;
};

const TTypeLook& LookOf(THighlightType Type) {
    static const TTypeLook Looks[] = {
        {RGB(0, 0, 255), 0.25f, 0.5f, 1.0f},    // htOptions: informational only
        {RGB(255, 255, 0), 0.5f, 0.75f, 1.0f},  // htSettings: jumpers and switches
        {RGB(255, 0, 0), 0.5f, 0.75f, 1.0f},    // htCalibration: controls the hardware
    };
    return Looks[Type];
}

// Base · (1 − A) + Colour · A rounded to the nearest integer, halves to the even one, without
// any rounding on the way: written as Base + A · (Colour − Base), the product of a single
// and a 9-bit integer is exact in double precision, and so is the sum with the 8-bit Base.
// Adding and taking away 1.5 · 2^52 then rounds that exact value in the default mode,
// halves to even, in two additions (the value stays far below 2^51).
uint8_t Blend(uint8_t Base, int Colour, float A) {
    constexpr double RoundingShift = 6755399441055744.0;
    const double Exact = Base + static_cast<double>(A) * (Colour - Base);
    return static_cast<uint8_t>((Exact + RoundingShift) - RoundingShift);
}

// One pixel inside the ellipse, with the ring's strength there before a look is applied.
struct TGlowPoint {
    int X, Y;
    float A;
    bool Ring;  // outside the inner disc: where a white crest may show
};

// The ellipse inscribed in a bitmap whose last column and row are LastX and LastY. Each step
// is rounded to single precision on assignment, so the result does not depend on how wide
// the processor computes. The geometry is the same for every look, so it is worked out once.
std::vector<TGlowPoint> GlowMap(int LastX, int LastY) {
    const float SX = static_cast<float>(2.0 / LastX);
    const float SY = static_cast<float>(2.0 / LastY);
    // u² depends on the column only: worked out once per column, not once per pixel.
    std::vector<double> USquared(LastX + 1);
    for (int X = 0; X <= LastX; ++X) {
        const float U = static_cast<float>(static_cast<double>(X) * SX - 1.0);
        USquared[X] = static_cast<double>(U) * U;
    }
    std::vector<TGlowPoint> Points;
    // The ellipse fills π/4 of its box.
    Points.reserve(size_t(LastX + 1) * size_t(LastY + 1) * 4 / 5);
    for (int Y = 0; Y <= LastY; ++Y) {
        const float V = static_cast<float>(static_cast<double>(Y) * SY - 1.0);
        const double VSquared = static_cast<double>(V) * V;
        for (int X = 0; X <= LastX; ++X) {
            const float D = static_cast<float>(USquared[X] + VSquared);
            if (!(D < 1.0f)) continue;
            if (D < 0.5929f) {
                Points.push_back({X, Y, 0.16f, false});
            } else {
                const float A = static_cast<float>(1.0 - 8.0 * std::fabs(std::sqrt(static_cast<double>(D)) - 0.875));
                Points.push_back({X, Y, A, true});
            }
        }
    }
    return Points;
}

// Blends one look of the ring into the bitmap; the blend itself is rounded exactly.
void ApplyGlow(TBitmap* Bitmap, const std::vector<TGlowPoint>& Points, float Alpha, TColor Color, bool WhiteCrest) {
    const int R = GetRValue(Color), G = GetGValue(Color), B = GetBValue(Color);
    int RowIndex = -1;
    uint8_t* Row = nullptr;
    for (const TGlowPoint& P : Points) {
        if (P.Y != RowIndex) {
            RowIndex = P.Y;
            Row = Bitmap->ScanLine(P.Y);
        }
        uint8_t* Pixel = Row + P.X * 4;
        uint8_t Base[3] = {Pixel[0], Pixel[1], Pixel[2]};
        float A = P.A;
        if (WhiteCrest && P.Ring) {
            A = static_cast<float>(2.0 * A);
            if (A > 1.0f) {
                Base[0] = Base[1] = Base[2] = 255;
                Pixel[3] = 0;
                A = static_cast<float>(2.0 - A);
            }
        }
        A = static_cast<float>(static_cast<double>(A) * Alpha);
        Pixel[0] = Blend(Base[0], B, A);
        Pixel[1] = Blend(Base[1], G, A);
        Pixel[2] = Blend(Base[2], R, A);
    }
}

}  // namespace

void DrawGlow(TBitmap* Bitmap, int LastX, int LastY, float Alpha, TColor Color, bool WhiteCrest) {
    if (LastX < 1 || LastY < 1) return;
    ApplyGlow(Bitmap, GlowMap(LastX, LastY), Alpha, Color, WhiteCrest);
}

TBoardHighlight::TBoardHighlight(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FNormalBuffer(std::make_unique<TBitmap>()),
      FHighlightBuffer(std::make_unique<TBitmap>()),
      FActiveBuffer(std::make_unique<TBitmap>()) {
    SetBounds(Left(), Top(), 65, 65);
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    FNormalBuffer.reset();
    FHighlightBuffer.reset();
    FActiveBuffer.reset();
    // The popup is owned, so the component tree destroys it with the highlight.
}

void TBoardHighlight::SetHighlightType(THighlightType Value) {
    if (Value == FType) return;
    FType = Value;
    const TTypeLook& L = LookOf(Value);
    FGlowColor = L.Glow;
    FNormalAlpha = L.Normal;
    FHighlightAlpha = L.Highlight;
    FActiveAlpha = L.Active;
    Invalidate();
}

void TBoardHighlight::BuildBuffers(TCanvas& Surface) {
    const int W = Width(), H = Height();
    struct TPass {
        TBitmap* Buffer;
        float Alpha;
        bool WhiteCrest;
    };
    const TPass Passes[] = {{FNormalBuffer.get(), FNormalAlpha, false},
                            {FHighlightBuffer.get(), FHighlightAlpha, true},
                            {FActiveBuffer.get(), FActiveAlpha, false}};
    // Each look starts as the device pixels beneath the highlight, so that on a screen of
    // higher density the ring is drawn at the resolution of the photograph beneath it.
    for (const TPass& P : Passes) P.Buffer->CopyFrom(Surface, Rect(0, 0, W, H));
    // The same as DrawGlow on each buffer, with the ring's geometry worked out once.
    const int LastX = FNormalBuffer->PixelWidth() - 1, LastY = FNormalBuffer->PixelHeight() - 1;
    const std::vector<TGlowPoint> Ring = LastX >= 1 && LastY >= 1 ? GlowMap(LastX, LastY) : std::vector<TGlowPoint>();
    for (const TPass& P : Passes) ApplyGlow(P.Buffer, Ring, P.Alpha, FGlowColor, P.WhiteCrest);
}

void TBoardHighlight::Initialize(TCanvas& Surface) {
    BuildBuffers(Surface);
    if (Parent() && Parent()->ClassName() == "TBoardImage") {
        FMenu = static_cast<TBoardImage*>(Parent())->Menu();
        AddMenuItem();
    } else {
        FMenu = nullptr;
    }
}

void TBoardHighlight::Paint(TCanvas& Canvas) {
    if (IsDesigning()) {
        BuildBuffers(Canvas);
    } else if (!FInitialized) {
        Initialize(Canvas);
        FInitialized = true;
    }
    TBitmap* Look = FNormalBuffer.get();
    if (FFill && FMouseInControl) Look = FHighlightBuffer.get();
    else if (FFill || FMouseInControl) Look = FActiveBuffer.get();
    if (Look->Empty()) return;
    Canvas.CopyRect(Rect(0, 0, Width(), Height()), Look->Canvas(), Rect(0, 0, Width(), Height()));
}

void TBoardHighlight::SetFill(bool Value) { ApplyFill(Value, true); }

void TBoardHighlight::ApplyFill(bool Value, bool Propagate) {
    if (!Parent()) return;
    FFill = Value;
    BringToFront();
    Invalidate();
    if (!Propagate || Parent()->ClassName() != "TBoardImage") return;
    TWinControl* Board = Parent();
    // Each linked highlight raised below moves to the end of the list, so the next child
    // then stands at the same index and the count of those still to visit shrinks.
    int N = Board->ControlCount();
    int I = 0;
    while (I < N) {
        TControl* C = Board->Controls(I);
        if (C != this && C->ClassName() == "TBoardHighlight" && IsLinkedTo(C)) {
            static_cast<TBoardHighlight*>(C)->ApplyFill(Value, false);
            --N;
        } else {
            ++I;
        }
    }
}

bool TBoardHighlight::IsLinkedTo(const TControl* Other) const {
    auto* H = static_cast<const TBoardHighlight*>(Other);
    return H->FTitle == FTitle && H->FType == FType;
}

bool TBoardHighlight::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "CreatePopup") SetCreatePopup(R.Boolean(P));
    else if (N == "HighlightType") SetHighlightType(THighlightType(R.Enum(P, {"htOptions", "htSettings", "htCalibration"})));
    else if (N == "Title") SetTitle(R.Text(P));
    else if (N == "RadioPanel") R.Reference<TRadioPanel>(P, [this](TRadioPanel* Panel) { SetRadioPanel(Panel); });
    else if (N == "Caption") return false;  // the caption follows the title
    else return TGraphicControl::ReadProperty(R, P);
    return true;
}
