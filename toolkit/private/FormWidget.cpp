// The top-level frame of a form: the menu bar above the client area, and the window
// system's events of a whole window turned into the form's calls.
#include "toolkit/private/FormWidget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>

#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/QtSupport.h"

TFormWidget::TFormWidget(TForm* Form) : FForm(Form) {
    // Hints show over any window of the program, not only the active one: a popup is often
    // active while the pointer rests on the main window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    auto* Client = new TControlWidget(Form, this);
    Client->SetIsClient(true);
    FClient = Client;
    FClient->show();
}

void TFormWidget::SetBar(QWidget* Bar) {
    if (FBar == Bar) return;
    if (FBar) {
        FBar->hide();
        FBar->setParent(nullptr);
    }
    FBar = Bar;
    if (FBar) {
        if (FBar->parentWidget() != this) FBar->setParent(this);
        FBar->show();
    }
    LayoutChildren();
}

int TFormWidget::BarHeight() const { return FBar ? FBar->sizeHint().height() : 0; }

void TFormWidget::LayoutChildren() {
    int H = BarHeight();
    if (FBar) FBar->setGeometry(0, 0, width(), H);
    FClient->setGeometry(0, H, width(), std::max(0, height() - H));
}

bool TFormWidget::event(QEvent* Event) {
    TDispatchScope Scope;
    if (FForm) {
        switch (Event->type()) {
            case QEvent::WindowActivate: SafeCall([&] { FForm->NativeActivated(true); }); break;
            case QEvent::WindowDeactivate: SafeCall([&] { FForm->NativeActivated(false); }); break;
            case QEvent::Show: SafeCall([&] { FForm->NativeShown(true); }); break;
            case QEvent::Hide:
                FFrameWatch.stop();
                SafeCall([&] { FForm->NativeShown(false); });
                break;
            case QEvent::Enter:
                FFrameWatch.stop();
                SafeCall([&] { FForm->Perform(CM_MOUSEENTER, 0, 0); });
                break;
            case QEvent::Leave: SafeCall([&] { FForm->Perform(CM_MOUSELEAVE, 0, 0); }); break;
            default: break;
        }
    }
    return QWidget::event(Event);
}

void TFormWidget::closeEvent(QCloseEvent* Event) {
    // Our close sequence decides: hide, free, or end the program.
    Event->ignore();
    if (FForm) SafeCall([&] { FForm->NativeClosed(); });
}

void TFormWidget::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    LayoutChildren();
    if (FForm) SafeCall([&] { FForm->NativeGeometryChanged(); });
}

void TFormWidget::moveEvent(QMoveEvent* Event) {
    QWidget::moveEvent(Event);
    if (FForm) SafeCall([&] { FForm->NativeGeometryChanged(); });
}

void TFormWidget::WatchFrameLeave() {
    // The frame tells us nothing, so look where the pointer is; only while it is over the
    // frame of a window that asked, which is a short while.
    if (!FFrameWatch.isActive()) FFrameWatch.start(25, this);
}

void TFormWidget::timerEvent(QTimerEvent* Event) {
    if (Event->timerId() != FFrameWatch.timerId()) return QWidget::timerEvent(Event);
    TDispatchScope Scope;
    if (!FForm || !isVisible()) return FFrameWatch.stop();
    if (frameGeometry().contains(QCursor::pos())) return;
    FFrameWatch.stop();
    SafeCall([&] { FForm->Perform(CM_MOUSELEAVE, 0, 0); });
}

void TFormWidget::keyPressEvent(QKeyEvent* Event) {
    // Keys no control used: Enter presses the focused or the default button, Esc the
    // cancel button.
    bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    bool Escape = Event->key() == Qt::Key_Escape;
    if (FForm && (Enter || Escape) && Event->modifiers() == Qt::NoModifier) {
        bool Used = false;
        SafeCall([&] {
            TButton* Target = Enter ? dynamic_cast<TButton*>(FForm->ActiveControl()) : nullptr;
            if (!Target) Target = FForm->FindButton(Enter ? TForm::btDefault : TForm::btCancel);
            if (Target) {
                Used = true;
                Target->Click();
            }
        });
        if (Used) return;
    }
    QWidget::keyPressEvent(Event);
}
