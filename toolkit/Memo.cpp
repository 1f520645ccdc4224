#include <QPlainTextEdit>

#include "toolkit/ControlWidget.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/QtSupport.h"
#include "toolkit/StdCtrls.h"

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    ReleaseWidget();
    FEdit = new QPlainTextEdit();
    FEdit->installEventFilter(new TNativeEventFilter(this, FEdit));
    FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
    FReadOnly = Value;
    FEdit->setReadOnly(Value);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    bool V = Value == ssVertical || Value == ssBoth, H = Value == ssHorizontal || Value == ssBoth;
    FEdit->setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEdit->setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool Value) {
    FWordWrap = Value;
    FEdit->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    QPalette P = FEdit->palette();
    P.setColor(QPalette::Base, ToQColor(Value));
    FEdit->setPalette(P);
}

bool TMemo::ReadProperty(TReader& R, const TLayoutProperty& P) {
    if (P.Name == "Lines.Strings") SetLines(R.Strings(P));
    else if (P.Name == "ReadOnly") SetReadOnly(R.Boolean(P));
    else if (P.Name == "ScrollBars") SetScrollBars(TScrollStyle(R.Enum(P, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})));
    else if (P.Name == "WordWrap") SetWordWrap(R.Boolean(P));
    else return TWinControl::ReadProperty(R, P);
    return true;
}
