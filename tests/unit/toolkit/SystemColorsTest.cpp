// The desktop scheme's colours are the desktop palette's roles: a dark or high-contrast
// palette reaches every face the toolkit paints, a change of palette while the program
// runs shows on screen without anything else happening, and named colours stay as named.
// Where the desktop names no palette (Qt's own fallback) the classic face of 240 stays.

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "tests/unit/common/Palettes.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

TColor Of(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }

// What the window system has of a form now: the window's backing store, not a new render,
// so a repaint that never happened shows.
struct TShot {
    QImage Image;
    QPoint Origin;  // the form's client origin in Image, in logical pixels
    TColor At(int X, int Y) const {
        const double R = Image.devicePixelRatio();
        return Of(Image.pixelColor(int((Origin.x() + X) * R), int((Origin.y() + Y) * R)));
    }
};
TShot ScreenShot(TForm* Form) {
    QWidget* W = WidgetOf(Form);
    return {QGuiApplication::primaryScreen()->grabWindow(W->window()->winId()).toImage(),
            W->mapTo(W->window(), QPoint(0, 0))};
}
TColor ScreenPixel(TForm* Form, int X, int Y) { return ScreenShot(Form).At(X, Y); }

class TSystemColors : public ::testing::Test {
protected:
    void SetUp() override { Saved = QApplication::palette(); }
    void TearDown() override {
        QApplication::setPalette(Saved);
        ProcessEvents();
    }
    QPalette Saved;
};

struct TRoleCase {
    const char* Name;
    TColor Color;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

const TRoleCase RoleCases[] = {
    {"FaceIsTheWindowRole", clBtnFace, QPalette::Active, QPalette::Window},
    {"PaperIsTheBaseRole", clWindow, QPalette::Active, QPalette::Base},
    {"TextOnAFace", clWindowText, QPalette::Active, QPalette::WindowText},
    {"TextOnAButton", clBtnText, QPalette::Active, QPalette::ButtonText},
    {"Highlight", clHighlight, QPalette::Active, QPalette::Highlight},
    {"TextOnAHighlight", clHighlightText, QPalette::Active, QPalette::HighlightedText},
    {"GreyedText", clGrayText, QPalette::Disabled, QPalette::WindowText},
};

TEST_F(TSystemColors, EachRoleFollowsTheDesktopPalette) {
    for (const QPalette& P : {DarkPalette(), HighContrastPalette()}) {
        QApplication::setPalette(P);
        for (const TRoleCase& C : RoleCases)
            EXPECT_EQ(ColorToRGB(C.Color), Of(P.color(C.Group, C.Role)))
                << C.Name << ": a system colour is what the desktop palette has in its role";
    }
    EXPECT_EQ(ColorToRGB(RGB(12, 34, 56)), RGB(12, 34, 56)) << "a named colour stays as named";
}

TEST_F(TSystemColors, QtsOwnFallbackKeepsTheClassicFace) {
    QApplication::setPalette(QApplication::style()->standardPalette());
    ASSERT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xef, 0xef, 0xef))
        << "the test runs where the desktop names no palette";
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240)) << "the classic face, as the layouts were drawn";
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
}

// A face, a label on it, and a white panel a layout names: after the palette changes, the
// screen shows the new face and the label's text stays readable on it; the named white
// stays white.
TEST_F(TSystemColors, AChangeOfPaletteRepaintsWhatIsShown) {
    auto Form = ShownForm(200, 100, clBtnFace);
    auto* Named = new TPanel(Form.get());
    Named->SetParent(Form.get());
    Named->SetBounds(150, 10, 40, 40);
    Named->SetBevelOuter(bvNone);
    Named->SetColor(clWhite);
    auto* Label = new TLabel(Form.get());
    Label->SetParent(Form.get());
    Label->SetBounds(10, 10, 120, 30);
    Label->SetCaption("WWWWWWWW");
    ProcessEvents();
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(Form.get(), 5, 90) == RGB(240, 240, 240); }))
        << "the classic face before the change";

    const QPalette Dark = DarkPalette();
    QApplication::setPalette(Dark);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(Form.get(), 5, 90) == Of(Dark.color(QPalette::Window)); }))
        << "the face on screen follows the new palette";
    EXPECT_EQ(ScreenPixel(Form.get(), 170, 30), clWhite) << "a colour the layout names stays";

    // The label's ink, on each kind of palette: the pixel of the text farthest from the face.
    const std::pair<const char*, QPalette> Palettes[] = {
        {"light", QApplication::style()->standardPalette()}, {"dark", Dark}, {"high contrast", HighContrastPalette()}};
    for (const auto& [Name, P] : Palettes) {
        QApplication::setPalette(P);
        const TColor Face = ColorToRGB(clBtnFace);
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(Form.get(), 5, 90) == Face; })) << Name;
        const TShot Shot = ScreenShot(Form.get());
        double Best = 1.0;
        for (int Y = 10; Y < 40; ++Y)
            for (int X = 10; X < 130; ++X) Best = std::max(Best, ContrastRatio(Shot.At(X, Y), Face));
        EXPECT_GE(Best, 4.5) << "a label's text keeps a contrast of 4.5:1 on the " << Name << " face";
    }
}

}  // namespace
