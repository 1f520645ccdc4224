/*
 * Builds the technical-support dialog and the memo and Close button it is made of. CreateTechForm
 * creates the form, adds both parts through the shared helpers, fits the form to them and only
 * then sets the anchors. The controls are created with the dialog as owner and are also parented
 * to it.
 */
#include "setupctrls/TechForm.h"

#include "toolkit/StdCtrls.h"

String TechText(const String& CompanyName, const String& CallHow) {
    return "There are several ways to get technical support. First and fastest is to skim the relevant sections of "
           "the manual. However, some questions require personal assistance, and " +
           CompanyName + " stands ready to provide that help. Go to " + MakerWebSite +
           " and chat online, or you can call us " + CallHow + " for any of your product questions." + "\r\n\r\n" +
           "In order to provide the best and fastest support possible, we ask that you be at your computer when you "
           "call, and have the " +
           CompanyName + " product manual and Software Master CD at hand.";
}

TMemo* AddDialogMemo(TForm* Dialog, const String& Name) {
    auto* Memo = new TMemo(Dialog);
    Memo->SetName(Name);
    Memo->SetBounds(8, 8, 305, 89);
    Memo->SetReadOnly(true);
    Memo->SetScrollBars(ssVertical);
    Memo->SetWordWrap(true);
    Memo->SetParent(Dialog);
    return Memo;
}

TButton* AddCloseButton(TForm* Dialog, int Left, TNotifyEvent CloseClick) {
    auto* B = new TButton(Dialog);
    B->SetName("CloseButton");
    B->SetBounds(Left, 105, 73, 25);
    B->SetCancel(true);
    B->SetCaption("Close");
    B->SetParent(Dialog);
    B->SetTabOrder(0);
    B->OnClick = std::move(CloseClick);
    return B;
}

TTechForm* CreateTechForm(TComponent* Owner, const String& Text, TNotifyEvent CloseClick) {
    auto* F = new TTechForm(Owner);
    F->SetName("TechForm");
    F->SetCaption("Technical Support");
    F->SetFormStyle(fsStayOnTop);
    F->SetPosition(poDefaultPosOnly);

    F->TechMemo = AddDialogMemo(F, "TechMemo");
    F->TechMemo->SetText(Text);
    TButton* B = F->CloseButton = AddCloseButton(F, 165, std::move(CloseClick));

    // Fitted before the anchors are set, so that they hold to the final size. The memo reaches
    // furthest right, 8 + 305, and the button lowest, 105 + 25; with the margin of 8 that makes
    // 321 by 138.
    F->FitToControls(DialogFitMargin);
    F->TechMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    // The 165 given above is only a starting place: in a width of 321 the button moves to (321 -
    // 73) / 2 = 124.
    B->SetLeft((F->ClientWidth() - B->Width()) / 2);
    B->SetAnchors(akBottom);
    return F;
}
