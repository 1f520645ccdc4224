/*
 * Opens a context menu whose entries hang under one root entry. The QMenu that appears is the
 * root's drop-down, which NativeContainer creates on first request, and ReadChild adds the entries
 * of a layout to that same root.
 */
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
    // The root was created without an owner, so this menu has to free it itself.
    delete FItems;
}

void TPopupMenu::SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

void TPopupMenu::Popup(int X, int Y) {
    if (const TNotifyEvent Handler = OnPopup) {
        // The handler may free the menu: then there is nothing to open.
        TComponentWatch Self(this);
        Handler(this);
        if (!Self.Alive()) return;
    }
    MenuOf(FItems)->popup(QPoint(X, Y));
}

// Asking creates the drop-down if there is none yet, since MenuOf goes through NativeContainer.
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
