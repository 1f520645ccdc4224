#include "setupctrls/PopupForm.h"

#include "setupctrls/BoardHighlight.h"

void TPopupForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ACTIVATE: WMActivate(Message); break;
        case CM_MOUSELEAVE: CMMouseLeave(Message); break;
        default: TForm::WndProc(Message); break;
    }
}

void TPopupForm::WMActivate(TMessage& Message) {
    bool Active = Message.WParam != WA_INACTIVE;
    if (MasterHighlight) MasterHighlight->SetFill(Active);
    if (Active && FOnActivate) FOnActivate(this);
    if (!Active && FOnDeactivate) FOnDeactivate(this);
    // Answered here: the default activation handling is not wanted for a popup.
    Message.Result = 0;
}

void TPopupForm::CMMouseLeave(TMessage& Message) {
    TPoint P = Mouse->CursorPos();
    P.X -= Left();
    P.Y -= Top();
    // A leave reported while the pointer is still over the window (onto one of its own
    // controls, or onto the frame) is no leave of the window. From the frame the pointer
    // may go anywhere without a further word from the window system, so have it watched.
    if (Bounds(0, 0, Width(), Height()).Contains(P) || !FCloseOnLeave) {
        if (FCloseOnLeave) WatchPointerLeavingFrame();
        TForm::WndProc(Message);
        return;
    }
    Close();
}

void TPopupForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == MasterHighlight) MasterHighlight = nullptr;
}
