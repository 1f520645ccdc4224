// The widgets of windowed controls and forms before assistive technology: Qt's own view of
// a widget, with the role, texts, states and actions that the control describes and with
// the windowless children in their place among the windowed ones.

#include "toolkit/private/AccessibleHooks.h"
#include "toolkit/private/AccessibleQt.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/FormWidget.h"
#include "toolkit/Forms.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/Dispatch.h"

namespace {

// Qt asks for every object it announces, at start-up too, whether or not anything
// listens: answer with a bare wrapper that works only when asked.
QAccessibleInterface* Factory(const QString&, QObject* Object) {
    if (auto* W = dynamic_cast<TControlWidget*>(Object)) {
        TWinControl* C = W->Control();
        const bool ClientArea = C && NativeWidget(C) != W;
        return new TWidgetAccessible(W, ClientArea ? TWidgetAccessible::wkClientArea : TWidgetAccessible::wkControl);
    }
    if (auto* F = dynamic_cast<TFormWidget*>(Object)) return new TWidgetAccessible(F, TWidgetAccessible::wkFrame);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static bool Installed = false;
    if (Installed) return;
    Installed = true;
    QAccessible::installFactory(Factory);
    SetAccessibleChildHooks({BridgeChildAdded, BridgeChildRemoved});
}

TWidgetAccessible::TWidgetAccessible(QWidget* Widget, TKind Kind) : QAccessibleWidget(Widget), FKind(Kind) {}

TWinControl* TWidgetAccessible::Control() const {
    QWidget* W = widget();
    if (!W) return nullptr;
    if (FKind != wkFrame) return static_cast<TControlWidget*>(W)->Control();
    // A frame knows its form only while the form lives, and a living form is on the screen's list.
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (NativeWidget(Screen->Forms(I)) == W) return Screen->Forms(I);
    return nullptr;
}

bool TWidgetAccessible::isValid() const { return QAccessibleWidget::isValid() && Control(); }

QAccessible::Role TWidgetAccessible::role() const {
    if (FKind == wkClientArea) return QAccessible::Client;
    return ToQRole(Describe(Control()).Role);
}

QString TWidgetAccessible::text(QAccessible::Text Which) const {
    if (FKind == wkClientArea) return QAccessibleWidget::text(Which);
    const TAccessibleInfo Info = Describe(Control());
    if (Which == QAccessible::Name) return QString::fromStdString(Info.Name);
    if (Which == QAccessible::Description) return QString::fromStdString(Info.Description);
    return QAccessibleWidget::text(Which);
}

QAccessible::State TWidgetAccessible::state() const {
    QAccessible::State S = QAccessibleWidget::state();
    if (FKind != wkClientArea) AddStates(S, Describe(Control()));
    return S;
}

int TWidgetAccessible::childCount() const {
    if (!ListsControls()) return QAccessibleWidget::childCount();
    TWinControl* C = Control();
    return C ? C->ControlCount() : 0;
}

QAccessibleInterface* TWidgetAccessible::child(int Index) const {
    if (!ListsControls()) return QAccessibleWidget::child(Index);
    TWinControl* C = Control();
    if (!C || Index < 0 || Index >= C->ControlCount()) return nullptr;
    return AccessibleOf(C->Controls(Index));
}

int TWidgetAccessible::indexOfChild(const QAccessibleInterface* Child) const {
    if (!ListsControls()) return QAccessibleWidget::indexOfChild(Child);
    TWinControl* C = Control();
    if (!C || !Child) return -1;
    if (auto* Windowless = dynamic_cast<const TControlAccessible*>(Child))
        return C->IndexOfControl(Windowless->Control());
    for (int I = 0; I < C->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(C->Controls(I)); W && NativeWidget(W) == Child->object()) return I;
    return -1;
}

QAccessibleInterface* TWidgetAccessible::childAt(int X, int Y) const {
    if (!ListsControls()) return QAccessibleWidget::childAt(X, Y);
    TWinControl* C = Control();
    if (!C) return nullptr;
    // Topmost first, as the pointer finds them.
    for (int I = C->ControlCount() - 1; I >= 0; --I) {
        QAccessibleInterface* Child = AccessibleOf(C->Controls(I));
        if (Child && !Child->state().invisible && Child->rect().contains(X, Y)) return Child;
    }
    return nullptr;
}

QStringList TWidgetAccessible::actionNames() const {
    QStringList Names = FKind == wkClientArea ? QStringList() : ActionNames(Describe(Control()));
    return Names + QAccessibleWidget::actionNames();
}

void TWidgetAccessible::doAction(const QString& Name) {
    if (FKind != wkClientArea && RunAction(Describe(Control()), Name)) return;
    QAccessibleWidget::doAction(Name);
}
