#include "toolkit/Forms.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/FormWidget.h"
#include "toolkit/private/NativeMenu.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/private/QtSupport.h"
#include "toolkit/Resources.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/TabOrder.h"

namespace {

// Shows the window maximized, minimized or in its normal size and place.
void ShowInState(QWidget* Frame, TWindowState State) {
    switch (State) {
        case wsMaximized: Frame->showMaximized(); break;
        case wsMinimized: Frame->showMinimized(); break;
        case wsNormal: Frame->showNormal(); break;
    }
}

TFormWidget* FrameOf(const TForm* Form) { return static_cast<TFormWidget*>(NativeWidget(Form)); }

// The main menu of a form is made inside the form's window.
QWidget* MenuBarHome(TComponent* Owner) {
    auto* Form = dynamic_cast<TForm*>(Owner);
    return Form ? NativeWidget(Form) : nullptr;
}

}  // namespace

// A form is born with a top-level frame; its client area is where child windows live.
TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner, [this] {
          auto* Frame = new TFormWidget(this);
          return new TNativeWindow{Frame, Frame->Client()};
      }) {
    TFormWidget* Frame = FrameOf(this);
    Frame->setAttribute(Qt::WA_QuitOnClose, false);
    FColor = clBtnFace;
    FVisible = false;
    FFont = TFont{};
    Frame->setFont(ToQFont(FFont));
    ApplyBounds(0, 0, 320, 240);
    Frame->resize(320, 240);
    UpdateFlags();
    // Qt knows a window's frame only once its native window exists. Made now, it lets an
    // outer size and place set before the first showing come out as set wherever the
    // platform can tell the frame in advance (a platform that cannot still counts it 0).
    Frame->winId();
    Screen->AddForm(this);
    // Before any menu of this form is made; the same answer for every form.
    SetMenuBarHome(MenuBarHome);
}

TForm::~TForm() {
    TFormWidget* Frame = FrameOf(this);
    SetDestroying();
    Screen->RemoveForm(this);
    Frame->SetBar(nullptr);
    // Owned components first, while the window they may live in still exists.
    DestroyComponents();
    // The window may outlive the form until the event being handled is over: nothing in it
    // may reach the form from now on.
    Frame->Detach();
    static_cast<TControlWidget*>(NativeClient(this))->Detach();
}

namespace {
// The frame of the last window seen on screen with one.
struct TFrameSeen {
    bool Known = false;
    int Width = 0, Height = 0;  // what frame and caption add to the inner size
} FrameSeen;

// The outer frame on the screen, or the best guess at it before the first showing.
QRect OuterGeometry(const TForm* Form) {
    TFormWidget* Frame = FrameOf(Form);
    const QRect Outer = Frame->frameGeometry(), Inner = Frame->geometry();
    if (Outer != Inner) {
        if (Frame->isVisible()) FrameSeen = {true, Outer.width() - Inner.width(), Outer.height() - Inner.height()};
        return Outer;
    }
    // A window system tells a window's frame only once the window is on screen. Until then
    // the frame of one already shown is the best guess, so that an outer size set before
    // the first showing comes out as set.
    if (!Frame->isVisible() && FrameSeen.Known && Form->BorderStyle() != bsNone)
        return QRect(Inner.topLeft(), QSize(Inner.width() + FrameSeen.Width, Inner.height() + FrameSeen.Height));
    return Outer;
}

}  // namespace

void RaiseWindow(QWidget* Window) {
    static const bool Ordered = [] {
        const QString Name = QGuiApplication::platformName();
        return Name != u"offscreen" && Name != u"minimal";
    }();
    if (Ordered) Window->raise();
}

// A form's own unit answers which form a control is in: the controls below know no forms.
TForm* TControl::ParentForm() const {
    const TControl* C = this;
    while (C->FParent) C = C->FParent;
    return dynamic_cast<TForm*>(const_cast<TControl*>(C));
}

int TForm::ClientWidth() const { return NativeClient(this)->width(); }
int TForm::ClientHeight() const { return NativeClient(this)->height(); }

TPoint TForm::FrameExtra() const {
    TFormWidget* Frame = FrameOf(this);
    QRect Outer = OuterGeometry(this), Inner = Frame->geometry();
    return {Outer.width() - Inner.width(), Outer.height() - Inner.height() + Frame->BarHeight()};
}

int TForm::MenuBarWidth() const { return FrameOf(this)->BarWidth(); }

void TForm::SetClientSize(int W, int H) {
    TFormWidget* Frame = FrameOf(this);
    // Compared with the frame, not the client area: a menu bar that came or went changes
    // the frame that the same client size needs.
    const QSize Size(ClampSize(W), ClampSize(H) + Frame->BarHeight());
    if (Frame->size() == Size) return;
    // A shown window hears of its new size at once, and the handlers that runs may free it.
    TComponentWatch Self(this);
    Frame->resize(Size);
    if (!Self.Alive()) return;
    Frame->LayoutChildren();
    NativeGeometryChanged();
}

void TForm::SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
void TForm::SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TFormWidget* Frame = FrameOf(this);
    if (FSyncing) return TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    ALeft = ClampPosition(ALeft);
    ATop = ClampPosition(ATop);
    AWidth = ClampSize(AWidth);
    AHeight = ClampSize(AHeight);
    QRect Outer = OuterGeometry(this), Inner = Frame->geometry();
    int FW = Outer.width() - Inner.width(), FH = Outer.height() - Inner.height();
    // A shown window hears of each change at once, and the handlers that runs may free it.
    TComponentWatch Self(this);
    Frame->move(ALeft, ATop);
    if (!Self.Alive()) return;
    Frame->resize(std::max(0, AWidth - FW), std::max(0, AHeight - FH));
    if (!Self.Alive()) return;
    Frame->LayoutChildren();
    NativeGeometryChanged();
    if (!Self.Alive()) return;
    if (FLeft != ALeft || FTop != ATop || FWidth != AWidth || FHeight != AHeight) {
        // The window system may not have the frame yet; keep what was asked for.
        TFlagScope Syncing(this, FSyncing);
        TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    }
}

void TForm::BoundsChanged(const TRect& Old) {
    if (Old.Width() != FWidth || Old.Height() != FHeight) {
        TComponentWatch Self(this);
        ClientResized();
        if (Self.Alive()) Resize();
    }
}

void TForm::NativeGeometryChanged() {
    QRect Outer = OuterGeometry(this);
    TComponentWatch Self(this);
    {
        // The handlers that follow may throw: the flag must not stay set, or the form would
        // never again take the window's size as its own.
        TFlagScope Syncing(this, FSyncing);
        TRect Old = BoundsRect();
        if (Old != FromQRect(Outer)) TControl::ApplyBounds(Outer.x(), Outer.y(), Outer.width(), Outer.height());
        else ClientResized();
    }
    // A window was fitted to the work area with a guess at its frame; once the window
    // manager has put the real frame around it, a frame that differs from the guess and
    // reaches past the work area is brought back in, once. The place judged is the one it was
    // fitted at, not the one reported: while a window manager takes a shown-again window
    // back, the server may have it for a moment at the screen's corner.
    if (!Self.Alive() || !FFitOnFrame) return;
    TFormWidget* Frame = FrameOf(this);
    if (!Frame->isVisible() || Outer == Frame->geometry()) return;
    FFitOnFrame = false;
    if (Outer.width() == FFittedAt.Width() && Outer.height() == FFittedAt.Height()) return;
    const TRect Area = Screen->WorkAreaRect();
    const int L = FFittedAt.Left, T = FFittedAt.Top;
    if (Area.Width() > 0 &&
        (L < Area.Left || T < Area.Top || L + Outer.width() > Area.Right || T + Outer.height() > Area.Bottom))
        KeepOnScreen(TPoint{L, T});
}

void TForm::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    FrameOf(this)->setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    NativeClient(this)->update();
}

void TForm::Paint(TCanvas&) { NotePainted(); }

void TForm::SetWindowState(TWindowState Value) {
    TFormWidget* Frame = FrameOf(this);
    if (FWindowState == Value) return;
    FWindowState = Value;
    if (Frame->isVisible()) ShowInState(Frame, Value);
}

void TForm::UpdateFlags() {
    TFormWidget* Frame = FrameOf(this);
    Qt::WindowFlags Flags = Qt::Window;
    switch (FBorderStyle) {
        case bsNone: Flags |= Qt::FramelessWindowHint; break;
        case bsToolWindow:
        case bsSizeToolWin:
            Flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
            break;
        case bsDialog:
            Flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
            break;
        default: break;
    }
    if (FFormStyle == fsStayOnTop) Flags |= Qt::WindowStaysOnTopHint;
    bool WasVisible = Frame->isVisible();
    // New flags hide a shown window, whose hide handler may free the form.
    TComponentWatch Self(this);
    Frame->setWindowFlags(Flags);
    if (!Self.Alive()) return;
    if (FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow)
        Frame->setFixedSize(Frame->size());
    else ApplyMinSize();
    if (WasVisible) Frame->show();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    TFormWidget* Frame = FrameOf(this);
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Frame->setMinimumSize(0, 0);
    Frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    UpdateFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    UpdateFlags();
}

void TForm::SetMinSize(int MinW, int MinH) {
    MinW = ClampSize(MinW);
    MinH = ClampSize(MinH);
    if (FMinWidth == MinW && FMinHeight == MinH) return;
    FMinWidth = MinW;
    FMinHeight = MinH;
    ApplyMinSize();
}

void TForm::ApplyMinSize() {
    TFormWidget* Frame = FrameOf(this);
    QRect Outer = OuterGeometry(this), Inner = Frame->geometry();
    int FW = Outer.width() - Inner.width(), FH = Outer.height() - Inner.height();
    const int MinW = std::max(0, FMinWidth - FW), MinH = std::max(0, FMinHeight - FH);
    // The controls keep the room the minimum gives them; the window itself may be made as
    // small as the screen, and then scrolls.
    Frame->SetClientMinimum(
        QSize(std::max(MinW, FKeptClientWidth), std::max(std::max(0, MinH - Frame->BarHeight()), FKeptClientHeight)));
    const TRect Area = Screen->WorkAreaRect();
    if (Area.Width() > 0 && Area.Height() > 0)
        Frame->setMinimumSize(std::min(MinW, std::max(0, Area.Width() - FW)),
                              std::min(MinH, std::max(0, Area.Height() - FH)));
    else Frame->setMinimumSize(MinW, MinH);
}

void TForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    FMenu = Value;
    ShowMenuBar();
}

void TForm::ShowMenuBar() {
    int CW = ClientWidth(), CH = ClientHeight();
    FrameOf(this)->SetBar(FMenu ? static_cast<QWidget*>(NativeBar(FMenu)) : nullptr);
    // The client area keeps its size; the window grows by the bar.
    SetClientSize(CW, CH);
}

void TForm::SetVisible(bool Value) {
    // Making a shown window visible changes nothing; Show also brings it to the front.
    if (Value && FrameOf(this)->isVisible()) return;
    if (Value) Show();
    else Hide();
}

void TForm::Show() {
    TFormWidget* Frame = FrameOf(this);
    FVisible = true;
    // Placing and showing run the form's handlers (resize, show), which may free it.
    TComponentWatch Self(this);
    // A form aligned to the client fills the desktop's work area.
    if (FAlign == alClient && FWindowState == wsNormal) {
        TRect Area = Screen->WorkAreaRect();
        SetBounds(Area.Left, Area.Top, Area.Width(), Area.Height());
        if (!Self.Alive()) return;
    }
    // Position places the window when it is first shown; later showings keep where it was.
    // Grown before it is centred, so that it is centred at the size it shows.
    const bool Fitted = FWindowState == wsNormal && FAlign != alClient;
    if (Fitted) {
        GrowToFitText();
        if (!Self.Alive()) return;
    }
    if (!FPlaced && (FPosition == poScreenCenter || FPosition == poMainFormCenter)) {
        TForm* Main = Screen->MainForm();
        CenterOn(FPosition == poMainFormCenter && Main != this ? Main : nullptr);
        if (!Self.Alive()) return;
    }
    // Tab walks the window's controls as they stand, once they all are in it.
    if (!FPlaced) {
        ChainTabOrder(this);
        if (!Self.Alive()) return;
    }
    FPlaced = true;
    if (Fitted) {
        KeepOnScreen();
        if (!Self.Alive()) return;
        FFitOnFrame = !Frame->isVisible();
        FFittedAt = BoundsRect();
    }
    const bool Tool = FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
    if (Tool && !Frame->isVisible()) {
        FReturnFocusTo = nullptr;
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (TForm* Other = Screen->Forms(I); Other != this && Other->Showing() && Other->Active())
                FReturnFocusTo = Other;
    }
    // A tool window belongs to the program's main window: window managers keep it with
    // that window and give it only a close box.
    if (Tool && Screen->MainForm() && Screen->MainForm() != this)
        if (QWindow* Own = Frame->windowHandle())
            Own->setTransientParent(NativeWidget(Screen->MainForm())->windowHandle());
    ShowInState(Frame, FWindowState);
    if (!Self.Alive()) return;
    // A window shown for the first time gives the keyboard to its first control in tab
    // order (Qt would take the first in creation order); later it keeps the last one.
    if (!Frame->focusWidget())
        if (TWinControl* First = FirstTabStop()) NativeWidget(First)->setFocus(Qt::TabFocusReason);
    RaiseWindow(Frame);
    Frame->activateWindow();
}

void TForm::Hide() {
    FVisible = false;
    TFormWidget* Frame = FrameOf(this);
    const bool HadKeyboard = Frame->isVisible() && Frame->isActiveWindow();
    // Hiding runs the form's handlers, which may free it or the window it hands back to.
    TComponentWatch Self(this);
    Frame->hide();
    if (!Self.Alive() || !HadKeyboard) return;
    if (TForm* Back = FReturnFocusTo.Get(); Back && Back->Showing()) Back->SetFocus();
}

void TForm::BringToFront() {
    TFormWidget* Frame = FrameOf(this);
    RaiseWindow(Frame);
    Frame->activateWindow();
}

void TForm::Close() {
    // Either handler may free the form; then there is nothing left to close.
    TComponentWatch Self(this);
    bool CanClose = true;
    if (const TCloseQueryEvent Query = OnCloseQuery) Query(this, CanClose);
    if (!Self.Alive() || !CanClose) return;
    TCloseAction Action = caHide;
    if (const TCloseEvent Handler = OnClose) Handler(this, Action);
    if (!Self.Alive() || Action == caNone) return;
    if (Screen->MainForm() == this) {
        Hide();
        Screen->MainFormClosed();
        return;
    }
    if (Action == caMinimize) FrameOf(this)->showMinimized();
    else Hide();
    // Freed once the current event is over. The deferred free is tied to the window, which
    // forgets the form when it dies: a form freed meanwhile by its owner, or closed twice,
    // is not freed again.
    if (Action == caFree)
        QTimer::singleShot(0, FrameOf(this), [Frame = FrameOf(this)] {
            if (TForm* Form = Frame->Form()) delete Form;
        });
}

bool TForm::Active() const { return FrameOf(this)->isActiveWindow(); }

void TForm::SetFocus() {
    TFormWidget* Frame = FrameOf(this);
    if (!Frame->isVisible()) return;
    Frame->activateWindow();
    QWidget* Target = Frame->focusWidget();
    if (!Target || Target == Frame)
        if (TWinControl* First = FirstTabStop()) Target = NativeWidget(First);
    if (Target && Target != Frame) Target->setFocus(Qt::OtherFocusReason);
}

void TForm::WatchPointerLeavingFrame() { FrameOf(this)->WatchFrameLeave(); }

bool TForm::Showing() const { return FrameOf(this)->isVisible(); }

TWinControl* TForm::ActiveControl() const {
    QWidget* F = FrameOf(this)->focusWidget();
    std::function<TWinControl*(const TWinControl*)> Find = [&](const TWinControl* W) -> TWinControl* {
        for (int I = 0; I < W->ControlCount(); ++I)
            if (auto* C = dynamic_cast<TWinControl*>(W->Controls(I))) {
                if (NativeWidget(C) == F) return C;
                if (TWinControl* Inner = Find(C)) return Inner;
            }
        return nullptr;
    };
    return F ? Find(this) : nullptr;
}

TButton* TForm::FindButton(TButtonRole Role) const {
    std::function<TButton*(const TWinControl*)> Find = [&](const TWinControl* W) -> TButton* {
        for (int I = 0; I < W->ControlCount(); ++I) {
            TControl* C = W->Controls(I);
            if (!C->Visible() || !C->Enabled()) continue;
            if (auto* B = dynamic_cast<TButton*>(C); B && (Role == btDefault ? B->Default() : B->Cancel())) return B;
            if (auto* Inner = dynamic_cast<TWinControl*>(C))
                if (TButton* B = Find(Inner)) return B;
        }
        return nullptr;
    };
    return Find(this);
}

void TForm::FitToControls(int Margin) {
    int Right = 0, Bottom = 0;
    for (TControl* C : FControls) {
        if (!C->Visible()) continue;
        Right = std::max(Right, C->Left() + C->Width());
        Bottom = std::max(Bottom, C->Top() + C->Height());
    }
    SetClientSize(Right + Margin, Bottom + Margin);
}

void TForm::CenterOn(TForm* Other) {
    TRect Area = Other ? Other->BoundsRect() : Bounds(0, 0, Screen->Width(), Screen->Height());
    int L = Area.Left + (Area.Width() - Width()) / 2;
    int T = Area.Top + (Area.Height() - Height()) / 2;
    SetBounds(L, T, Width(), Height());
}

void TForm::NativeActivated(bool IsActive) {
    // OnActivate and OnDeactivate come whether or not the form's WndProc passes WM_ACTIVATE on.
    // A class that handles WM_ACTIVATE may run handlers of its own, which may free the form.
    TComponentWatch Self(this);
    Perform(WM_ACTIVATE, IsActive ? WA_ACTIVE : WA_INACTIVE, 0);
    if (!Self.Alive()) return;
    if (const TNotifyEvent Handler = IsActive ? OnActivate : OnDeactivate) Handler(this);
}

void TForm::NativeClosed() { Close(); }

void TForm::NativeShown(bool Shown) {
    FVisible = Shown || FVisible;
    TComponentWatch Self(this);
    NativeGeometryChanged();
    if (!Self.Alive()) return;
    if (const TNotifyEvent Handler = Shown ? OnShow : OnHide) Handler(this);
}

void TForm::DoCreate() {
    if (const TNotifyEvent Handler = OnCreate) Handler(this);
}

void TForm::LoadLayoutText(std::string_view Text) {
    TReader::ReadLayout(this, Text);
    DoCreate();
}

void TForm::LoadLayout(const String& ResourceName) {
    auto Data = FindResource(ResourceName);
    LoadLayoutText(std::string_view(reinterpret_cast<const char*>(Data.data()), Data.size()));
}

bool TForm::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "ClientWidth") SetClientWidth(R.Integer(P));
    else if (N == "ClientHeight") SetClientHeight(R.Integer(P));
    else if (N == "Width") SetBounds(FLeft, FTop, R.Integer(P), FHeight);
    else if (N == "Height") SetBounds(FLeft, FTop, FWidth, R.Integer(P));
    else if (N == "WindowState") SetWindowState(TWindowState(R.Enum(P, {"wsNormal", "wsMinimized", "wsMaximized"})));
    else if (N == "BorderStyle")
        SetBorderStyle(TFormBorderStyle(
            R.Enum(P, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})));
    else if (N == "FormStyle") SetFormStyle(TFormStyle(R.Enum(P, {"fsNormal", "fsStayOnTop"})));
    else if (N == "Position")
        SetPosition(TPosition(
            R.Enum(P, {"poDesigned", "poDefault", "poDefaultPosOnly", "poScreenCenter", "poMainFormCenter"})));
    else if (N == "Menu") R.Reference<TMainMenu>(P, [this](TMainMenu* M) { SetMenu(M); });
    else if (N == "OnCreate") R.Method(P, [this](TNotifyEvent E) { OnCreate = std::move(E); });
    else if (N == "OnActivate") R.Method(P, [this](TNotifyEvent E) { OnActivate = std::move(E); });
    else if (N == "OnDeactivate") R.Method(P, [this](TNotifyEvent E) { OnDeactivate = std::move(E); });
    else if (N == "Visible") {
        // A stored form shows when the program shows it.
        FVisible = R.Boolean(P);
    } else if (N.starts_with("Constraints.") || N == "OnCanResize" || N == "OnConstrainedResize") {
        // A form's size is the window system's: its limit is the minimum size set in code.
        return false;
    } else return TWinControl::ReadProperty(R, P);
    return true;
}

TAccessibleInfo TForm::DescribeAccessible() {
    TAccessibleInfo Info = TWinControl::DescribeAccessible();
    // The program's main window, and dialogs beside it.
    Info.Role = Screen->MainForm() == this ? arWindow : arDialog;
    Info.Name = FCaption;
    return Info;
}
