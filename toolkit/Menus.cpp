#include "toolkit/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "toolkit/private/NativeMenu.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/private/Dispatch.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeMenu{new QAction()}) {
    // The entry's click event may free the entry, its menu or the window, while Qt is still
    // in the action's signal: the dispatch scope defers the deletion of their Qt objects.
    QObject::connect(FNative->Action, &QAction::triggered, FNative->Action, [this] {
        TDispatchScope Scope;
        SafeCall([this] { Triggered(); });
    });
}

namespace {
// Deletes a Qt object now, or once the event being handled is over when that event may
// belong to it (an action freed by its own click).
void DeleteQtObject(QObject* Object) {
    if (!Object) return;
    QObject::disconnect(Object, nullptr, nullptr, nullptr);
    if (TDispatchScope::Active()) Object->deleteLater();
    else delete Object;
}
}  // namespace

TMenuItem::~TMenuItem() {
    SetDestroying();
    while (!FItems.empty()) {
        TMenuItem* Child = FItems.back();
        Remove(Child);
        // Entries are owned by the menu's owner, not by their parent entry; a parent entry
        // only lets them go.
        if (!Child->Owner()) delete Child;
    }
    if (FParent) FParent->Remove(this);
    DeleteQtObject(FNative->Action);
    DeleteQtObject(FNative->Menu);
}

void TMenuItem::Triggered() {
    // Qt ticks a checkable action by itself; our entries tick only when told. Set before
    // the click, which may free the entry.
    FNative->Action->setChecked(FChecked);
    Click();
}

void TMenuItem::Click() {
    // Run a copy: the handler may replace the entry's handler while it runs.
    const TNotifyEvent Handler = OnClick;
    if (Handler) Handler(this);
}

void TMenuItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    FNative->Action->setText(QString::fromStdString(Value));
    if (FNative->Menu) FNative->Menu->setTitle(QString::fromStdString(Value));
}

void TMenuItem::SetShortCut(const String& Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    // The window's key, whichever of its controls has the focus.
    FNative->Action->setShortcutContext(Qt::WindowShortcut);
    FNative->Action->setShortcut(QKeySequence(QString::fromStdString(Value), QKeySequence::PortableText));
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    // Only a ticked entry is checkable: an unticked one looks like every entry never ticked,
    // without an empty box.
    FNative->Action->setCheckable(Value);
    FNative->Action->setChecked(Value);
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    FNative->Action->setEnabled(Value);
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    FNative->Action->setVisible(Value);
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

QWidget* NativeContainer(TMenuItem* Item) {
    TNativeMenu& N = *Item->Native();
    if (N.Bar) return N.Bar;
    if (!N.Menu) {
        N.Menu = new QMenu();
        N.Menu->setTitle(QString::fromStdString(Item->Caption()));
        N.Action->setMenu(N.Menu);
    }
    return N.Menu;
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item || Item == this) throw EInvalidOperation("A menu entry cannot be inserted into itself");
    if (Index < 0 || Index > Count()) throw EInvalidOperation("Menu index out of range");
    if (Item->FParent) Item->FParent->Remove(Item);
    QWidget* Box = NativeContainer(this);
    QAction* Before = Index < Count() ? FItems[Index]->FNative->Action : nullptr;
    Box->insertAction(Before, Item->FNative->Action);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    int I = IndexOf(Item);
    if (I < 0) return;
    FItems.erase(FItems.begin() + I);
    Item->FParent = nullptr;
    if (QWidget* Box = FNative->Bar ? static_cast<QWidget*>(FNative->Bar) : static_cast<QWidget*>(FNative->Menu))
        Box->removeAction(Item->FNative->Action);
}

bool TMenuItem::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Caption") SetCaption(R.Text(P));
    else if (P.Name == "Checked") SetChecked(R.Boolean(P));
    else if (P.Name == "Enabled") SetEnabled(R.Boolean(P));
    else if (P.Name == "Visible") SetVisible(R.Boolean(P));
    else if (P.Name == "ShortCut") SetShortCut(R.Text(P));
    else if (P.Name == "OnClick") R.Method(P, [this](TNotifyEvent E) { OnClick = std::move(E); });
    else return TComponent::ReadProperty(R, P);
    return true;
}

void TMenuItem::ReadChild(TReader& R, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (!Item) R.Fail("a menu entry holds only menu entries");
    Add(Item);
}

namespace {
TMenuBarHome MenuBarHome;
QWidget* WindowOf(TComponent* Owner) { return MenuBarHome ? MenuBarHome(Owner) : nullptr; }
}  // namespace

void SetMenuBarHome(TMenuBarHome Home) { MenuBarHome = std::move(Home); }

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    auto* Bar = new QMenuBar(WindowOf(AOwner));
    Bar->hide();
    FItems->Native()->Bar = Bar;
}

TMainMenu::~TMainMenu() {
    SetDestroying();
    QMenuBar* Bar = NativeBar(this);
    delete FItems;
    Bar->hide();
    Bar->setParent(nullptr);
    DeleteQtObject(Bar);
}

void TMainMenu::ReadChild(TReader& R, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (!Item) R.Fail("a main menu holds only menu entries");
    FItems->Add(Item);
}
