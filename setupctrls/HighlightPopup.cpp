// The hover, pin and close behaviour of a highlight and its popup window.

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

// Every step below may run the application's handlers (those of the radio panel as it
// moves into its popup, of the linked highlights, of the popup as it closes), and any of
// them may free this highlight: each step after one is taken only while it lives.

void TBoardHighlight::WndProc(TMessage& Message) {
    TComponentWatch Self(this);
    switch (Message.Msg) {
        case CM_MOUSEENTER: MouseEntered(Message.WParam); break;
        case CM_MOUSELEAVE: MouseLeft(Message.WParam); break;
        default: break;
    }
    if (Self.Alive()) TGraphicControl::WndProc(Message);
}

// Mark is 1 for a notification that a linked highlight passed on, 0 otherwise.
void TBoardHighlight::MouseEntered(intptr_t Mark) {
    if (!Parent() || FMouseInControl) return;
    FMouseInControl = true;
    Repaint();
    TComponentWatch Self(this);
    if (FCreatePopup) ShowPopup();
    if (!Self.Alive() || Mark == 1) return;
    WalkLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSEENTER, 1, 0); });
}

void TBoardHighlight::MouseLeft(intptr_t Mark) {
    if (!Parent() || !FMouseInControl) return;
    TComponentWatch Self(this);
    if (FPopupDialog && !FPopupPermanent) {
        TPoint P = Mouse->CursorPos();
        P.X -= FPopupDialog->Left();
        P.Y -= FPopupDialog->Top();
        if (Bounds(0, 0, FPopupDialog->Width(), FPopupDialog->Height()).Contains(P)) {
            // Moved from the highlight into its popup: keep it until the pointer leaves it.
            // Landing on the frame brings the popup no enter of its own, so it is watched.
            FPopupDialog->SetCloseOnLeave(true);
            FPopupDialog->WatchPointerLeavingFrame();
            PinPopup();
        } else {
            FPopupDialog->Close();
        }
    }
    if (!Self.Alive() || Mark == 1) return;
    WalkLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSELEAVE, 1, 0); });
}

void TBoardHighlight::Click() {
    TComponentWatch Self(this);
    TGraphicControl::Click();
    if (!Self.Alive()) return;
    // The pointer can rest on a highlight whose popup was closed meanwhile (its close box,
    // the keyboard): a click then opens it as a first visit would, so that a ticked entry
    // always stands for a popup on screen.
    if (!FMouseInControl) MouseEntered(0);
    if (Self.Alive()) PinPopup();
}

void TBoardHighlight::PinPopup() {
    if (!Parent()) return;
    if (FPopupDialog) {
        FPopupPermanent = true;
        SetMenuChecked(true);
    }
    TComponentWatch Self(this);
    WalkLinked([](TBoardHighlight* H) { H->RemoteClick(); });
    if (Self.Alive()) AnnouncePinned();
}

void TBoardHighlight::RemoteClick() {
    if (!FPopupDialog) return;
    FPopupPermanent = true;
    SetMenuChecked(true);
    FPopupDialog->SetFocus();
}

void TBoardHighlight::ShowPopup() {
    if (FPopupDialog) {
        if (!FPopupDialog->Visible()) FPopupPermanent = false;
        FPopupDialog->Show();
        return;
    }
    // A linked highlight (or any window with this caption and tag) already shows the spot.
    for (int I = 0; I < Screen->FormCount(); ++I) {
        TForm* F = Screen->Forms(I);
        if (F->Caption() == FCaption && F->Tag() == int(FType)) return;
    }

    // Where the popup opens, worked out before its panel leaves the main window: where the
    // panel stood, moved by as much as the board has moved since its first paint (which
    // centres it); without a panel, 38 pixels below the board. These are places in the
    // board's window, so they go to the screen through that window's client origin: a
    // window moved away from the screen's corner takes its popups along.
    TWinControl* B = Parent();
    int X = B->Left(), Y = B->Top() + B->Height() + 38;
    if (FRadioPanel) {
        Y = B->Top();
        if (auto* Board = ExactCast<TBoardImage>(B)) {
            X += FRadioPanel->Left() - Board->DesignedL;
            Y += FRadioPanel->Top() - Board->DesignedT;
        }
    }
    if (TWinControl* Window = B->Parent()) {
        const TPoint OnScreen = Window->ClientToScreen({X, Y});
        X = OnScreen.X;
        Y = OnScreen.Y;
    }

    auto* Popup = new TPopupForm(this);
    SetPopupDialog(Popup);
    Popup->MasterHighlight = this;
    FPopupPermanent = false;
    Popup->SetCaption(FCaption);
    Popup->SetTag(int(FType));
    // A popup pushed aside by the screen's edge leaves the spot it explains in sight.
    const TPoint Corner = ClientToScreen({0, 0});
    Popup->SetKeepClear(Bounds(Corner.X, Corner.Y, Width(), Height()));
    Popup->OnClose = [this](TObject* Sender, TCloseAction& Action) { PopupClose(Sender, Action); };
    // Moving the panel in runs its handlers, which may free the popup or this highlight.
    TComponentWatch Self(this), PopupWatch(Popup);
    Popup->Build(FRadioPanel, X, Y);
    if (!Self.Alive() || !PopupWatch.Alive()) return;
    Popup->PreviousButton->OnClick = [this](TObject* Sender) { PreviousButtonClick(Sender); };
    Popup->NextButton->OnClick = [this](TObject* Sender) { NextButtonClick(Sender); };
    Popup->DoneButton->OnClick = [this](TObject* Sender) { DoneButtonClick(Sender); };
    Popup->ShowFocused();
}

void TBoardHighlight::PopupClose(TObject*, TCloseAction&) {
    SetMenuChecked(false);
    if (FPopupDialog) FPopupDialog->SetCloseOnLeave(false);
    ClearMouseInControl();
    if (Parent()) WalkLinked([](TBoardHighlight* H) { H->ClearMouseInControl(); });
    AnnouncePinned();
}

void TBoardHighlight::ClearMouseInControl() {
    FMouseInControl = false;
    Repaint();
}

void TBoardHighlight::DoneButtonClick(TObject*) {
    if (FPopupDialog) FPopupDialog->Close();
}

void TBoardHighlight::PreviousButtonClick(TObject*) { StepThroughMenu(-1); }

void TBoardHighlight::NextButtonClick(TObject*) { StepThroughMenu(+1); }

void TBoardHighlight::StepThroughMenu(int Direction) {
    TMenuItem* Own = FindMenuEntry();
    if (!Own) return;
    TMenuItem* TypeMenu = Own->Parent();
    const int J = TypeMenu->IndexOf(Own), N = TypeMenu->Count();
    const int Target = Direction < 0 ? (J == 0 ? N - 1 : J - 1) : (J == N - 1 ? 0 : J + 1);
    TMenuItem* Entry = TypeMenu->Items(Target);
    // Closing runs the popup's handlers, which may free the entry or this highlight.
    TComponentWatch Self(this), EntryWatch(Entry);
    if (FPopupDialog) FPopupDialog->Close();
    if (!Self.Alive() || !EntryWatch.Alive()) return;
    // The entry's click event opens its highlight's popup pinned, the sender being no entry.
    if (const TNotifyEvent Handler = Entry->OnClick) Handler(this);
}
