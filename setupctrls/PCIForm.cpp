/*
 * Shows an empty card-list window, adds its text box and Close button, fits the window round them
 * and only then anchors them.
 */
#include "setupctrls/PCIForm.h"

#include "setupctrls/TechForm.h"
#include "toolkit/StdCtrls.h"

TPCIForm* CreatePCIForm(TComponent* Owner, const String& CardName, TNotifyEvent CloseClick) {
    auto* F = new TPCIForm(Owner);
    F->SetName("PCIForm");
    F->SetCaption(CardName + " Cards installed");
    F->SetFormStyle(fsStayOnTop);
    F->SetPosition(poDefaultPosOnly);
    F->Show();

    F->PCIMemo = AddDialogMemo(F, "PCIMemo");
    TFont MemoFont = F->PCIMemo->Font();
    MemoFont.Name = "Tahoma";
    MemoFont.SetSize(10);
    MemoFont.Style = fsBold;
    F->PCIMemo->SetFont(MemoFont);
    // Placed from the width of the new, still empty window; fitting does not move it again.
    TButton* B = F->CloseButton = AddCloseButton(F, (F->Width() - 73) / 2, std::move(CloseClick));

    F->FitToControls(DialogFitMargin);
    // Anchored after the fitting, whose resizing would otherwise stretch the text box.
    F->PCIMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    // With neither side anchored, the button stays centred as the width changes.
    B->SetAnchors(akBottom);
    return F;
}
