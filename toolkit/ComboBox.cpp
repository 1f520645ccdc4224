#include <QComboBox>

#include "toolkit/StdCtrls.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/NativeWindow.h"

struct TComboBoxLink {
    static void Changed(TComboBox* Box) { Box->Changed(); }
};

namespace {

TNativeWindow* CreateComboBox(TControl* Control) {
    auto* Box = new QComboBox();
    TNativeWindow* Window = NativeControlWindow(Control, Box);
    // As with a button: the control is reached through the widget's event filter, which
    // forgets it when it goes, and the handler may free the box or its window.
    // A combo box has children of its own (its model, its view) beside the filter.
    TNativeEventFilter* Link = nullptr;
    for (QObject* Child : Box->children())
        if (auto* Filter = dynamic_cast<TNativeEventFilter*>(Child)) Link = Filter;
    QObject::connect(Box, QOverload<int>::of(&QComboBox::activated), Link, [Link](int) {
        TDispatchScope Scope;
        SafeCall([Link] {
            if (auto* Control = dynamic_cast<TComboBox*>(Link->Control())) TComboBoxLink::Changed(Control);
        });
    });
    return Window;
}

QComboBox* BoxOf(const TComboBox* Control) { return static_cast<QComboBox*>(NativeWidget(Control)); }

}  // namespace

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner, [this] { return CreateComboBox(this); }) {
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 145, 24);
}

TComboBox::~TComboBox() = default;

int TComboBox::Count() const { return BoxOf(this)->count(); }

String TComboBox::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return BoxOf(this)->itemText(Index).toStdString();
}

void TComboBox::Add(const String& Text) { BoxOf(this)->addItem(QString::fromStdString(Text)); }

void TComboBox::Clear() { BoxOf(this)->clear(); }

int TComboBox::ItemIndex() const { return BoxOf(this)->currentIndex(); }

void TComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= Count()) Value = -1;
    if (ItemIndex() == Value) return;
    BoxOf(this)->setCurrentIndex(Value);
}

void TComboBox::Changed() {
    const TNotifyEvent Handler = OnChange;
    if (Handler) Handler(this);
}
