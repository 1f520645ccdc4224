#include <QPlainTextEdit>

#include "toolkit/ControlWidget.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/QtSupport.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/TextBoxLook.h"

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    ReleaseWidget();
    FEdit = new QPlainTextEdit();
    FEdit->installEventFilter(new TNativeEventFilter(this, FEdit));
    ApplyScrollStyle(FEdit, FScrollBars, Qt::ScrollBarAlwaysOn);
    ApplyWordWrap(FEdit, FWordWrap);
    AttachWidget(FEdit);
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

void TMemo::SetLines(const TStringList& Value) {
    String T;
    for (int I = 0; I < Value.Count(); ++I) {
        if (I) T += '\n';
        T += Value[I];
    }
    SetText(T);
}

String TMemo::Text() const { return FEdit->toPlainText().toStdString(); }

void TMemo::SetText(const String& Value) {
    // CR LF is one line break, as in the text of a Windows edit box.
    QString T = QString::fromStdString(Value);
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (FEdit->toPlainText() == T) return;
    FEdit->setPlainText(T);
}

void TMemo::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    FEdit->setReadOnly(Value);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    ApplyScrollStyle(FEdit, Value, Qt::ScrollBarAlwaysOn);
}

void TMemo::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    ApplyWordWrap(FEdit, Value);
}

void TMemo::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    ApplyTextBackground(FEdit, Value);
}

bool TMemo::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Lines.Strings") SetLines(R.Strings(P));
    else if (P.Name == "ReadOnly") SetReadOnly(R.Boolean(P));
    else if (P.Name == "ScrollBars") SetScrollBars(TScrollStyle(R.Enum(P, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})));
    else if (P.Name == "WordWrap") SetWordWrap(R.Boolean(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
