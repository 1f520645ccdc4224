#include "setupctrls/BoardHighlight.h"

#include "setupctrls/BoardImage.h"
#include "setupctrls/HighlightGlow.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"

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

}  // namespace

TBoardHighlight::TBoardHighlight(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FNormalBuffer(std::make_unique<TBitmap>()),
      FHighlightBuffer(std::make_unique<TBitmap>()),
      FActiveBuffer(std::make_unique<TBitmap>()) {
    SetBounds(Left(), Top(), 65, 65);
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    SetDestroying();
    // The group's popup, when it is this highlight's, dies with it: the linked highlights
    // then show the popup closed, as they would had it been closed.
    if (FPopupDialog)
        WalkLinked([this](TBoardHighlight* H) {
            if (H == this) return;
            H->ApplyFill(false);
            H->ClearMouseInControl();
        });
    ReleaseMenuItem();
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
    const TGlowRing::TLook Looks[] = {{FNormalBuffer.get(), FNormalAlpha, false},
                                      {FHighlightBuffer.get(), FHighlightAlpha, true},
                                      {FActiveBuffer.get(), FActiveAlpha, false}};
    // Each look starts as the device pixels beneath the highlight, so that on a screen of
    // higher density the ring is drawn at the resolution of the photograph beneath it. They
    // are read back once; the other looks start as copies of that.
    FNormalBuffer->CopyFrom(Surface, Rect(0, 0, W, H));
    FHighlightBuffer->CopyFrom(*FNormalBuffer);
    FActiveBuffer->CopyFrom(*FNormalBuffer);
    // The same as DrawGlow on each buffer, with the ring's geometry worked out once and
    // each pixel beneath read once for the three.
    const int LastX = FNormalBuffer->PixelWidth() - 1, LastY = FNormalBuffer->PixelHeight() - 1;
    if (LastX < 1 || LastY < 1) return;
    TGlowRing(LastX, LastY).Apply(Looks, 3, FGlowColor);
}

void TBoardHighlight::Initialize(TCanvas& Surface) {
    BuildBuffers(Surface);
    if (ExactCast<TBoardImage>(Parent())) TakeMenuEntry();
    else SetMenu(nullptr);
}

void TBoardHighlight::TakeMenuEntry() {
    auto* Board = ExactCast<TBoardImage>(Parent());
    if (FInitialized || !Board) return;
    SetMenu(Board->Menu());
    AddMenuItem();
}

void TBoardHighlight::SetMenu(TMainMenu* Value) { FMenu = Value; }

void TBoardHighlight::SetPopupDialog(TPopupForm* Value) { FPopupDialog = Value; }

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

void TBoardHighlight::SetFill(bool Value) {
    if (!Parent()) return;
    ApplyFill(Value);
    // In child order, so that the last linked highlight ends on top.
    WalkLinked([this, Value](TBoardHighlight* H) {
        if (H != this) H->ApplyFill(Value);
    });
}

void TBoardHighlight::ApplyFill(bool Value) {
    if (!Parent()) return;
    FFill = Value;
    BringToFront();
    Invalidate();
}

bool TBoardHighlight::IsLinkedTo(const TBoardHighlight* Other) const {
    return Other->FTitle == FTitle && Other->FType == FType;
}

void TBoardHighlight::WalkHighlights(TWalkScope Scope, const std::function<void(TBoardHighlight*)>& Action) {
    TWinControl* P = Parent();
    if (!P || (Scope == wsBoardImageOnly && !ExactCast<TBoardImage>(P))) return;
    // The actions read this highlight (its title, its type): the walk ends if it dies. A
    // highlight on its way out (walking to hand over its entry) is whole until the walk ends.
    const bool Dying = IsDestroying();
    TComponentWatch Self(Dying ? nullptr : this);
    for (TControl* C : TLiveChildren(P)) {
        if (!Dying && !Self.Alive()) return;
        if (auto* H = ExactCast<TBoardHighlight>(C)) Action(H);
    }
}

void TBoardHighlight::WalkLinked(const std::function<void(TBoardHighlight*)>& Action) {
    WalkHighlights(wsBoardImageOnly, [this, &Action](TBoardHighlight* H) {
        if (IsLinkedTo(H)) Action(H);
    });
}

bool TBoardHighlight::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "CreatePopup") SetCreatePopup(R.Boolean(P));
    else if (N == "HighlightType")
        SetHighlightType(THighlightType(R.Enum(P, {"htOptions", "htSettings", "htCalibration"})));
    else if (N == "Title") SetTitle(R.Text(P));
    else if (N == "RadioPanel") R.Reference<TRadioPanel>(P, [this](TRadioPanel* Panel) { SetRadioPanel(Panel); });
    else if (N == "Caption") return false;  // the caption follows the title
    else return TGraphicControl::ReadProperty(R, P);
    return true;
}
