#include <QMenu>

#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeMenu.h"

namespace {
// The root entry's drop-down is the menu that opens.
QMenu* MenuOf(TMenuItem* Root) { return static_cast<QMenu*>(NativeContainer(Root)); }
}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu() {
    SetDestroying();
    delete FItems;
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent == Value) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup) {
        const TNotifyEvent Handler = OnPopup;
        Handler(this);
    }
    MenuOf(FItems)->popup(QPoint(X, Y));
}

bool TPopupMenu::IsOpen() const { return MenuOf(FItems)->isVisible(); }

void TPopupMenu::ReadChild(TReader& R, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (!Item) R.Fail("a popup menu holds only menu entries");
    FItems->Add(Item);
}

bool TPopupMenu::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "OnPopup") R.Method(P, [this](TNotifyEvent E) { OnPopup = std::move(E); });
    else return TComponent::ReadProperty(R, P);
    return true;
}
