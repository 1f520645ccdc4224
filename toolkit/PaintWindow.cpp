// How a windowed control and its windowless children are painted: straight into the window
// through the one painter of the paint. A child that reads back what lies beneath it (a
// highlight building its looks) gets only its own area rendered, on its first read, into a
// bitmap that lives as long as that child's paint.

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "toolkit/Controls.h"
#include "toolkit/private/NativeGraphics.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/QtSupport.h"

namespace {

// Binds a control's canvas for the length of its paint and unbinds it whatever the paint
// does, so that a control never keeps a painter. A paint may run handlers (a control that
// sizes itself as it paints) that free the control: then its canvas has gone with it.
struct TCanvasBinding {
    TControl& Control;
    TComponentWatch Alive;
    TCanvasBinding(TControl& C, const TPaintTarget& T, TPoint Origin, TRect Clip, TReadBack* Beneath)
        : Control(C), Alive(&C) {
        Control.Canvas().BindPaint(T, Origin, Clip, Beneath);
    }
    ~TCanvasBinding() {
        if (Alive.Alive()) Control.Canvas().Unbind();
    }
};

// What lies beneath one windowless child: its parent and the siblings below it, rendered
// for the device pixels the child covers, on the same grid as the window.
class TBeneath : public TReadBack {
public:
    TBeneath(TWinControl& Parent, const TPaintTarget& Window, const TControl& Child)
        : FParent(Parent), FWindow(Window), FChild(Child) {}

    const QImage* Pixels(int& X0, int& Y0) override {
        const TRect Area = PixelsCovered(FWindow.Pixels, FChild.BoundsRect());
        X0 = Area.Left;
        Y0 = Area.Top;
        if (!FRendered) {
            FRendered = true;
            if (Area.Width() > 0 && Area.Height() > 0)
                FImage = QImage(Area.Width(), Area.Height(), QImage::Format_RGB32);
            if (!FImage.isNull()) {
                FImage.fill(Qt::black);
                QPainter P(&FImage);
                const TPixelMap Shifted{FWindow.Pixels.Scale, FWindow.Pixels.DX - X0, FWindow.Pixels.DY - Y0};
                FParent.PaintLayers({&P, Shifted, Shifted}, FChild.BoundsRect(), &FChild);
            }
        }
        return FImage.isNull() ? nullptr : &FImage;
    }

private:
    TWinControl& FParent;
    const TPaintTarget& FWindow;
    const TControl& FChild;
    bool FRendered = false;
    QImage FImage;
};

}  // namespace

void PaintWindow(TWinControl& Control, QPainter& Painter, const TRect& Clip) {
    // The painter maps the window's coordinates onto its device by a scale (the screen's
    // pixel ratio) and a move (where this window lies in the top-level one's pixels).
    const QTransform D = Painter.deviceTransform();
    TComponentWatch Alive(&Control);
    Control.PaintLayers({&Painter, {}, {D.m11(), D.dx(), D.dy()}}, Clip, nullptr);
    if (!Alive.Alive()) return;
    TWinControl* Top = Control.TopParent();
    (Top ? Top : &Control)->NotePainted();
}

void TWinControl::PaintLayers(const TPaintTarget& Target, const TRect& Clip, const TControl* Stop) {
    {
        TCanvasBinding Binding(*this, Target, {0, 0}, Clip, nullptr);
        if (!FOpaque) PaintBackground(FCanvas);
        Paint(FCanvas);
        if (!Binding.Alive.Alive()) return;
    }
    // The list may change under us (a child that raises itself while painting, or one whose
    // paint runs handlers).
    for (TControl* C : TLiveChildren(this)) {
        if (C == Stop) break;
        if (dynamic_cast<TWinControl*>(C) || !C->Visible()) continue;
        TRect B = C->BoundsRect();
        TRect Area = Rect(std::max(B.Left, Clip.Left), std::max(B.Top, Clip.Top), std::min(B.Right, Clip.Right),
                          std::min(B.Bottom, Clip.Bottom));
        if (Area.Width() <= 0 || Area.Height() <= 0) continue;
        TBeneath Beneath(*this, Target, *C);
        TCanvasBinding Binding(*C, Target, {B.Left, B.Top}, Area, &Beneath);
        C->Paint(C->FCanvas);
    }
}
