#include <QPushButton>

#include "toolkit/ControlWidget.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/QtSupport.h"
#include "toolkit/StdCtrls.h"

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    ReleaseWidget();
    FButton = new QPushButton();
    FButton->setAutoDefault(false);
    FButton->installEventFilter(new TNativeEventFilter(this, FButton));
    // The click handler may free the button, or its whole window, while the button is still
    // in its own event: the dispatch scope defers the deletion of its widget.
    QObject::connect(FButton, &QPushButton::clicked, [this] {
        TDispatchScope Scope;
        SafeCall([this] { Click(); });
    });
    AttachWidget(FButton);
    FTabStop = true;
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() = default;

void TButton::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    FButton->setText(QString::fromStdString(Value));
}

void TButton::SetDefault(bool Value) {
    if (FDefault == Value) return;
    FDefault = Value;
    // Drawn as the default button; Enter itself is handled by the form.
    FButton->setDefault(Value);
}

bool TButton::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Default") SetDefault(R.Boolean(P));
    else if (P.Name == "Cancel") SetCancel(R.Boolean(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
