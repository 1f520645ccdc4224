// What the toolkit's own controls tell assistive technology about themselves.

#include "toolkit/Accessible.h"
#include "toolkit/Application.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

String StripAccelerators(const String& Text) {
    String S;
    S.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        // An "&" hands over to the character after it, which is copied unread, so "A&&B" gives
        // "A&B"; a lone "&" at the end is dropped.
        if (Text[I] == '&' && I + 1 < Text.size()) ++I;
        else if (Text[I] == '&') continue;
        S += Text[I];
    }
    return S;
}

TAccessibleInfo TControl::DescribeAccessible() {
    TAccessibleInfo Info;
    // The hint wins over the caption and is taken as it stands, "&" included.
    Info.Name = FHint.empty() ? StripAccelerators(FCaption) : FHint;
    return Info;
}

TAccessibleInfo TLabel::DescribeAccessible() {
    TAccessibleInfo Info = TGraphicControl::DescribeAccessible();
    Info.Role = arLabel;
    // A label is read as the text it shows.
    Info.Name = StripAccelerators(FCaption);
    return Info;
}

TAccessibleInfo TPanel::DescribeAccessible() {
    TAccessibleInfo Info = TCustomControl::DescribeAccessible();
    Info.Role = arPanel;
    return Info;
}

TAccessibleInfo TStatusBar::DescribeAccessible() {
    TAccessibleInfo Info = TWinControl::DescribeAccessible();
    Info.Role = arStatusBar;
    for (const TStatusPanel& P : FPanels) {
        // Empty panels add no space: "Ready", "" and "Ln 3" are read as "Ready Ln 3", after any
        // name the base class gave.
        if (P.Text.empty()) continue;
        if (!Info.Name.empty()) Info.Name += ' ';
        Info.Name += P.Text;
    }
    return Info;
}

TAccessibleInfo TForm::DescribeAccessible() {
    TAccessibleInfo Info = TWinControl::DescribeAccessible();
    // The program's main window, and dialogs beside it.
    Info.Role = Application && Application->MainForm() == this ? arWindow : arDialog;
    // Replaces the base class's name with the title as it stands, so an "&" in it stays.
    Info.Name = FCaption;
    return Info;
}
