#include "setupctrls/RadioPanel.h"

#include "setupctrls/TwoJumper.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/LayoutReader.h"

TRadioPanel::TRadioPanel(TComponent* AOwner) : TPanel(AOwner) {
    SetAnchors(akLeft | akTop);
    FFAnchors = akLeft | akTop;
    FAnchorsSet = false;
    FRadioEnabled = false;
    SetBevelOuter(bvNone);
    SetHeight(100);
    SetWidth(244);
    FMemoHeight = 120;
    SetVisible(false);
    FInitialized = false;
}

TRadioPanel::~TRadioPanel() {
    // Highlights that name this panel hear of it while it is whole.
    SetDestroying();
}

void TRadioPanel::SetMemoHeight(int Value) {
    if (Value == FMemoHeight) return;
    if (Value < 0 || Value > MaxExtent)
        throw EInvalidOperation("MemoHeight must lie between 0 and " + std::to_string(MaxExtent) + " pixels, not " +
                                std::to_string(Value));
    FMemoHeight = Value;
}

void TRadioPanel::LinkMemo(TMemo* Memo) {
    if (FMemo) FMemo->RemoveFreeNotification(this);
    FMemo = Memo;
    if (FMemo) FMemo->FreeNotification(this);
}

void TRadioPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMemo) FMemo = nullptr;
}

void TRadioPanel::SetFinalAnchors(TAnchors Value) {
    if (FAnchorsSet) SetAnchors(Value);
    FFAnchors = Value;
}

void TRadioPanel::AllOffExceptSender(TTwoJumper* Sender) {
    bool Changed = false;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C->ClassName() != "TTwoJumper") continue;
        auto* Jumper = static_cast<TTwoJumper*>(C);
        const bool Target = Jumper == Sender;
        if (Jumper->Closed() != Target) Changed = true;
        Jumper->SetClosed(Target);
    }
    if (Changed && OnRadioChange) OnRadioChange(Sender);
}

void TRadioPanel::Paint(TCanvas& Canvas) {
    if (IsDesigning() && !FInitialized) {
        SetVisible(false);
        FInitialized = true;
    }
    TPanel::Paint(Canvas);
}

bool TRadioPanel::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "RadioEnabled") SetRadioEnabled(R.Boolean(P));
    else if (N == "Lines.Strings") SetLines(R.Strings(P));
    else if (N == "MemoHeight") SetMemoHeight(R.Integer(P));
    else if (N == "FinalAnchors") SetFinalAnchors(R.SetOf(P, {"akLeft", "akTop", "akRight", "akBottom"}));
    else if (N == "OnRadioChange") R.Method(P, [this](TNotifyEvent E) { OnRadioChange = std::move(E); });
    else if (N == "OnActivate") R.Method(P, [this](TNotifyEvent E) { OnActivate = std::move(E); });
    else if (N == "OnDeactivate") R.Method(P, [this](TNotifyEvent E) { OnDeactivate = std::move(E); });
    // Neither a caption nor anchors are published: the panel shows no caption, and its
    // anchors are set by code only.
    else if (N == "Caption" || N == "Anchors") return false;
    else return TPanel::ReadProperty(R, P);
    return true;
}
