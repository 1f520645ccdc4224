// The hover, pin and close behaviour of a highlight and its popup window.

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

void TBoardHighlight::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSEENTER:
            MouseEntered(Message.WParam);
            break;
        case CM_MOUSELEAVE:
            MouseLeft(Message.WParam);
            break;
        default:
            break;
    }
    TGraphicControl::WndProc(Message);
}

// Mark is 1 for a notification that a linked highlight passed on, 0 otherwise.
void TBoardHighlight::MouseEntered(intptr_t Mark) {
    if (!Parent() || FMouseInControl) return;
    FMouseInControl = true;
    Repaint();
    if (FCreatePopup) ShowPopup();
    if (Mark == 1) return;
    WalkLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSEENTER, 1, 0); });
}

void TBoardHighlight::MouseLeft(intptr_t Mark) {
    if (!Parent() || !FMouseInControl) return;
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
    if (Mark == 1) return;
    WalkLinked([](TBoardHighlight* H) { H->Perform(CM_MOUSELEAVE, 1, 0); });
}

void TBoardHighlight::Click() {
    TGraphicControl::Click();
    // The pointer can rest on a highlight whose popup was closed meanwhile (its close box,
    // the keyboard): a click then opens it as a first visit would, so that a ticked entry
    // always stands for a popup on screen.
    if (!FMouseInControl) MouseEntered(0);
    PinPopup();
}

void TBoardHighlight::PinPopup() {
    if (!Parent()) return;
    if (FPopupDialog) {
        FPopupPermanent = true;
        SetMenuChecked(true);
    }
    WalkLinked([](TBoardHighlight* H) { H->RemoteClick(); });
    AnnouncePinned();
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

    auto* Popup = new TPopupForm(this);
    SetPopupDialog(Popup);
    Popup->MasterHighlight = this;
    FreeNotification(Popup);
    Popup->SetAutoScroll(false);
    Popup->SetBorderStyle(bsSizeToolWin);
    Popup->SetFormStyle(fsStayOnTop);
    FPopupPermanent = false;

    int M = 120, PL = 0, PT = 0;
    if (TRadioPanel* Panel = FRadioPanel) {
        M = Panel->MemoHeight();
        Popup->OnActivate = Panel->OnActivate;
        Popup->OnDeactivate = Panel->OnDeactivate;
        PL = Panel->Left();
        PT = Panel->Top();
        Panel->SetBounds(0, 0, Panel->Width(), Panel->Height());
        Panel->SetVisible(true);
        Popup->SetClientWidth(Panel->Width());
        Popup->SetClientHeight(Panel->Height() + 35 + M + 19);
        Panel->SetParent(Popup);
        Panel->SetAnchors(Panel->FinalAnchors());
        Panel->FAnchorsSet = true;
    } else {
        Popup->SetBounds(Popup->Left(), Popup->Top(), 244, 203);
    }
    Popup->SetCaption(FCaption);
    if (Popup->Width() < 244) Popup->SetWidth(244);
    if (Popup->Height() < 200) Popup->SetHeight(200);
    // The user may make it larger, never smaller than it opened.
    Popup->SetMinSize(Popup->Width(), Popup->Height());
    Popup->SetTag(int(FType));
    Popup->SetPosition(poDesigned);

    TWinControl* B = Parent();
    int DX = 0, DY = 0;
    if (B->ClassName() == "TBoardImage") {
        auto* Board = static_cast<TBoardImage*>(B);
        DX = Board->DesignedL - PL;
        DY = Board->DesignedT - PT;
    }
    if (!FRadioPanel) {
        DX = 0;
        DY = -(B->Height() + 38);
    }
    // The board's place in the main window's client area is taken as a screen position.
    Popup->SetBounds(B->Left() - DX, B->Top() - DY, Popup->Width(), Popup->Height());
    Popup->OnClose = [this](TObject* Sender, TCloseAction& Action) { PopupClose(Sender, Action); };

    const int CW = Popup->ClientWidth(), CH = Popup->ClientHeight();
    auto* Status = new TStatusBar(Popup);
    Status->SetName("PopupStatus");
    Status->SetParent(Popup);
    Status->SetBounds(0, CH - 19, CW, 19);
    Status->SetAnchors(akLeft | akRight | akBottom);
    Status->AddPanel({"", 50, pbNone});
    Popup->PopupStatus = Status;

    struct TButtonSpec {
        const char* Name;
        const char* Caption;
        int Left;
        TAnchors Anchors;
        void (TBoardHighlight::*Handler)(TObject*);
    };
    const TButtonSpec Buttons[] = {
        {"PreviousButton", "Previous", 10, akLeft | akBottom, &TBoardHighlight::PreviousButtonClick},
        {"NextButton", "Next", (CW - 69) / 2, akBottom, &TBoardHighlight::NextButtonClick},
        {"DoneButton", "Done", CW - 79, akRight | akBottom, &TBoardHighlight::DoneButtonClick},
    };
    TButton* Done = nullptr;
    for (const TButtonSpec& S : Buttons) {
        auto* Button = new TButton(Popup);
        Button->SetName(S.Name);
        Button->SetParent(Popup);
        Button->SetCaption(S.Caption);
        Button->SetBounds(S.Left, CH - 45, 69, 26);
        Button->SetAnchors(S.Anchors);
        auto Handler = S.Handler;
        Button->OnClick = [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
        Done = Button;
    }

    auto* Memo = new TMemo(Popup);
    Memo->SetName("StatusMemo");
    Memo->SetParent(Popup);
    Memo->SetBounds(6, Done->Top() - 6 - M, CW - 12, M);
    Memo->SetAnchors(akLeft | akTop | akRight | akBottom);
    Memo->SetReadOnly(true);
    Memo->SetScrollBars(ssVertical);

    if (FRadioPanel) {
        Memo->SetLines(FRadioPanel->Lines());
        FRadioPanel->LinkMemo(Memo);
    }

    // Keep it on the primary screen.
    int L = Popup->Left(), T = Popup->Top();
    if (L < 0) L = 0;
    else if (L + Popup->Width() > Screen->Width()) L = Screen->Width() - Popup->Width();
    if (T < 0) T = 0;
    else if (T + Popup->Height() > Screen->Height()) T = Screen->Height() - Popup->Height();
    Popup->SetBounds(L, T, Popup->Width(), Popup->Height());

    Popup->Show();
    if (FRadioPanel) FRadioPanel->SetFocus();
    else Done->SetFocus();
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
    if (!FMenu) return;
    const String C = TypeMenuCaption(FType);
    TMenuItem* Root = FMenu->Items();
    TMenuItem* TypeMenu = nullptr;
    int J = -1;
    for (int I = 0; I < Root->Count() && J < 0; ++I) {
        TMenuItem* Top = Root->Items(I);
        if (Top->Caption() != C) continue;
        for (int K = 0; K < Top->Count(); ++K)
            if (Top->Items(K)->Caption() == FTitle) {
                TypeMenu = Top;
                J = K;
                break;
            }
    }
    if (J < 0) return;
    const int N = TypeMenu->Count();
    int Target = Direction < 0 ? (J == 0 ? N - 1 : J - 1) : (J == N - 1 ? 0 : J + 1);
    TMenuItem* Entry = TypeMenu->Items(Target);
    if (FPopupDialog) FPopupDialog->Close();
    // The entry's click event opens its highlight's popup pinned, the sender being no entry.
    if (Entry->OnClick) Entry->OnClick(this);
}
