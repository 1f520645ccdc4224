#include "setupctrls/PopupForm.h"

#include <algorithm>

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// The smallest a popup opens, outer size, and its plain size without a panel.
constexpr int MinOpenWidth = 244, MinOpenHeight = 200;
constexpr int PlainWidth = 244, PlainHeight = 203;
// The text box's height without a panel to say otherwise.
constexpr int PlainMemoHeight = 120;
// From the bottom: the status line, the buttons with their margins.
constexpr int StatusHeight = 19;
constexpr int ButtonWidth = 69, ButtonHeight = 26;
constexpr int ButtonsFromBottom = 45;
// Beside the panel: 3 pixels above the text box, 6 below it to the buttons.
constexpr int SpaceAboveMemo = 3, SpaceBelowMemo = 6;

}  // namespace

TPopupForm::TPopupForm(TComponent* AOwner) : TForm(AOwner) {
    SetAutoScroll(false);
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesigned);
}

void TPopupForm::Build(TRadioPanel* Panel, int X, int Y) {
    // Moving the panel in and placing the window run handlers, which may free this window.
    TComponentWatch Self(this);
    int M = PlainMemoHeight;
    if (Panel) {
        M = Panel->MemoHeight();
        OnActivate = Panel->OnActivate;
        OnDeactivate = Panel->OnDeactivate;
        SetClientWidth(Panel->Width());
        SetClientHeight(Panel->Height() + SpaceAboveMemo + SpaceBelowMemo + ButtonHeight + M + StatusHeight);
        TComponentWatch PanelWatch(Panel);
        Panel->MoveInto(this);
        if (!Self.Alive()) return;
        if (PanelWatch.Alive()) FPanel = Panel;
    } else {
        SetBounds(Left(), Top(), PlainWidth, PlainHeight);
    }
    if (Width() < MinOpenWidth) SetWidth(MinOpenWidth);
    if (Height() < MinOpenHeight) SetHeight(MinOpenHeight);
    // The user may make it larger, never smaller than it opened; but for a panel that
    // spans it and says how narrow it may get, which a screen too narrow for it takes.
    int MinW = Width();
    if (FPanel && (FPanel->FinalAnchors() & akLeft) && (FPanel->FinalAnchors() & akRight) &&
        FPanel->Constraints().MinWidth > 0)
        MinW = std::max(MinOpenWidth, MinW - std::max(0, FPanel->Width() - FPanel->Constraints().MinWidth));
    SetMinSize(MinW, Height());
    // Placed before the children are built, so that they are laid out in the window's
    // final client area: on the work area, whole, and beside its spot where it had to move.
    TRect Area = Screen->WorkAreaRect();
    if (Area.Width() <= 0 || Area.Height() <= 0) Area = Rect(0, 0, Screen->Width(), Screen->Height());
    const TPoint At = FittedPlace(Area, Bounds(X, Y, Width(), Height()), KeepClear());
    SetBounds(At.X, At.Y, Width(), Height());
    if (!Self.Alive()) return;

    const int CW = ClientWidth(), CH = ClientHeight();
    PopupStatus = new TStatusBar(this);
    PopupStatus->SetName("PopupStatus");
    PopupStatus->SetParent(this);
    PopupStatus->SetBounds(0, CH - StatusHeight, CW, StatusHeight);
    PopupStatus->SetAnchors(akLeft | akRight | akBottom);
    PopupStatus->AddPanel({"", 50, pbNone});

    struct TButtonSpec {
        TButton*& Field;
        const char* Name;
        const char* Caption;
        int Left;
        TAnchors Anchors;
    };
    // Next stays centred when the window is resized: it is anchored to the bottom only.
    const TButtonSpec Buttons[] = {
        {PreviousButton, "PreviousButton", "Previous", 10, akLeft | akBottom},
        {NextButton, "NextButton", "Next", (CW - ButtonWidth) / 2, akBottom},
        {DoneButton, "DoneButton", "Done", CW - ButtonWidth - 10, akRight | akBottom},
    };
    for (const TButtonSpec& S : Buttons) {
        S.Field = new TButton(this);
        S.Field->SetName(S.Name);
        S.Field->SetParent(this);
        S.Field->SetCaption(S.Caption);
        S.Field->SetBounds(S.Left, CH - ButtonsFromBottom, ButtonWidth, ButtonHeight);
        S.Field->SetAnchors(S.Anchors);
    }
    // Esc closes the popup as Done does.
    DoneButton->SetCancel(true);

    StatusMemo = new TMemo(this);
    StatusMemo->SetName("StatusMemo");
    StatusMemo->SetParent(this);
    StatusMemo->SetBounds(6, DoneButton->Top() - SpaceBelowMemo - M, CW - 12, M);
    // A panel anchored to the bottom takes what the window grows by, and the text box
    // keeps its height below it; otherwise the text box takes it.
    const bool PanelGrows = Panel && (Panel->FinalAnchors() & akBottom);
    StatusMemo->SetAnchors(PanelGrows ? akLeft | akRight | akBottom : akLeft | akTop | akRight | akBottom);
    StatusMemo->SetReadOnly(true);
    StatusMemo->SetScrollBars(ssVertical);
    if (FPanel) FPanel->LinkMemo(StatusMemo);
}

void TPopupForm::ShowFocused() {
    // Showing runs the window's handlers, which may free it.
    TComponentWatch Self(this);
    Show();
    if (!Self.Alive()) return;
    // A group of jumpers takes the keyboard as a whole, its mark on the closed one; any
    // other panel hands it to its first control; a popup with neither, to Done.
    TWinControl* First = nullptr;
    if (FPanel) First = FPanel->MarkedJumper() ? FPanel : FPanel->FirstTabStop();
    if (!First) First = DoneButton;
    if (First) First->SetFocus();
}

TButton* TPopupForm::EnterButton() const {
    // Found among the live controls: a handler may have freed Done.
    TButton* Default = TForm::EnterButton();
    return Default ? Default : FindButton(btCancel);
}

void TPopupForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ACTIVATE: WMActivate(Message); break;
        case CM_MOUSELEAVE: CMMouseLeave(Message); break;
        default: TForm::WndProc(Message); break;
    }
}

void TPopupForm::WMActivate(TMessage& Message) {
    const bool Active = Message.WParam != WA_INACTIVE;
    // Answered here: the default activation handling is not wanted for a popup.
    Message.Result = 0;
    TComponentWatch Self(this);
    if (MasterHighlight) MasterHighlight->SetFill(Active);
    if (!Self.Alive()) return;
    if (const TNotifyEvent Handler = Active ? FOnActivate : FOnDeactivate) Handler(this);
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
