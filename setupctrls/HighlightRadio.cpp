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
    TBoardHighlight* Holder = nullptr;
    WalkHighlights(wsAnyParent, [&](TBoardHighlight* H) {
        if (!Holder && H != this && H->FRadioPanel == Value && !IsLinkedTo(H)) Holder = H;
    });
    if (Holder) {
        if (Parent()->IsDesigning())
            Application->MessageBox(Value->Name() + " has already been assigned to " + Holder->Name() + ".",
                                    Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    LinkRadioPanel(Value);
    if (!IsDesigning() || IsLoading()) return;
    WalkHighlights(wsAnyParent, [this](TBoardHighlight* H) {
        if (H == this || !IsLinkedTo(H) || H->FRadioPanel == FRadioPanel) return;
        int Answer = Application->MessageBox(
            Name() + "'s RadioPanel property changed. Synchronize linked component " + H->Name() + "?",
            Application->Title(), MB_YESNO | MB_ICONQUESTION);
        if (Answer == IDYES) H->RemoteSetRadioPanel(FRadioPanel);
    });
}

void TBoardHighlight::RemoteSetRadioPanel(TRadioPanel* NewControl) {
    if (NewControl != FRadioPanel) LinkRadioPanel(NewControl);
}

void TBoardHighlight::LinkRadioPanel(TRadioPanel* Value) {
    // The panel is not ours: it may die first (with the popup of a linked highlight that
    // holds it, or with its owner), and the reference then clears itself.
    FRadioPanel = Value;
}
