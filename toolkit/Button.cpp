#include <QPushButton>

#include "toolkit/LayoutReader.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

TNativeWindow* CreateButton(TControl* Control) {
    auto* Button = new QPushButton();
    Button->setAutoDefault(false);
    TNativeWindow* Window = NativeControlWindow(Control, Button);
    // The control is reached through the widget's event filter, which forgets it when the
    // control goes, and the connection ends with the filter: a widget that outlives its
    // control for a while (its deletion deferred) calls no one. The click handler may free
    // the button, or its whole window, while the button is still in its own event: the
    // dispatch scope defers the deletion of its widget.
    auto* Link = Button->findChild<TNativeEventFilter*>(QString(), Qt::FindDirectChildrenOnly);
    QObject::connect(Button, &QPushButton::clicked, Link, [Link] {
        TDispatchScope Scope;
        SafeCall([Link] {
            if (TControl* Control = Link->Control()) Control->Click();
        });
    });
    return Window;
}

QPushButton* ButtonOf(const TButton* Control) { return static_cast<QPushButton*>(NativeWidget(Control)); }

}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, [this] { return CreateButton(this); }) {
    FTabStop = true;
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    ButtonOf(this)->setText(QString::fromStdString(Value));
}

void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    // Drawn as the default button; Enter itself is handled by the form.
    ButtonOf(this)->setDefault(Value);
}

bool TButton::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Default") SetDefault(R.Boolean(P));
    else if (P.Name == "Cancel") SetCancel(R.Boolean(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
