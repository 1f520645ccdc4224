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
    // controls) is no leave of the window.
    if (Bounds(0, 0, Width(), Height()).Contains(P) || !FCloseOnLeave) {
        TForm::WndProc(Message);
        return;
    }
    Close();
}
