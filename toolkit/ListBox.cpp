#include "toolkit/StdCtrls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <cmath>

#include "toolkit/LayoutReader.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/QtSupport.h"

struct TListBoxLink {
    static void RowChanged(TListBox* List) { List->RowChanged(); }
    static void Chosen(TListBox* List) { List->Click(); }
};

namespace {

// Draws each line with the list's tab stops, which Qt's own item drawing ignores.
class TTabbedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    qreal TabDistance = 0;

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        QStyleOptionViewItem O = Option;
        initStyleOption(&O, Index);
        const QString Text = O.text;
        O.text.clear();
        O.widget->style()->drawControl(QStyle::CE_ItemViewItem, &O, P, O.widget);
        QTextOption Layout(Qt::AlignLeft | Qt::AlignVCenter);
        Layout.setWrapMode(QTextOption::NoWrap);
        if (TabDistance > 0) Layout.setTabStopDistance(TabDistance);
        P->save();
        P->setPen(O.palette.color(O.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        P->setFont(O.font);
        P->drawText(QRectF(O.rect).adjusted(2, 0, -2, 0), Text, Layout);
        P->restore();
    }
};

// Enter on a line chooses it, as a click on it does, and goes no further: passed on, it would
// press the window's default button, which closes a page in the middle of what the line
// chose. With no line chosen, Enter goes on to the window as usual.
class TEnterChooses : public QObject {
public:
    TEnterChooses(TNativeEventFilter* Link, QObject* Parent) : QObject(Parent), FLink(Link) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
        if (!Enter || (Key->modifiers() & ~Qt::KeypadModifier)) return false;
        if (static_cast<QListWidget*>(Watched)->currentRow() < 0) return false;
        TDispatchScope Scope;
        SafeCall([this] {
            if (FLink)
                if (auto* Control = dynamic_cast<TListBox*>(FLink->Control())) TListBoxLink::Chosen(Control);
        });
        return true;
    }

private:
    QPointer<TNativeEventFilter> FLink;
};

// A list that takes the keyboard with no line current makes its first line current, to show
// where the keyboard stands: that is no choice of the user's, and the program hears nothing.
// The style marks that line too faintly to be seen (and an empty list not at all): a list with
// the keyboard draws a frame of the selection's colour inside its edge, as the chart does.
class TListWidget final : public QListWidget {
public:
    bool Focusing = false;

protected:
    void focusInEvent(QFocusEvent* Event) override {
        Focusing = true;
        QListWidget::focusInEvent(Event);
        Focusing = false;
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* Event) override {
        QListWidget::focusOutEvent(Event);
        viewport()->update();
    }
    bool viewportEvent(QEvent* Event) override {
        const bool Handled = QListWidget::viewportEvent(Event);
        if (Event->type() == QEvent::Paint && hasFocus()) {
            QPainter Painter(viewport());
            Painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            Painter.setBrush(Qt::NoBrush);
            Painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
        }
        return Handled;
    }
};

TNativeWindow* CreateList(TControl* Control) {
    auto* List = new TListWidget();
    List->setItemDelegate(new TTabbedDelegate(List));
    List->setUniformItemSizes(true);
    TNativeWindow* Window = NativeControlWindow(Control, List);
    // As with a button: the control is reached through the widget's event filter, which
    // forgets it when it goes, and the handler may free the list or its window.
    // A list has children of its own (its viewport, its scroll bars) beside the filter.
    TNativeEventFilter* Link = nullptr;
    for (QObject* Child : List->children())
        if (auto* Filter = dynamic_cast<TNativeEventFilter*>(Child)) Link = Filter;
    QObject::connect(List, &QListWidget::currentRowChanged, Link, [Link, List](int) {
        if (List->Focusing) return;
        TDispatchScope Scope;
        SafeCall([Link] {
            if (auto* Control = dynamic_cast<TListBox*>(Link->Control())) TListBoxLink::RowChanged(Control);
        });
    });
    List->installEventFilter(new TEnterChooses(Link, List));
    return Window;
}

QListWidget* ListOf(const TListBox* Control) { return static_cast<QListWidget*>(NativeWidget(Control)); }

}  // namespace

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, [this] { return CreateList(this); }) {
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

int TListBox::Count() const { return ListOf(this)->count(); }

String TListBox::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return ListOf(this)->item(Index)->text().toStdString();
}

void TListBox::SetItem(int Index, const String& Text) {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    QListWidgetItem* Item = ListOf(this)->item(Index);
    const QString New = QString::fromStdString(Text);
    if (Item->text() != New) Item->setText(New);
}

void TListBox::Add(const String& Text) {
    TFlagScope Quiet(this, FQuiet);
    ListOf(this)->addItem(QString::fromStdString(Text));
}

void TListBox::Clear() {
    TFlagScope Quiet(this, FQuiet);
    ListOf(this)->clear();
}

int TListBox::ItemIndex() const { return ListOf(this)->currentRow(); }

void TListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= Count()) Value = -1;
    if (ItemIndex() == Value) return;
    TFlagScope Quiet(this, FQuiet);
    ListOf(this)->setCurrentRow(Value);
}

void TListBox::RowChanged() {
    if (FQuiet || ItemIndex() < 0) return;
    Click();
}

void TListBox::SetItems(const TStringList& Lines) {
    // Filling the list anew would lose the selection and the scroll position.
    if (ItemsList() == Lines) return;
    TFlagScope Quiet(this, FQuiet);
    ListOf(this)->clear();
    for (const String& S : Lines.Items()) ListOf(this)->addItem(QString::fromStdString(S));
}

TStringList TListBox::ItemsList() const {
    TStringList L;
    for (int I = 0; I < Count(); ++I) L.Add(ListOf(this)->item(I)->text().toStdString());
    return L;
}

int TListBox::DialogUnitsToPixels(int Units) const {
    // The average width of the Latin letters, as dialog units are defined.
    QFontMetrics M(ToQFont(FFont));
    const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int Average = int(std::lround(M.horizontalAdvance(Letters) / 52.0));
    return Units * Average / 4;
}

void TListBox::SetTabWidth(int Units) {
    if (FTabWidth == Units) return;
    FTabWidth = Units;
    ApplyTabs();
}

void TListBox::ApplyTabs() {
    auto* D = static_cast<TTabbedDelegate*>(ListOf(this)->itemDelegate());
    D->TabDistance = FTabWidth > 0 ? DialogUnitsToPixels(FTabWidth) : 0;
    ListOf(this)->viewport()->update();
}

void TListBox::ApplyFont(const TFont& Value) {
    const bool Changed = !(FFont == Value);
    // Children that take the font run their handlers, which may free this list.
    TComponentWatch Self(this);
    TWinControl::ApplyFont(Value);
    // Tab stops are counted in the font's average letter width.
    if (Changed && Self.Alive()) ApplyTabs();
}

bool TListBox::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Items.Strings") SetItems(R.Strings(P));
    else if (P.Name == "TabWidth") SetTabWidth(R.Integer(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
