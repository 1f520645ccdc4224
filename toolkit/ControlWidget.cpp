#include "toolkit/private/ControlWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "toolkit/Controls.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/PointerPosition.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/QtSupport.h"

namespace {

TShiftState ShiftOf(const QMouseEvent* E) {
    TShiftState S = 0;
    if (E->modifiers() & Qt::ShiftModifier) S |= ssShift;
    if (E->modifiers() & Qt::AltModifier) S |= ssAlt;
    if (E->modifiers() & Qt::ControlModifier) S |= ssCtrl;
    if (E->buttons() & Qt::LeftButton) S |= ssLeft;
    if (E->buttons() & Qt::RightButton) S |= ssRight;
    if (E->buttons() & Qt::MiddleButton) S |= ssMiddle;
    return S;
}

// Shows the hint of the control under the pointer as a tooltip over Area of Widget, or
// hides any tooltip when it has none.
void ShowHintOf(const TControl* Control, const QHelpEvent* Event, QWidget* Widget, const QRect& Area) {
    const String Text = Control->HintToShow();
    if (Text.empty()) QToolTip::hideText();
    else QToolTip::showText(Event->globalPos(), QString::fromStdString(Text), Widget, Area);
}

void OpenContextMenu(TPopupMenu* Menu, TControl* Control, QPoint Global) {
    Menu->SetPopupComponent(Control);
    Menu->Popup(Global.x(), Global.y());
}

// The keyboard moved to a windowed control: its form tells whom it leaves and enters.
void NoteFocus(TControl* Control) {
    auto* W = dynamic_cast<TWinControl*>(Control);
    if (!W) return;
    if (TWinControl* Top = W->TopParent()) Top->ControlFocused(W);
}

uint32_t PressMessage(Qt::MouseButton Button) {
    return Button == Qt::LeftButton ? WM_LBUTTONDOWN : Button == Qt::RightButton ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

uint32_t ReleaseMessage(Qt::MouseButton Button) {
    return Button == Qt::LeftButton ? WM_LBUTTONUP : Button == Qt::RightButton ? WM_RBUTTONUP : WM_MBUTTONUP;
}

bool OurButton(Qt::MouseButton Button) {
    return Button == Qt::LeftButton || Button == Qt::RightButton || Button == Qt::MiddleButton;
}

}  // namespace

Qt::CursorShape ToQCursor(int Cursor) {
    switch (Cursor) {
        case crHandPoint: return Qt::PointingHandCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

TControlWidget::TControlWidget(TWinControl* Control, QWidget* Parent) : QWidget(Parent), FControl(Control) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

TControlWidget::~TControlWidget() = default;

void TControlWidget::ForgetControl(TControl* Control) {
    if (FMouseControl == Control) FMouseControl = nullptr;
    if (FCapture == Control) FCapture = nullptr;
}

bool TControlWidget::event(QEvent* Event) {
    TDispatchScope Scope;
    if (Event->type() == QEvent::Show && FControl) {
        // The handler may free the control, and this window with it.
        QPointer<TControlWidget> Self(this);
        SafeCall([&] { FControl->Perform(CM_SHOWINGCHANGED, 1, 0); });
        if (!Self) return true;
    }
    if (Event->type() == QEvent::ToolTip) {
        auto* Help = static_cast<QHelpEvent*>(Event);
        SafeCall([&] {
            TControl* Target = FControl ? TargetAt(PixelAt(QPointF(Help->pos()))) : nullptr;
            if (!Target) return QToolTip::hideText();
            ShowHintOf(Target, Help, this, Target == FControl ? rect() : ToQRect(Target->BoundsRect()));
        });
        return true;
    }
    return QWidget::event(Event);
}

void TControlWidget::paintEvent(QPaintEvent* Event) {
    if (!FControl) return;
    QPainter P(this);
    SafeCall([&] { PaintWindow(*FControl, P, FromQRect(Event->rect())); });
}

TPoint TControlWidget::PixelAt(QPointF Reported) const {
    const QPointF Position = ExactPointerPosition(this, Reported);
    // The pointer stands on one device pixel, whose centre lies half a device pixel further
    // on. A control covers the device pixels whose centres lie after its left edge and not
    // after its right one (PixelsCovered), so that centre belongs to the logical pixel
    // ending at or after it. The allowance keeps a centre that lies exactly on an edge on
    // the side where it is drawn, whatever the rounding of the division behind Position.
    const double Half = 0.5 / devicePixelRatioF() - 1e-7;
    return {int(std::ceil(Position.x() + Half)) - 1, int(std::ceil(Position.y() + Half)) - 1};
}

TControl* TControlWidget::TargetAt(TPoint P) const {
    if (!FControl) return nullptr;
    // Windowless children, topmost first; windowed children get their own events.
    for (int I = FControl->ControlCount() - 1; I >= 0; --I) {
        TControl* C = FControl->Controls(I);
        if (dynamic_cast<TWinControl*>(C)) continue;
        if (C->Visible() && C->BoundsRect().Contains(P)) return C;
    }
    return FControl;
}

void TControlWidget::TrackHover(TPoint P) {
    TControl* Now = TargetAt(P);
    if (Now == FControl) Now = nullptr;
    if (Now == FMouseControl) return;
    TControl* Old = FMouseControl;
    FMouseControl = Now;
    QPointer<TControlWidget> Self(this);
    if (Old) Old->Perform(CM_MOUSELEAVE, 0, 0);
    if (!Self || !FControl) return;
    if (Now && FMouseControl == Now) Now->Perform(CM_MOUSEENTER, 0, 0);
    if (!Self || !FControl) return;
    TControl* Shape = FMouseControl ? FMouseControl : FControl;
    setCursor(ToQCursor(Shape->Cursor() == crDefault ? FControl->Cursor() : Shape->Cursor()));
}

void TControlWidget::SendMouse(TControl* Target, uint32_t Msg, QMouseEvent* Event, TPoint P) {
    int X = P.X, Y = P.Y;
    if (Target != FControl) {
        X -= Target->Left();
        Y -= Target->Top();
    }
    TMessage M{Msg, intptr_t(ShiftOf(Event)), PointToLParam(X, Y), 0};
    Target->WndProc(M);
}

void TControlWidget::mousePressEvent(QMouseEvent* Event) {
    if (!OurButton(Event->button())) return QWidget::mousePressEvent(Event);
    SafeCall([&] {
        if (!FControl) return;
        const TPoint P = PixelAt(Event->position());
        TControl* Target = TargetAt(P);
        if (!Target || !Target->Enabled()) return;
        // The left button captures the pointer for the control it pressed, as clicks need.
        if (Event->button() == Qt::LeftButton) FCapture = Target;
        SendMouse(Target, PressMessage(Event->button()), Event, P);
    });
}

void TControlWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    // A quick second click is a press like the first one, then a double click of the
    // control it pressed, if that still lives (a dying control forgets the capture).
    mousePressEvent(Event);
    if (Event->button() != Qt::LeftButton) return;
    SafeCall([&] {
        if (FControl && FCapture) SendMouse(FCapture, WM_LBUTTONDBLCLK, Event, PixelAt(Event->position()));
    });
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* Event) {
    if (!OurButton(Event->button())) return QWidget::mouseReleaseEvent(Event);
    SafeCall([&] {
        if (!FControl) return;
        const bool Left = Event->button() == Qt::LeftButton;
        const TPoint P = PixelAt(Event->position());
        TControl* Target = Left && FCapture ? FCapture : TargetAt(P);
        if (Left) FCapture = nullptr;
        if (Target && (Left || Target->Enabled())) SendMouse(Target, ReleaseMessage(Event->button()), Event, P);
    });
}

void TControlWidget::contextMenuEvent(QContextMenuEvent* Event) {
    TPopupMenu* Menu = nullptr;
    SafeCall([&] {
        if (!FControl) return;
        TControl* Target = TargetAt(PixelAt(QPointF(Event->pos())));
        if (!Target || !Target->Enabled()) return;
        if ((Menu = Target->ContextMenu())) OpenContextMenu(Menu, Target, Event->globalPos());
    });
    // Without a menu here, Qt offers the event to the window around this one.
    if (!Menu) Event->ignore();
}

void TControlWidget::mouseMoveEvent(QMouseEvent* Event) {
    SafeCall([&] {
        if (!FControl) return;
        QPointer<TControlWidget> Self(this);
        const TPoint P = PixelAt(Event->position());
        if (!FCapture) TrackHover(P);
        if (!Self || !FControl) return;
        TControl* Target = FCapture ? FCapture : TargetAt(P);
        if (Target) SendMouse(Target, WM_MOUSEMOVE, Event, P);
    });
}

// Tells a widget when the popup that took the pointer from it closes.
class TPopupCloseWatch : public QObject {
public:
    TPopupCloseWatch(QWidget* Popup, TControlWidget* Target) : QObject(Popup), FTarget(Target) {
        Popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Hide) {
            // Decide once Qt has finished closing it: another menu of the bar may open at
            // once and take the pointer again.
            if (FTarget) QTimer::singleShot(0, FTarget.data(), [T = FTarget] { T->ResumeAfterPopup(); });
            Watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    QPointer<TControlWidget> FTarget;
};

void TControlWidget::ResumeAfterPopup() {
    if (!FPopupGrab) return;
    if (QWidget* Popup = QApplication::activePopupWidget()) {
        // Still taken: ask again when this popup closes.
        new TPopupCloseWatch(Popup, this);
        return;
    }
    FPopupGrab = false;
    SafeCall([&] {
        if (!FControl) return;
        const QPoint Global = QCursor::pos();
        QWidget* At = QApplication::widgetAt(Global);
        if (At == this) return TrackHover(PixelAt(mapFromGlobal(QPointF(Global))));
        QPointer<TControlWidget> Self(this);
        LeaveWindowlessChild();
        if (Self && FControl && !FIsClient && !isAncestorOf(At)) FControl->Perform(CM_MOUSELEAVE, 0, 0);
    });
}

// Qt tells a parent nothing when the pointer moves from it into a child widget.
static void LeaveParentsWindowlessChild(QWidget* Entered) {
    if (auto* Parent = dynamic_cast<TControlWidget*>(Entered->parentWidget())) Parent->LeaveWindowlessChild();
}

void TControlWidget::LeaveWindowlessChild() {
    if (TControl* Old = FMouseControl) {
        FMouseControl = nullptr;
        Old->Perform(CM_MOUSELEAVE, 0, 0);
    }
}

void TControlWidget::enterEvent(QEnterEvent* Event) {
    SafeCall([&] {
        if (!FControl) return;
        if (FPopupGrab) {
            // Back from a menu: this control was never told that the pointer left.
            FPopupGrab = false;
            return TrackHover(PixelAt(Event->position()));
        }
        QPointer<TControlWidget> Self(this);
        LeaveParentsWindowlessChild(this);
        if (!Self || !FControl) return;
        // A form hears of the pointer from its frame window; its client area only tracks
        // the windowless children.
        if (!FIsClient) FControl->Perform(CM_MOUSEENTER, 0, 0);
        if (Self && FControl) TrackHover(PixelAt(Event->position()));
    });
}

void TControlWidget::leaveEvent(QEvent*) {
    if (FPopupGrab) return;
    if (QApplication::activePopupWidget() || QApplication::widgetAt(QCursor::pos()) == this) {
        // A menu took the pointer, or the pointer is still right here, taken by a popup
        // that is only now being shown (some platforms report that before the popup counts
        // as open). Look again once the showing is done.
        FPopupGrab = true;
        QTimer::singleShot(0, this, [this] { ResumeAfterPopup(); });
        return;
    }
    SafeCall([&] {
        if (!FControl) return;
        QPointer<TControlWidget> Self(this);
        LeaveWindowlessChild();
        if (Self && FControl && !FIsClient) FControl->Perform(CM_MOUSELEAVE, 0, 0);
    });
}

namespace {

// The virtual-key code of a Qt key, or 0 for a key no control of ours asks about.
int VirtualKey(int Key) {
    switch (Key) {
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_F10: return VK_F10;
        default: break;
    }
    if ((Key >= Qt::Key_A && Key <= Qt::Key_Z) || (Key >= Qt::Key_0 && Key <= Qt::Key_9)) return Key;
    return 0;
}

TShiftState KeyShift(Qt::KeyboardModifiers M) {
    TShiftState S = 0;
    if (M & Qt::ShiftModifier) S |= ssShift;
    if (M & Qt::AltModifier) S |= ssAlt;
    if (M & Qt::ControlModifier) S |= ssCtrl;
    return S;
}

}  // namespace

void TControlWidget::keyPressEvent(QKeyEvent* Event) {
    const int Key = VirtualKey(Event->key());
    bool Used = false;
    if (FControl && Key)
        SafeCall([&] { Used = FControl->Perform(WM_KEYDOWN, Key, KeyShift(Event->modifiers())) != 0; });
    // What the control did not use goes on to the window (Enter and Esc to its buttons).
    if (!Used) QWidget::keyPressEvent(Event);
}

void TControlWidget::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    QPointer<TControlWidget> Self(this);
    SafeCall([&] {
        if (FControl && !FIsClient) NoteFocus(FControl);
    });
    if (Self && FControl) SafeCall([&] { FControl->Perform(WM_SETFOCUS, 0, 0); });
}

void TControlWidget::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    if (FControl) SafeCall([&] { FControl->Perform(WM_KILLFOCUS, 0, 0); });
}

bool TNativeEventFilter::eventFilter(QObject* Watched, QEvent* Event) {
    // A handler reached from here may free the control whose widget is in this event.
    TDispatchScope Scope;
    if (FControl) {
        auto* Widget = qobject_cast<QWidget*>(Watched);
        switch (Event->type()) {
            case QEvent::ToolTip:
                if (Widget) {
                    SafeCall([&] { ShowHintOf(FControl, static_cast<QHelpEvent*>(Event), Widget, Widget->rect()); });
                    return true;
                }
                break;
            case QEvent::ContextMenu:
                // Only the control's own menu: a text box keeps its editing menu otherwise.
                if (TPopupMenu* Menu = FControl->PopupMenu()) {
                    SafeCall(
                        [&] { OpenContextMenu(Menu, FControl, static_cast<QContextMenuEvent*>(Event)->globalPos()); });
                    return true;
                }
                break;
            case QEvent::FocusIn: SafeCall([&] { NoteFocus(FControl); }); break;
            default: break;
        }
    }
    if (FControl) {
        if (Event->type() == QEvent::Enter)
            SafeCall([&] {
                QPointer<QObject> Self(this);
                if (auto* W = qobject_cast<QWidget*>(Watched)) LeaveParentsWindowlessChild(W);
                if (Self && FControl) FControl->Perform(CM_MOUSEENTER, 0, 0);
            });
        else if (Event->type() == QEvent::Leave) SafeCall([&] { FControl->Perform(CM_MOUSELEAVE, 0, 0); });
    }
    return QObject::eventFilter(Watched, Event);
}
