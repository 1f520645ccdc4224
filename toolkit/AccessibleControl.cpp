// Windowless controls before assistive technology, and the announcements of changes.

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <unordered_map>

#include "toolkit/private/AccessibleQt.h"
#include "toolkit/Controls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/Dispatch.h"

namespace {

// The interfaces handed out so far, one per windowless control that has a parent. Empty
// unless assistive technology (or a test) has asked.
std::unordered_map<const TControl*, TControlAccessible*>& Windowless() {
    static std::unordered_map<const TControl*, TControlAccessible*> Map;
    return Map;
}

TControl* PendingFocus = nullptr;

}  // namespace

TAccessibleInfo Describe(TControl* Control) {
    TAccessibleInfo Info;
    if (Control) SafeCall([&] { Info = Control->DescribeAccessible(); });
    return Info;
}

QAccessibleInterface* AccessibleOf(TControl* Control) {
    if (!Control) return nullptr;
    if (auto* W = dynamic_cast<TWinControl*>(Control)) return QAccessible::queryAccessibleInterface(NativeWidget(W));
    if (!Control->Parent()) return nullptr;
    auto& Map = Windowless();
    if (auto It = Map.find(Control); It != Map.end()) return It->second;
    auto* I = new TControlAccessible(Control);
    QAccessible::registerAccessibleInterface(I);
    Map.emplace(Control, I);
    return I;
}

QAccessible::Role ToQRole(TAccessibleRole Role) {
    switch (Role) {
        case arWindow: return QAccessible::Window;
        case arDialog: return QAccessible::Dialog;
        case arPanel: return QAccessible::Pane;
        case arLabel: return QAccessible::StaticText;
        case arImage: return QAccessible::Graphic;
        case arButton: return QAccessible::Button;
        // Qt's bridge has no toggle-button role: Qt shows its own checkable push buttons as
        // check boxes, and so do we.
        case arToggleButton: return QAccessible::CheckBox;
        case arStatusBar: return QAccessible::StatusBar;
        case arChart: return QAccessible::Chart;
        default: return QAccessible::Client;
    }
}

void AddStates(QAccessible::State& State, const TAccessibleInfo& Info) {
    if (Info.Role == arToggleButton) State.checkable = true;
    if (Info.States & asChecked) State.checked = true;
    if (Info.States & asFocusable) State.focusable = true;
    if (Info.States & asFocused) State.focused = true;
}

namespace {
QString ActionName(const TAccessibleAction& A) {
    if (A.Kind == aaNamed) return QString::fromStdString(A.Name);
    return A.Kind == aaToggle ? QAccessibleActionInterface::toggleAction() : QAccessibleActionInterface::pressAction();
}
}  // namespace

QStringList ActionNames(const TAccessibleInfo& Info) {
    QStringList Names;
    for (const TAccessibleAction& A : Info.Actions) Names << ActionName(A);
    return Names;
}

bool RunAction(const TAccessibleInfo& Info, const QString& Name) {
    for (const TAccessibleAction& A : Info.Actions) {
        if (ActionName(A) != Name || !A.Run) continue;
        // The action may free the control, its window and the interface that asked: run a
        // copy, and let windows freed meanwhile outlive the call as in any event.
        const std::function<void()> Run = A.Run;
        TDispatchScope Scope;
        SafeCall(Run);
        return true;
    }
    return false;
}

// ---- TControlAccessible ----

bool TControlAccessible::isValid() const { return FControl && !FControl->IsDestroying() && FControl->Parent(); }

QWindow* TControlAccessible::window() const {
    if (!isValid()) return nullptr;
    QWidget* W = NativeClient(FControl->Parent());
    return W ? W->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TControlAccessible::parent() const {
    if (!isValid()) return nullptr;
    return QAccessible::queryAccessibleInterface(NativeClient(FControl->Parent()));
}

QString TControlAccessible::text(QAccessible::Text Which) const {
    if (!isValid()) return {};
    const TAccessibleInfo Info = Describe(FControl);
    if (Which == QAccessible::Name) return QString::fromStdString(Info.Name);
    if (Which == QAccessible::Description) return QString::fromStdString(Info.Description);
    return {};
}

QRect TControlAccessible::rect() const {
    if (!isValid()) return {};
    QWidget* W = NativeClient(FControl->Parent());
    if (!W) return {};
    return QRect(W->mapToGlobal(QPoint(FControl->Left(), FControl->Top())),
                 QSize(FControl->Width(), FControl->Height()));
}

QAccessible::Role TControlAccessible::role() const {
    return isValid() ? ToQRole(Describe(FControl).Role) : QAccessible::NoRole;
}

QAccessible::State TControlAccessible::state() const {
    QAccessible::State S;
    if (!isValid()) {
        S.invalid = true;
        return S;
    }
    QWidget* W = NativeClient(FControl->Parent());
    if (!FControl->Visible() || !W || !W->isVisible()) S.invisible = true;
    if (!FControl->Enabled()) S.disabled = true;
    AddStates(S, Describe(FControl));
    return S;
}

void* TControlAccessible::interface_cast(QAccessible::InterfaceType Type) {
    if (Type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TControlAccessible::actionNames() const {
    return isValid() ? ActionNames(Describe(FControl)) : QStringList();
}

void TControlAccessible::doAction(const QString& Name) {
    if (!isValid()) return;
    // Nothing of this object is touched after the action: it may have gone with its control.
    RunAction(Describe(FControl), Name);
}

// ---- The toolkit's side ----

void BridgeChildAdded(TControl* Control) {
    if (!QAccessible::isActive() || dynamic_cast<TWinControl*>(Control)) return;
    // Qt tells of new widgets itself; a windowless control is news only we have.
    if (QAccessibleInterface* I = AccessibleOf(Control)) {
        QAccessibleEvent E(I, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&E);
    }
}

namespace {

// Announcements wait for the event at hand to finish, so that they tell of the state it
// leaves (a popup that closes is hidden only after its close handler has run) and so that
// a mark inside a container is told after Qt's own word about the container's focus.
struct TPendingState {
    TControl* Control;
    TAccessibleStates Changed;
};
std::vector<TPendingState> PendingStates;
bool FlushQueued = false;

void Announce(QAccessibleEvent& Event) {
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&Event);
}

void Flush() {
    FlushQueued = false;
    const std::vector<TPendingState> States = std::exchange(PendingStates, {});
    for (const TPendingState& P : States) {
        QAccessibleInterface* I = AccessibleOf(P.Control);
        if (!I || !I->isValid()) continue;
        QAccessible::State S;
        S.checked = (P.Changed & asChecked) != 0;
        S.focused = (P.Changed & asFocused) != 0;
        QAccessibleStateChangeEvent E(I, S);
        Announce(E);
    }
    if (TControl* C = std::exchange(PendingFocus, nullptr))
        if (QAccessibleInterface* I = AccessibleOf(C); I && I->isValid()) {
            QAccessibleEvent E(I, QAccessible::Focus);
            Announce(E);
        }
}

void QueueFlush() {
    if (FlushQueued) return;
    FlushQueued = true;
    QTimer::singleShot(0, [] { Flush(); });
}

}  // namespace

void BridgeChildRemoved(TControl* Control) {
    if (PendingFocus == Control) PendingFocus = nullptr;
    std::erase_if(PendingStates, [Control](const TPendingState& P) { return P.Control == Control; });
    auto& Map = Windowless();
    auto It = Map.find(Control);
    if (It == Map.end()) return;
    TControlAccessible* I = It->second;
    Map.erase(It);
    if (QAccessible::isActive() && I->isValid()) {
        QAccessibleEvent E(I, QAccessible::ObjectDestroyed);
        Announce(E);
    }
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(I));
}

void AccessibleStateChanged(TControl* Control, TAccessibleStates Changed) {
    // Only controls in a window are announced; a window's own states are Qt's to tell.
    if (!QAccessible::isActive() || !Control || !Control->Parent()) return;
    for (TPendingState& P : PendingStates)
        if (P.Control == Control) {
            P.Changed |= Changed;
            return;
        }
    PendingStates.push_back({Control, Changed});
    QueueFlush();
}

void AccessibleFocusMoved(TControl* Control) {
    if (!QAccessible::isActive() || !Control || !Control->Parent()) return;
    PendingFocus = Control;
    QueueFlush();
}
