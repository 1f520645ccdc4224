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

    F->PCIMemo = new TMemo(F);
    F->PCIMemo->SetName("PCIMemo");
    F->PCIMemo->SetBounds(8, 8, 305, 89);
    TFont MemoFont = F->PCIMemo->Font();
    MemoFont.Name = "Tahoma";
    MemoFont.SetSize(10);
    MemoFont.Style = fsBold;
    F->PCIMemo->SetFont(MemoFont);
    F->PCIMemo->SetReadOnly(true);
    F->PCIMemo->SetScrollBars(ssVertical);
    F->PCIMemo->SetWordWrap(true);
    F->PCIMemo->SetParent(F);

    TButton* B = F->CloseButton = new TButton(F);
    B->SetName("CloseButton");
    // Placed from the width of the new, still empty window; fitting does not move it again.
    B->SetBounds((F->Width() - 73) / 2, 105, 73, 25);
    B->SetCancel(true);
    B->SetCaption("Close");
    B->SetParent(F);
    B->SetTabOrder(0);
    B->OnClick = std::move(CloseClick);

    F->FitToControls(DialogFitMargin);
    F->PCIMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    B->SetAnchors(akBottom);
    return F;
}
