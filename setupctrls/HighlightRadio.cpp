// The link between a highlight and the radio panel its popup shows.

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/Application.h"

void TBoardHighlight::SetRadioPanel(TRadioPanel* Value) {
    if (Value == FRadioPanel) return;
    if (!Value) {
        LinkRadioPanel(nullptr);
        return;
    }
    // A panel serves one spot: a highlight on the same parent that is not linked to this
    // one and holds the panel refuses it.
    if (TWinControl* P = Parent()) {
        for (int I = 0; I < P->ControlCount(); ++I) {
            TControl* C = P->Controls(I);
            if (C == this || C->ClassName() != "TBoardHighlight") continue;
            auto* H = static_cast<TBoardHighlight*>(C);
            if (H->FRadioPanel != Value || IsLinkedTo(H)) continue;
            if (P->IsDesigning())
                Application->MessageBox(Value->Name() + " has already been assigned to " + H->Name() + ".",
                                        Application->Title(), MB_OK | MB_ICONERROR);
            return;
        }
    }
    LinkRadioPanel(Value);
    if (!IsDesigning() || IsLoading() || !Parent()) return;
    TWinControl* P = Parent();
    for (int I = 0; I < P->ControlCount(); ++I) {
        TControl* C = P->Controls(I);
        if (C == this || C->ClassName() != "TBoardHighlight" || !IsLinkedTo(C)) continue;
        auto* H = static_cast<TBoardHighlight*>(C);
        if (H->FRadioPanel == FRadioPanel) continue;
        int Answer = Application->MessageBox(
            Name() + "'s RadioPanel property changed. Synchronize linked component " + H->Name() + "?",
            Application->Title(), MB_YESNO | MB_ICONQUESTION);
        if (Answer == IDYES) H->RemoteSetRadioPanel(Value);
    }
}

void TBoardHighlight::RemoteSetRadioPanel(TRadioPanel* NewControl) {
    if (NewControl != FRadioPanel) LinkRadioPanel(NewControl);
}

void TBoardHighlight::LinkRadioPanel(TRadioPanel* Value) {
    // The panel is not ours: it may die first (with the popup of a linked highlight that
    // holds it, or with its owner), and the reference must then clear itself.
    if (FRadioPanel) FRadioPanel->RemoveFreeNotification(this);
    FRadioPanel = Value;
    if (FRadioPanel) FRadioPanel->FreeNotification(this);
}
