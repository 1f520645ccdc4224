#pragma once
// TPopupForm: the small stay-on-top window of a highlight. Built empty and filled by the
// highlight; it reports its activation to its highlight and may close when the pointer
// leaves it.

#include "toolkit/Forms.h"

class TBoardHighlight;
class TStatusBar;

class TPopupForm : public TForm {
public:
    explicit TPopupForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return "TPopupForm"; }

    TStatusBar* PopupStatus = nullptr;
    TBoardHighlight* MasterHighlight = nullptr;

    bool CloseOnLeave() const { return FCloseOnLeave; }
    void SetCloseOnLeave(bool Value) { FCloseOnLeave = Value; }

    void WndProc(TMessage& Message) override;

protected:
    // MasterHighlight does not outlive its highlight.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TNotifyEvent FOnActivate;
    TNotifyEvent FOnDeactivate;

private:
    void WMActivate(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    bool FCloseOnLeave = false;
};
