/*
 * Implements a multi-line text box over a QPlainTextEdit. The widget holds the text itself, and
 * Lines and SetLines are views of it that go through Text and SetText. The other setters keep the
 * value in a field and pass only changes on to the widget.
 */
#include <QPlainTextEdit>

#include "toolkit/LayoutReader.h"
#include "toolkit/private/QtSupport.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/TextBoxLook.h"

namespace {

TNativeWindow* CreateEdit(TControl* Control) {
    auto* Edit = new QPlainTextEdit();
    return NativeControlWindow(Control, Edit);
}

QPlainTextEdit* EditOf(const TMemo* Control) { return static_cast<QPlainTextEdit*>(NativeWidget(Control)); }

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, [this] { return CreateEdit(this); }) {
    // The setters return early when the value is unchanged, so the defaults must be applied to the
    // new widget directly.
    ApplyScrollStyle(EditOf(this), FScrollBars, Qt::ScrollBarAlwaysOn);
    ApplyWordWrap(EditOf(this), FWordWrap);
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

TStringList TMemo::Lines() const {
    TStringList L;
    L.SetText(Text());
    return L;
}

// Breaks go between lines only: "a" and "b" give "a\nb", and an empty list clears the text.
void TMemo::SetLines(const TStringList& Value) {
    String T;
    for (int I = 0; I < Value.Count(); ++I) {
        if (I) T += '\n';
        T += Value[I];
    }
    SetText(T);
}

String TMemo::Text() const { return EditOf(this)->toPlainText().toStdString(); }

void TMemo::SetText(const String& Value) {
    // CR LF is one line break, as in the text of a Windows edit box.
    QString T = QString::fromStdString(Value);
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // setPlainText resets the caret and the undo history, so equal text is left alone.
    if (EditOf(this)->toPlainText() == T) return;
    EditOf(this)->setPlainText(T);
}

void TMemo::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    // setReadOnly sets the interaction flags itself, so the flags below must come after it.
    EditOf(this)->setReadOnly(Value);
    // A read-only box that has the focus shows it as in any desktop program: by a caret,
    // which the keyboard moves and selects with. Qt's read-only box has none.
    if (Value) EditOf(this)->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    ApplyScrollStyle(EditOf(this), Value, Qt::ScrollBarAlwaysOn);
}

void TMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    ApplyWordWrap(EditOf(this), Value);
}

void TMemo::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    ApplyTextBackground(EditOf(this), Value);
}

// The ScrollBars names must keep the order of TScrollStyle, as the ordinal is cast: ssVertical
// gives 2. Names not handled here go to the base class.
bool TMemo::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Lines.Strings") SetLines(R.Strings(P));
    else if (P.Name == "ReadOnly") SetReadOnly(R.Boolean(P));
    else if (P.Name == "ScrollBars")
        SetScrollBars(TScrollStyle(R.Enum(P, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})));
    else if (P.Name == "WordWrap") SetWordWrap(R.Boolean(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
