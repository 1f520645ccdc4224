// On a screen of higher density (the program's scale factor set by the test run): windowless
// controls react on exactly the device pixels where they are drawn, and a highlight's ring is
// computed over the device pixels beneath it, not scaled up from a logical-sized one.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/private/ControlWidget.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/private/NativeWindow.h"

namespace {

constexpr TColor Paper = clWhite;
constexpr TColor Ink = RGB(200, 30, 40);

// A windowless control of one colour that counts its clicks.
class TSwatch : public TGraphicControl {
public:
    explicit TSwatch(TComponent* AOwner) : TGraphicControl(AOwner) {
        OnClick = [this](TObject*) { ++Clicks; };
    }
    void Paint(TCanvas& Canvas) override {
        Canvas.Brush = {Ink, bsSolid};
        Canvas.FillRect(ClientRect());
    }
    int Clicks = 0;
};

std::unique_ptr<TForm> ShownForm(int W, int H) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetColor(Paper);
    Form->SetBounds(40, 40, 100, 100);
    Form->SetClientSize(W, H);
    Form->Show();
    EXPECT_TRUE(WaitUntil([&] { return Form->PaintedOnce(); }));
    return Form;
}

// What the form's client area shows, in device pixels.
QImage Shown(TForm* Form) { return NativeClient(Form)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool IsInk(const QImage& I, int X, int Y) { return I.pixel(X, Y) == qRgb(200, 30, 40); }

// The pointer on device pixel (X, Y) of the form's client area, as Qt reports it to a
// widget: in logical coordinates, a fraction where the ratio is not whole.
QPointF PointerOn(QWidget* Widget, QWidget* Client, int X, int Y) {
    const QPointF Logical(X / Ratio(), Y / Ratio());
    return Logical - QPointF(Widget->mapTo(Client, QPoint(0, 0)));
}

void Send(QWidget* Widget, QEvent::Type Type, QPointF Local) {
    const Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons Buttons = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent E(Type, Local, Widget->mapToGlobal(Local), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &E);
}

struct TPlace {
    const char* Name;
    TPoint Panel;  // where the panel holding the swatch stands on the form
    TRect Swatch;  // the swatch on the panel
};

// Panels at odd places, so that at a fractional ratio the swatch's edges fall between
// device pixels in every phase.
const TPlace Places[] = {
    {"Whole", {0, 0}, Bounds(8, 8, 16, 12)},
    {"OddPanel", {3, 3}, Bounds(7, 5, 13, 9)},
    {"OtherPhase", {5, 2}, Bounds(10, 9, 11, 7)},
    {"ThirdPhase", {6, 7}, Bounds(1, 2, 17, 15)},
};

class TWhereDrawn : public ::testing::TestWithParam<TPlace> {};

TEST_P(TWhereDrawn, PointerAndClicksReachTheSwatchOnExactlyItsDevicePixels) {
    const TPlace& C = GetParam();
    auto Form = ShownForm(80, 50);
    auto* Panel = new TPanel(Form.get());
    Panel->SetBevelOuter(bvNone);
    Panel->SetColor(Paper);
    Panel->SetBounds(C.Panel.X, C.Panel.Y, 60, 40);
    Panel->SetParent(Form.get());
    auto* Swatch = new TSwatch(Form.get());
    Swatch->SetBounds(C.Swatch.Left, C.Swatch.Top, C.Swatch.Width(), C.Swatch.Height());
    Swatch->SetParent(Panel);
    ProcessEvents();
    const QImage Image = Shown(Form.get());
    QWidget* Client = NativeClient(Form.get());
    QWidget* Surface = NativeClient(Panel);
    auto* Tracker = dynamic_cast<TControlWidget*>(Surface);
    ASSERT_NE(Tracker, nullptr);
    const double S = Ratio();
    // Across the swatch's middle, both ways, from well before it to well after it.
    const int MidX = int(std::floor((C.Panel.X + C.Swatch.Left + C.Swatch.Width() / 2.0) * S));
    const int MidY = int(std::floor((C.Panel.Y + C.Swatch.Top + C.Swatch.Height() / 2.0) * S));
    const int X0 = int((C.Panel.X + C.Swatch.Left - 3) * S), X1 = int((C.Panel.X + C.Swatch.Right + 3) * S);
    const int Y0 = int((C.Panel.Y + C.Swatch.Top - 3) * S), Y1 = int((C.Panel.Y + C.Swatch.Bottom + 3) * S);
    struct TProbePoint {
        int X, Y;
    };
    std::vector<TProbePoint> Points;
    for (int X = std::max(0, X0); X <= X1; ++X) Points.push_back({X, MidY});
    for (int Y = std::max(0, Y0); Y <= Y1; ++Y) Points.push_back({MidX, Y});
    int InkPixels = 0;
    for (const TProbePoint& P : Points) {
        const bool Drawn = IsInk(Image, P.X, P.Y);
        InkPixels += Drawn;
        const QPointF At = PointerOn(Surface, Client, P.X, P.Y);
        Send(Surface, QEvent::MouseMove, At);
        EXPECT_EQ(Tracker->MouseControl() == Swatch, Drawn)
            << "device pixel (" << P.X << ", " << P.Y << ") " << (Drawn ? "shows" : "does not show")
            << " the swatch; the pointer there must " << (Drawn ? "" : "not ") << "be over it";
        const int Before = Swatch->Clicks;
        Send(Surface, QEvent::MouseButtonPress, At);
        Send(Surface, QEvent::MouseButtonRelease, At);
        EXPECT_EQ(Swatch->Clicks - Before, Drawn ? 1 : 0)
            << "a click on device pixel (" << P.X << ", " << P.Y << ") where the swatch is " << (Drawn ? "" : "not ")
            << "drawn";
    }
    EXPECT_GT(InkPixels, 0) << "the sweep crosses the swatch";
}

INSTANTIATE_TEST_SUITE_P(Places, TWhereDrawn, ::testing::ValuesIn(Places),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(HighDensityRing, IsTheGlowOfTheDevicePixelsBeneathDrawnOneToOne) {
    auto Form = ShownForm(200, 140);
    auto* Board = new TBoardImage(Form.get());
    Board->SetCenterOnForm(false);
    TBitmap Photo(120, 100);
    Photo.Canvas().Brush = {RGB(100, 100, 100), bsSolid};
    Photo.Canvas().FillRect(Rect(0, 0, 120, 100));
    TPicture Picture;
    Picture.SetGraphic(&Photo);
    Board->SetPicture(&Picture);
    // At a whole device pixel at every ratio tested: the board at 8, 4 and the highlight at
    // 12, 8 on it.
    Board->SetBounds(8, 4, 120, 100);
    Board->SetParent(Form.get());
    auto* H = new TBoardHighlight(Form.get());
    H->SetHighlightType(htOptions);
    H->SetCreatePopup(false);
    H->SetBounds(12, 8, 65, 65);
    H->SetParent(Board);
    ProcessEvents();
    const QImage Image = Shown(Form.get());
    const double S = Ratio();
    const TRect Box = PixelsCovered({S}, Bounds(20, 12, 65, 65));
    TBitmap Expected(Box.Width(), Box.Height());
    Expected.Canvas().Brush = {RGB(100, 100, 100), bsSolid};
    Expected.Canvas().FillRect(Rect(0, 0, Box.Width(), Box.Height()));
    DrawGlow(&Expected, Box.Width() - 1, Box.Height() - 1, H->NormalAlpha(), H->GlowColor(), false);
    int Differing = 0;
    for (int Y = 0; Y < Box.Height(); ++Y) {
        const uint8_t* Want = Expected.ScanLine(Y);
        const QRgb* Got = reinterpret_cast<const QRgb*>(Image.constScanLine(Box.Top + Y)) + Box.Left;
        for (int X = 0; X < Box.Width(); ++X)
            if (qRed(Got[X]) != Want[X * 4 + 2] || qGreen(Got[X]) != Want[X * 4 + 1] || qBlue(Got[X]) != Want[X * 4])
                ++Differing;
    }
    EXPECT_EQ(Differing, 0) << "the idle look over a uniform photograph is the ring computed over the " << Box.Width()
                            << " x " << Box.Height() << " device pixels the highlight covers";
}

}  // namespace
