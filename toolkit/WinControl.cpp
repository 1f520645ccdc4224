#include <QPointer>
#include <QWidget>

#include "toolkit/private/ControlWidget.h"
#include "toolkit/Controls.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/QtSupport.h"
#include "toolkit/private/TabOrder.h"

TWinControl::TWinControl(TComponent* AOwner)
    : TWinControl(AOwner, [this] { return ChildWindow(new TControlWidget(this)); }) {}

TWinControl::TWinControl(TComponent* AOwner, const TCreateWindow& CreateWindow)
    : TControl(AOwner), FHandle(CreateWindow()) {}

TWinControl::~TWinControl() {
    SetDestroying();
    // A window takes the controls it parents with it, whoever owns them.
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        RemoveControl(C);
        delete C;
    }
    if (FParent) FParent->RemoveControl(this);
    ReleaseWidget();
}

TNativeWindow* ChildWindow(QWidget* Widget) {
    Widget->setVisible(false);
    Widget->setGeometry(0, 0, 0, 0);
    return new TNativeWindow{Widget, Widget};
}

TNativeWindow* NativeControlWindow(TControl* Control, QWidget* Widget) {
    Widget->installEventFilter(new TNativeEventFilter(Control, Widget));
    return ChildWindow(Widget);
}

void TWinControl::ReleaseWidget() {
    if (!FHandle) return;
    QWidget* W = FHandle->Widget;
    FHandle.reset();
    if (auto* CW = dynamic_cast<TControlWidget*>(W)) CW->Detach();
    for (QObject* Child : W->children())
        if (auto* F = dynamic_cast<TNativeEventFilter*>(Child)) F->Detach();
    W->hide();
    // A widget whose event is being handled right now (a click that closes and frees its
    // own window) must outlive that event.
    W->setParent(nullptr);
    if (TDispatchScope::Active()) W->deleteLater();
    else delete W;
}

int TWinControl::IndexOfControl(const TControl* Control) const {
    auto It = std::find(FControls.begin(), FControls.end(), Control);
    return It == FControls.end() ? -1 : int(It - FControls.begin());
}

void TWinControl::InsertControl(TControl* Control) {
    if (IndexOfControl(Control) >= 0) return;
    FControls.push_back(Control);
    Control->FParent = this;
    if (auto* W = dynamic_cast<TWinControl*>(Control); W && W->FHandle) {
        W->FHandle->Widget->setParent(NativeClient(this));
        W->FHandle->Widget->setGeometry(W->FLeft, W->FTop, W->FWidth, W->FHeight);
        W->FHandle->Widget->setVisible(W->FVisible);
    }
    Control->RecordAnchorRef();
    // Taking this control's font may resize the child, and realigning runs handlers: either
    // may free the child, take it elsewhere or free this control (and the child with it).
    TComponentWatch Child(Control);
    Control->AdoptParentFont();
    if (!Child.Alive() || Control->FParent != this) return;
    if (Control->Align() != alNone) {
        AlignControls();
        if (!Child.Alive() || Control->FParent != this) return;
    }
    Control->Invalidate();
    AccessibleChildAdded(Control);
}

void TWinControl::RemoveControl(TControl* Control) {
    int I = IndexOfControl(Control);
    if (I < 0) return;
    AccessibleChildRemoved(Control);
    Control->Invalidate();
    if (auto* CW = dynamic_cast<TControlWidget*>(NativeClient(this))) CW->ForgetControl(Control);
    FControls.erase(FControls.begin() + I);
    Control->FParent = nullptr;
    if (auto* W = dynamic_cast<TWinControl*>(Control); W && W->FHandle) {
        W->FHandle->Widget->hide();
        W->FHandle->Widget->setParent(nullptr);
    }
}

void TWinControl::BoundsChanged(const TRect& Old) {
    if (FHandle) {
        FHandle->Widget->setGeometry(FLeft, FTop, FWidth, FHeight);
        // Qt may move an opaque window by copying its old pixels; a control that moves
        // itself while painting would leave that copy stale, so paint it afresh.
        FHandle->Widget->update();
    }
    if (Old.Width() != FWidth || Old.Height() != FHeight) {
        // The children's resize handlers may free this control.
        TComponentWatch Self(this);
        ClientResized();
        if (Self.Alive()) Resize();
    }
}

void TWinControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    if (FHandle && FParent) FHandle->Widget->setVisible(Value);
    if (FParent) FParent->AlignControls();
}

void TWinControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (FHandle) FHandle->Widget->setEnabled(Value);
}

void TWinControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    if (FHandle) FHandle->Widget->setCursor(ToQCursor(Value));
}

void TWinControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Invalidate();
}

void TWinControl::ApplyFont(const TFont& Value) {
    if (FFont == Value) return;
    FFont = Value;
    if (FHandle) FHandle->Widget->setFont(ToQFont(Value));
    Invalidate();
    // A child that takes the font may resize, and its handlers may free children or this
    // control.
    for (TControl* C : TLiveChildren(this)) C->AdoptParentFont();
}

void TWinControl::BiDiModeChanged() {
    if (!FHandle) return;
    // Qt's layout direction passes on to child windows that set none of their own, as
    // ParentBiDiMode does; reading right to left without the mirrored alignment is still
    // laid out right to left.
    if (FParentBiDiMode && FParent) FHandle->Widget->unsetLayoutDirection();
    else
        FHandle->Widget->setLayoutDirection(
            BiDiMode() == bdLeftToRight || BiDiMode() == bdRightToLeftReadingOnly ? Qt::LeftToRight : Qt::RightToLeft);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    if (!FHandle) return;
    // A control that paints itself takes the keyboard only as a tab stop; a native control
    // keeps taking it by a click and gains or loses only the Tab key.
    if (dynamic_cast<TControlWidget*>(FHandle->Widget))
        return FHandle->Widget->setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
    Qt::FocusPolicy Policy = FHandle->Widget->focusPolicy();
    FHandle->Widget->setFocusPolicy(Qt::FocusPolicy(Value ? Policy | Qt::TabFocus : Policy & ~Qt::TabFocus));
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case CM_ENTER: DoEnter(); break;
        case CM_EXIT: DoExit(); break;
        default: TControl::WndProc(Message); break;
    }
}

void TWinControl::DoEnter() {
    const TNotifyEvent Handler = OnEnter;
    if (Handler) Handler(this);
}

void TWinControl::DoExit() {
    const TNotifyEvent Handler = OnExit;
    if (Handler) Handler(this);
}

void TWinControl::Invalidate() {
    if (FHandle) FHandle->Client->update();
}

void TWinControl::Repaint() {
    if (FHandle) FHandle->Client->repaint();
}

bool TWinControl::Focused() const { return FHandle && FHandle->Widget->hasFocus(); }

void TWinControl::SetFocus() {
    if (!FHandle) return;
    if (QWidget* Top = FHandle->Widget->window(); Top && Top->isVisible()) Top->activateWindow();
    FHandle->Widget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetTabOrder(int Value) {
    if (FTabOrder == Value) return;
    FTabOrder = Value;
    if (!FParent) return;
    // Chain the windowed siblings by their tab order; those without one follow as they stand.
    std::vector<TWinControl*> Siblings;
    for (TControl* C : FParent->FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->FHandle) Siblings.push_back(W);
    SortByTabOrder(Siblings);
    for (size_t I = 1; I < Siblings.size(); ++I)
        QWidget::setTabOrder(Siblings[I - 1]->FHandle->Widget, Siblings[I]->FHandle->Widget);
}

void TWinControl::PaintBackground(TCanvas& Canvas) {
    Canvas.Brush.Color = FColor;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(ClientRect());
}

void TWinControl::ClientResized() {
    if (FAligning) return;
    const int W = ClientWidth(), H = ClientHeight();
    // Placing a child runs its handlers, which may add, free or move children, or free this
    // control.
    const TLiveChildren Children(this);
    for (TControl* C : Children) {
        if (C->Align() != alNone) continue;
        TControl::TAnchorRef& Ref = C->AnchorRef();
        if (Ref.ParentWidth < 0) {
            Ref = {C->BoundsRect(), W, H};
        } else {
            int DW = W - Ref.ParentWidth, DH = H - Ref.ParentHeight;
            TRect B = Ref.Bounds;
            int L = B.Left, T = B.Top, Wd = B.Width(), Ht = B.Height();
            TAnchors A = C->Anchors();
            if ((A & akLeft) && (A & akRight)) Wd += DW;
            else if (A & akRight) L += DW;
            else if (!(A & akLeft)) L += DW / 2;
            if ((A & akTop) && (A & akBottom)) Ht += DH;
            else if (A & akBottom) T += DH;
            else if (!(A & akTop)) T += DH / 2;
            TComponentWatch Child(C);
            C->SetBoundsFromParent(L, T, Wd, Ht);
            if (!Child.Alive() || C->Parent() != this) continue;
        }
        C->ParentResized();
    }
    if (Children.ParentAlive()) AlignControls();
}

void TWinControl::AlignControls() {
    if (FAligning) return;
    // The handlers that placing a child runs may add, free or realign children, free this
    // control, or throw: a snapshot is walked, and the flag goes back whatever happens.
    TFlagScope Aligning(this, FAligning);
    TRect Free = AlignArea();
    const TLiveChildren Children(this);
    for (TAlign Which : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* C : Children) {
            // A child that died or left takes no more room here.
            if (C->Align() != Which || !C->Visible()) continue;
            TComponentWatch Child(C);
            switch (Which) {
                case alTop: C->SetBoundsFromParent(Free.Left, Free.Top, Free.Width(), C->Height()); break;
                case alBottom:
                    C->SetBoundsFromParent(Free.Left, Free.Bottom - C->Height(), Free.Width(), C->Height());
                    break;
                case alLeft: C->SetBoundsFromParent(Free.Left, Free.Top, C->Width(), Free.Height()); break;
                case alRight:
                    C->SetBoundsFromParent(Free.Right - C->Width(), Free.Top, C->Width(), Free.Height());
                    break;
                default: C->SetBoundsFromParent(Free.Left, Free.Top, Free.Width(), Free.Height()); break;
            }
            if (!Aligning.Alive()) return;
            if (!Child.Alive() || C->Parent() != this) continue;
            switch (Which) {
                case alTop: Free.Top += C->Height(); break;
                case alBottom: Free.Bottom -= C->Height(); break;
                case alLeft: Free.Left += C->Width(); break;
                case alRight: Free.Right -= C->Width(); break;
                default: break;
            }
        }
    }
}

void TWinControl::ReadChild(TReader&, TComponent* Child) {
    if (auto* C = dynamic_cast<TControl*>(Child)) C->SetParent(this);
}

bool TWinControl::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "TabOrder") SetTabOrder(R.Integer(P));
    else if (P.Name == "TabStop") SetTabStop(R.Boolean(P));
    else if (P.Name == "OnEnter") R.Method(P, [this](TNotifyEvent E) { OnEnter = std::move(E); });
    else if (P.Name == "OnExit") R.Method(P, [this](TNotifyEvent E) { OnExit = std::move(E); });
    else return TControl::ReadProperty(R, P);
    return true;
}
