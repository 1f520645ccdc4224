#pragma once
// TPopupForm: the small stay-on-top window of a highlight. It lays itself out around the
// highlight's radio panel (or, without one, at a plain size) with a text box, the buttons
// Previous, Next and Done and a status line; it reports its activation to its highlight
// and may close when the pointer leaves it. What the buttons do is the highlight's.

#include "toolkit/Forms.h"

class TBoardHighlight;
class TButton;
class TMemo;
class TRadioPanel;
class TStatusBar;

class TPopupForm : public TForm {
public:
    // A sizeable tool window that stays on top and stands where it is put.
    explicit TPopupForm(TComponent* AOwner);
    String ClassName() const override { return "TPopupForm"; }

    TStatusBar* PopupStatus = nullptr;
    // Not owned: clears itself when the highlight dies.
    TComponentRef<TBoardHighlight> MasterHighlight;
    TButton* PreviousButton = nullptr;
    TButton* NextButton = nullptr;
    TButton* DoneButton = nullptr;
    TMemo* StatusMemo = nullptr;

    // Builds the window once, hidden, with its top left corner at (X, Y) on the primary
    // screen, moved in just far enough to show whole on its work area; where that would
    // cover KeepClear (the spot it explains), to the nearest place beside it that fits,
    // if there is one. Panel (none for a plain popup) moves
    // in from the main window for good and stands at the top, its Lines in the text box
    // below it, then the buttons and the status line, all placed from the bottom so that a
    // larger window opens the space between the panel and the text box. The window gets at
    // least 244 x 200 pixels and never gets smaller than it opens. The panel's activation
    // events become the window's.
    void Build(TRadioPanel* Panel, int X, int Y);
    // Shows the window (which activates it) and gives the keyboard to the panel when it is a
    // group of jumpers (its mark on the closed one), else to the panel's first control, or
    // else to Done.
    void ShowFocused();

    bool CloseOnLeave() const { return FCloseOnLeave; }
    void SetCloseOnLeave(bool Value) { FCloseOnLeave = Value; }

    void WndProc(TMessage& Message) override;
    // Enter on no button presses Done, as Esc does.
    TButton* EnterButton() const override;

protected:
    // Told, with the popup as sender, after its highlight has been told, when the window
    // becomes active and inactive: a class built on the popup may fill them. They are apart
    // from OnActivate and OnDeactivate, which the panel's handlers take.
    TNotifyEvent FOnActivate;
    TNotifyEvent FOnDeactivate;

private:
    void WMActivate(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    bool FCloseOnLeave = false;
    // The panel moved in here; its owner may free it first.
    TComponentRef<TRadioPanel> FPanel;
};
