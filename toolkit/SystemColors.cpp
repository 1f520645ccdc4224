// The desktop scheme's colours: each classic role read from the desktop's palette when it
// is drawn, so that a dark or high-contrast desktop reaches every face the toolkit paints
// and a change of palette while the program runs shows at the next paint.
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "toolkit/Graphics.h"

namespace {

struct TRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// By classic number. Text on a face is WindowText, text on a text box's paper is Text:
// Qt's palettes keep each pair readable, so the classic pairs (clWindowText on clBtnFace,
// clBtnText on clBtnFace, clHighlightText on clHighlight) stay readable with them.
constexpr TRole Roles[] = {
    {QPalette::Active, QPalette::Button},           // clScrollBar
    {QPalette::Active, QPalette::Window},           // clBackground
    {QPalette::Active, QPalette::Highlight},        // clActiveCaption
    {QPalette::Inactive, QPalette::Window},         // clInactiveCaption
    {QPalette::Active, QPalette::Window},           // clMenu
    {QPalette::Active, QPalette::Base},             // clWindow
    {QPalette::Active, QPalette::Shadow},           // clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // clMenuText
    {QPalette::Active, QPalette::WindowText},       // clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // clCaptionText
    {QPalette::Active, QPalette::Window},           // clActiveBorder
    {QPalette::Inactive, QPalette::Window},         // clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // clHighlightText
    {QPalette::Active, QPalette::Window},           // clBtnFace
    {QPalette::Active, QPalette::Dark},             // clBtnShadow
    {QPalette::Disabled, QPalette::WindowText},     // clGrayText
    {QPalette::Active, QPalette::ButtonText},       // clBtnText
    {QPalette::Inactive, QPalette::WindowText},     // clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // clInfoBk
};

// Where no application (and so no desktop) is there: the classic light scheme.
TColor Classic(TColor Color) {
    switch (Color) {
        case clBtnFace:
        case clBackground:
        case clMenu:
        case clActiveBorder:
        case clInactiveBorder:
        case clInactiveCaption:
        case clScrollBar: return RGB(240, 240, 240);
        case clWindow:
        case clBtnHighlight:
        case clHighlightText:
        case clCaptionText: return clWhite;
        case clBtnShadow:
        case clAppWorkSpace: return RGB(160, 160, 160);
        case cl3DLight: return RGB(227, 227, 227);
        case clHighlight:
        case clActiveCaption: return RGB(0, 120, 215);
        case clGrayText:
        case clInactiveCaptionText: return RGB(109, 109, 109);
        case clInfoBk: return RGB(255, 255, 225);
        default: return clBlack;
    }
}

TColor FromQColor(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }

// Qt's own light scheme, which it takes where the desktop names none (a bare X server, the
// offscreen platform), differs from the classic one only in its face: 239 where the classic
// is 240. There the face stays classic, so that a program drawn against the classic scheme
// looks exactly as designed; every real desktop palette is taken as it comes.
bool IsQtFallback(const QPalette& P) {
    return P.color(QPalette::Active, QPalette::Window) == QColor(0xef, 0xef, 0xef) &&
           P.color(QPalette::Active, QPalette::Base) == QColor(Qt::white) &&
           P.color(QPalette::Active, QPalette::WindowText) == QColor(Qt::black) &&
           P.color(QPalette::Active, QPalette::ButtonText) == QColor(Qt::black);
}

}  // namespace

TColor ColorToRGB(TColor Color) {
    if (!(Color & clSystemColor)) return Color & 0xFFFFFF;
    const unsigned Index = unsigned(Color & 0xFF);
    if (Index >= std::size(Roles) || (Color & 0x7FFFFF00)) return clBlack;
    if (!qGuiApp) return Classic(Color);
    const QPalette P = QGuiApplication::palette();
    const TRole& R = Roles[Index];
    if (IsQtFallback(P) && P.color(R.Group, R.Role) == QColor(0xef, 0xef, 0xef)) return Classic(Color);
    return FromQColor(P.color(R.Group, R.Role));
}

namespace {

double RelativeLuminance(TColor C) {
    const auto Linear = [](int V) {
        const double S = V / 255.0;
        return S <= 0.03928 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(GetRValue(C)) + 0.7152 * Linear(GetGValue(C)) + 0.0722 * Linear(GetBValue(C));
}

}  // namespace

double ContrastRatio(TColor A, TColor B) {
    const double LA = RelativeLuminance(ColorToRGB(A)), LB = RelativeLuminance(ColorToRGB(B));
    return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}
