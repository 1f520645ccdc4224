#pragma once
// How controls appear to Qt's accessibility bridge, for the toolkit's own sources only.
// A windowless control gets an interface of its own (TControlAccessible), made when a
// parent's interface first hands it out and dropped when the control leaves its parent;
// the widgets of windowed controls and forms get TWidgetAccessible from our factory.
// Both read the control's DescribeAccessible at every question, so nothing goes stale.

#include <QAccessible>
#include <QAccessibleWidget>

#include "toolkit/Accessible.h"

class TWinControl;

class TControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TControlAccessible(TControl* Control) : FControl(Control) {}
    TControl* Control() const { return FControl; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Which) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QStringList actionNames() const override;
    void doAction(const QString& Name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TControl* FControl;
};

class TWidgetAccessible : public QAccessibleWidget {
public:
    // The frame of a form, the widget of a windowed control, or the client area of a form
    // (which shares its control with the frame).
    enum TKind { wkFrame, wkControl, wkClientArea };
    TWidgetAccessible(QWidget* Widget, TKind Kind);

    bool isValid() const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text Which) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;

    QStringList actionNames() const override;
    void doAction(const QString& Name) override;

private:
    // Found again at every use: none once the control has gone.
    TWinControl* Control() const;
    bool ListsControls() const { return FKind != wkFrame; }
    TKind FKind;
};

// The interface of any control: its widget's for a windowed one, the windowless one's own
// (made now if need be) for one that has a parent, else none.
QAccessibleInterface* AccessibleOf(TControl* Control);

// What a control says of itself, or an empty description for none. A describing control
// must not throw into Qt; a failure shows as an empty description.
TAccessibleInfo Describe(TControl* Control);

// The toolkit's vocabulary in Qt's terms.
QAccessible::Role ToQRole(TAccessibleRole Role);
void AddStates(QAccessible::State& State, const TAccessibleInfo& Info);
QStringList ActionNames(const TAccessibleInfo& Info);
// What the bridge does as a control joins or leaves a parent; InstallAccessibility hooks
// them under the controls.
void BridgeChildAdded(TControl* Control);
void BridgeChildRemoved(TControl* Control);
// Runs the named action as a user's action would run: errors go to the error box, and
// windows it frees outlive the call. False when the control has no such action.
bool RunAction(const TAccessibleInfo& Info, const QString& Name);
