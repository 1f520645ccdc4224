#include "toolkit/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "toolkit/ControlWidget.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/QtSupport.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FAction(new QAction()) {
    // The entry's click event may free the entry, its menu or the window, while Qt is still
    // in the action's signal: the dispatch scope defers the deletion of their Qt objects.
    QObject::connect(FAction, &QAction::triggered, [this] {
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
    DeleteQtObject(FAction);
    DeleteQtObject(FMenu);
}

void TMenuItem::Triggered() {
    // Qt ticks a checkable action by itself; our entries tick only when told.
    FAction->setChecked(FChecked);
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
    FAction->setText(QString::fromStdString(Value));
    if (FMenu) FMenu->setTitle(QString::fromStdString(Value));
}

void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    // Only a ticked entry is checkable: an unticked one looks like every entry never ticked,
    // without an empty box.
    FAction->setCheckable(Value);
    FAction->setChecked(Value);
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    FAction->setEnabled(Value);
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    FAction->setVisible(Value);
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

QWidget* TMenuItem::Container() {
    if (FBar) return FBar;
    if (!FMenu) {
        FMenu = new QMenu();
        FMenu->setTitle(QString::fromStdString(FCaption));
        FAction->setMenu(FMenu);
    }
    return FMenu;
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item || Item == this) throw EInvalidOperation("A menu entry cannot be inserted into itself");
    if (Index < 0 || Index > Count()) throw EInvalidOperation("Menu index out of range");
    if (Item->FParent) Item->FParent->Remove(Item);
    QWidget* Box = Container();
    QAction* Before = Index < Count() ? FItems[Index]->FAction : nullptr;
    Box->insertAction(Before, Item->FAction);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
    int I = IndexOf(Item);
    if (I < 0) return;
    FItems.erase(FItems.begin() + I);
    Item->FParent = nullptr;
    if (QWidget* Box = FBar ? static_cast<QWidget*>(FBar) : static_cast<QWidget*>(FMenu)) Box->removeAction(Item->FAction);
}

bool TMenuItem::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Caption") SetCaption(R.Text(P));
    else if (P.Name == "Checked") SetChecked(R.Boolean(P));
    else if (P.Name == "Enabled") SetEnabled(R.Boolean(P));
    else if (P.Name == "Visible") SetVisible(R.Boolean(P));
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
// A menu bar made inside the window that will show it is spared moving there later, which
// costs Qt a pass over fonts and palettes.
QWidget* WindowOf(TComponent* Owner) {
    auto* Form = dynamic_cast<TForm*>(Owner);
    return Form ? Form->Widget() : nullptr;
}
}  // namespace

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), FBar(new QMenuBar(WindowOf(AOwner))), FItems(new TMenuItem(nullptr)) {
    FBar->hide();
    FItems->SetBar(FBar);
}

TMainMenu::~TMainMenu() {
    SetDestroying();
    delete FItems;
    FBar->hide();
    FBar->setParent(nullptr);
    DeleteQtObject(FBar);
}

void TMainMenu::ReadChild(TReader& R, TComponent* Child) {
    auto* Item = dynamic_cast<TMenuItem*>(Child);
    if (!Item) R.Fail("a main menu holds only menu entries");
    FItems->Add(Item);
}
