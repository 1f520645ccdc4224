// The top-level frame of a form: the menu bar above the client area, and the window
// system's events of a whole window turned into the form's calls.
#include "toolkit/private/FormWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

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
int TFormWidget::BarWidth() const { return FBar ? FBar->sizeHint().width() : 0; }

void TFormWidget::LayoutChildren() {
    int H = BarHeight();
    if (FBar) FBar->setGeometry(0, 0, width(), H);
    const QSize Room(width(), std::max(0, height() - H));
    // At a fractional scale a window's logical size is its device size rounded, and may come
    // out a pixel short of the size it was given: that is no reason to scroll.
    const qreal Ratio = devicePixelRatioF();
    const int Slack = Ratio != std::floor(Ratio) ? 1 : 0;
    bool Across = FClientMinimum.width() > Room.width() + Slack, Down = FClientMinimum.height() > Room.height() + Slack;
    // A bar takes room from the other direction, which may then need its own.
    const int Extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (Across && !Down) Down = FClientMinimum.height() > Room.height() + Slack - Extent;
    if (Down && !Across) Across = FClientMinimum.width() > Room.width() + Slack - Extent;
    if (!Across && !Down) {
        for (QScrollBar* Bar : FScroll)
            if (Bar) Bar->hide();
        FClient->setGeometry(0, H, Room.width(), Room.height());
        return;
    }
    const QSize View(std::max(0, Room.width() - (Down ? Extent : 0)),
                     std::max(0, Room.height() - (Across ? Extent : 0)));
    const QSize Size(std::max(View.width(), FClientMinimum.width()), std::max(View.height(), FClientMinimum.height()));
    struct TPlace {
        Qt::Orientation Direction;
        bool Shown;
        int Range, Page;
        QRect Where;
    };
    const TPlace Places[] = {
        {Qt::Horizontal, Across, Size.width() - View.width(), View.width(),
         QRect(0, H + View.height(), View.width(), Extent)},
        {Qt::Vertical, Down, Size.height() - View.height(), View.height(),
         QRect(View.width(), H, Extent, View.height())},
    };
    for (const TPlace& P : Places) {
        QScrollBar* Bar = P.Shown ? ScrollBar(P.Direction) : FScroll[P.Direction == Qt::Vertical];
        if (!Bar) continue;
        Bar->setVisible(P.Shown);
        if (!P.Shown) Bar->setValue(0);
        Bar->setRange(0, P.Shown ? P.Range : 0);
        Bar->setPageStep(std::max(1, P.Page));
        Bar->setGeometry(P.Where);
        Bar->raise();
    }
    FClient->resize(Size);
    ScrollClient();
}

QScrollBar* TFormWidget::ScrollBar(Qt::Orientation Direction) {
    QScrollBar*& Bar = FScroll[Direction == Qt::Vertical];
    if (!Bar) {
        Bar = new QScrollBar(Direction, this);
        Bar->setSingleStep(20);
        connect(Bar, &QScrollBar::valueChanged, this, [this] { ScrollClient(); });
    }
    return Bar;
}

void TFormWidget::ScrollClient() {
    const int X = FScroll[0] && !FScroll[0]->isHidden() ? FScroll[0]->value() : 0;
    const int Y = FScroll[1] && !FScroll[1]->isHidden() ? FScroll[1]->value() : 0;
    FClient->move(-X, BarHeight() - Y);
}

void TFormWidget::SetClientMinimum(QSize Size) {
    if (FClientMinimum == Size) return;
    FClientMinimum = Size;
    LayoutChildren();
}

void TFormWidget::wheelEvent(QWheelEvent* Event) {
    // Wheel turns that no control used scroll a client area larger than its window.
    QScrollBar* Bar = FScroll[1] && FScroll[1]->isVisible() ? FScroll[1] : FScroll[0];
    if (Bar && Bar->isVisible()) QCoreApplication::sendEvent(Bar, Event);
    else QWidget::wheelEvent(Event);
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
            if (!Target) Target = Enter ? FForm->EnterButton() : FForm->FindButton(TForm::btCancel);
            if (Target) {
                Used = true;
                Target->Click();
            }
        });
        if (Used) return;
    }
    QWidget::keyPressEvent(Event);
}
