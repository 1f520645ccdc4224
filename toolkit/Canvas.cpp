/*
 * Draws figures, text and images with a QPainter, and reads pixels back, for a canvas bound to a
 * bitmap or to a paint target's painter. Apart from SetPixel, drawing goes through Paint, which
 * gets the painter from TNativeCanvas, sets the clip and shifts by the origin; with nothing bound
 * it draws nothing. A bitmap's painter is opened at the first drawing call and kept until
 * EndDrawing, which has to come before the bitmap is changed for another, read or written
 * directly.
 */
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "toolkit/Graphics.h"
#include "toolkit/private/NativeGraphics.h"
#include "toolkit/private/QtSupport.h"

namespace {

QTransform ToQTransform(const TPixelMap& M) { return QTransform(M.Scale, 0, 0, M.Scale, M.DX, M.DY); }

// The first device pixel whose centre lies after the device coordinate V: a rectangle covers
// the pixels whose centres lie after its first edge and up to its second, as Qt's raster
// engine fills one (it rounds halves up).
int FirstPixelFrom(double V) { return int(std::floor(V + 0.5)); }

QPen MakePen(const TPen& Pen) {
    if (Pen.Style == psClear) return QPen(Qt::NoPen);
    QPen P(ToQColor(Pen.Color));
    P.setWidth(std::max(1, Pen.Width));
    P.setJoinStyle(Qt::MiterJoin);
    switch (Pen.Style) {
        case psDash: P.setStyle(Qt::DashLine); break;
        case psDot: P.setStyle(Qt::DotLine); break;
        case psDashDot: P.setStyle(Qt::DashDotLine); break;
        default: break;
    }
    return P;
}

// Figures cover the box (X1, Y1)-(X2, Y2), right column and bottom row excluded, with a
// solid pen drawn inside it. They are filled shapes sampled at pixel centres, without
// smoothing, so the same box always covers the same pixels.
QRectF FigureRect(int X1, int Y1, int X2, int Y2, const TPen& Pen) {
    // A dashed pen of width 2 on a box from 0 to 10 gets a path from 1 to 9; its stroke reaches
    // one unit to either side, so it ends at the box's edges.
    double Inset = Pen.Style == psClear ? 0.0 : std::max(1, Pen.Width) / 2.0;
    return QRectF(X1 + Inset, Y1 + Inset, X2 - X1 - 2 * Inset, Y2 - Y1 - 2 * Inset);
}

int QtTextFlags(TTextFormat F) {
    // Centre wins over right when both are set, and left is the fallback; the vertical flags
    // follow the same pattern.
    int Q = (F & tfCenter) ? Qt::AlignHCenter : (F & tfRight) ? Qt::AlignRight : Qt::AlignLeft;
    Q |= (F & tfVerticalCenter) ? Qt::AlignVCenter : (F & tfBottom) ? Qt::AlignBottom : Qt::AlignTop;
    if (F & tfWordBreak) Q |= Qt::TextWordWrap;
    if (F & tfShowPrefix) Q |= Qt::TextShowMnemonic;
    return Q;
}

}  // namespace

TCanvas::TCanvas() : FNative(std::make_unique<TNativeCanvas>()) {}

TCanvas::~TCanvas() = default;

bool TCanvas::Bound() const { return FNative->Surface || FNative->Target; }

void TCanvas::Bind(TNativeImage* Surface, TPoint Origin, TRect Clip) {
    Bind(Surface, Origin, Clip, {Surface && !Surface->isNull() ? Surface->devicePixelRatio() : 1.0});
}

void TCanvas::Bind(TNativeImage* Surface, TPoint Origin, TRect Clip, const TPixelMap& Pixels) {
    // Painter() reuses an open painter without looking at Surface, so one left open here would go
    // on drawing into the former bitmap.
    EndDrawing();
    FNative->Surface = Surface;
    FNative->Target = nullptr;
    FNative->Beneath = nullptr;
    // The bitmap's painter already scales by its ratio; what remains is the sub-pixel offset.
    FWorld = {1.0, Pixels.DX / Pixels.Scale, Pixels.DY / Pixels.Scale};
    FPixels = Pixels;
    FOrigin = Origin;
    FClip = Clip;
}

// The target's painter is borrowed: Painter() returns it as it is, and EndDrawing leaves it open.
// It cannot be read from, so Pixel, CopyRect and CopyRing take their pixels from Beneath, and find
// none when that is null.
void TCanvas::BindPaint(const TPaintTarget& Target, TPoint Origin, TRect Clip, TReadBack* Beneath) {
    EndDrawing();
    FNative->Surface = nullptr;
    FNative->Target = Target.Painter;
    FNative->Beneath = Beneath;
    FWorld = Target.World;
    FPixels = Target.Pixels;
    FOrigin = Origin;
    FClip = Clip;
}

void TCanvas::Unbind() { Bind(nullptr, {0, 0}, {}); }

void TCanvas::EndDrawing() const { FNative->Own.reset(); }

QPainter* TNativeCanvas::Painter() {
    if (Target) return Target;
    if (!Surface || Surface->isNull()) return nullptr;
    // One painter for a run of drawing calls: opening one costs more than most figures.
    if (!Own) Own = std::make_unique<QPainter>(Surface);
    return Own.get();
}

// Each edge is rounded by itself, so rectangles that share an edge neither overlap nor leave a
// gap. At Scale 1.5 with no offset, units 0 to 1 cover pixels 0 and 1, and units 1 to 2 cover
// pixel 2 alone.
TRect PixelsCovered(const TPixelMap& Map, const TRect& R) {
    const double S = Map.Scale;
    return Rect(FirstPixelFrom(Map.DX + R.Left * S), FirstPixelFrom(Map.DY + R.Top * S),
                FirstPixelFrom(Map.DX + R.Right * S), FirstPixelFrom(Map.DY + R.Bottom * S));
}

TRect TCanvas::PixelRect(const TRect& R) const {
    return PixelsCovered(FPixels,
                         Rect(R.Left + FOrigin.X, R.Top + FOrigin.Y, R.Right + FOrigin.X, R.Bottom + FOrigin.Y));
}

// X0 and Y0 receive the device pixel at which the returned image starts, which callers subtract
// from their own coordinates. The bitmap's painter is ended first, so that none is open on the
// image while it is read.
const QImage* TNativeCanvas::Readable(int& X0, int& Y0) {
    X0 = Y0 = 0;
    if (Surface) {
        Own.reset();
        return Surface->isNull() ? nullptr : Surface;
    }
    return Beneath ? Beneath->Pixels(X0, Y0) : nullptr;
}

template <class F>
void TCanvas::Paint(F&& Draw) {
    QPainter* P = FNative->Painter();
    if (!P) return;
    // Saving and restoring keeps the pen, clip and transform of one call from leaking into the
    // next, or into the owner of a borrowed painter.
    P->save();
    const QTransform World = ToQTransform(FWorld);
    // The clip is set in device pixels, so that it covers exactly the pixels it should.
    P->setWorldTransform(ToQTransform(FPixels).inverted() * World);
    P->setClipRect(ToQRect(PixelsCovered(FPixels, FClip)));
    // The clip set above does not move with this change of transform, so FClip is in coordinates
    // that already include the origin. The shift stands first in the product, so the origin is
    // scaled along with the drawing.
    P->setWorldTransform(QTransform::fromTranslate(FOrigin.X, FOrigin.Y) * World);
    Draw(*P);
    P->restore();
}

template <class F>
void TCanvas::PaintInPixels(F&& Draw) {
    // The origin is no longer in the transform here, so callers pass rectangles from PixelRect,
    // which has added it. The clip from Paint still holds.
    Paint([&](QPainter& P) {
        P.setWorldTransform(ToQTransform(FPixels).inverted() * ToQTransform(FWorld));
        Draw(P);
    });
}

// Shape(R, Shrink) gives the figure in R shrunk by Shrink pixels on every side.
template <class S>
void TCanvas::Figure(int X1, int Y1, int X2, int Y2, S&& Shape) {
    Paint([&](QPainter& P) {
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setPen(Qt::NoPen);
        const QRectF Box(X1, Y1, X2 - X1, Y2 - Y1);
        if (Pen.Style == psSolid) {
            const int W = std::max(1, Pen.Width);
            P.fillPath(Shape(Box, 0.0), ToQColor(Pen.Color));
            // With a pen of width 2, the brush fills a box from 0 to 10 only between 2 and 8.
            if (Brush.Style != bsClear) P.fillPath(Shape(Box.adjusted(W, W, -W, -W), double(W)), ToQColor(Brush.Color));
            return;
        }
        // The brush goes first and covers the whole figure, so it shows through the gaps of a
        // dashed or dotted pen.
        if (Brush.Style != bsClear) P.fillPath(Shape(Box, 0.0), ToQColor(Brush.Color));
        if (Pen.Style != psClear) P.strokePath(Shape(FigureRect(X1, Y1, X2, Y2, Pen), 0.0), MakePen(Pen));
    });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    Figure(X1, Y1, X2, Y2, [](const QRectF& R, double) {
        QPainterPath Path;
        Path.addRect(R);
        return Path;
    });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int W, int H) {
    Figure(X1, Y1, X2, Y2, [W, H](const QRectF& R, double Shrink) {
        QPainterPath Path;
        // W and H are the corner's full width and height. With W 10 and a solid pen of width 2,
        // the outer radius is 5 and the inner 3, which keeps the border even; a wider pen stops at
        // square inner corners.
        Path.addRoundedRect(R, std::max(0.0, W / 2.0 - Shrink), std::max(0.0, H / 2.0 - Shrink));
        return Path;
    });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    Figure(X1, Y1, X2, Y2, [](const QRectF& R, double) {
        QPainterPath Path;
        Path.addEllipse(R);
        return Path;
    });
}

void TCanvas::FillRect(const TRect& R) {
    if (Brush.Style == bsClear) return;
    Paint([&](QPainter& P) { P.fillRect(ToQRect(R), ToQColor(Brush.Color)); });
}

void TCanvas::LineTo(int X, int Y) {
    Paint([&](QPainter& P) {
        P.setPen(MakePen(Pen));
        P.drawLine(FPenPos.X, FPenPos.Y, X, Y);
    });
    // The position advances even when Paint had no painter, so the next line starts from the right
    // point.
    FPenPos = {X, Y};
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    Paint([&](QPainter& P) {
        QFont F = ToQFont(Font);
        QFontMetrics M(F);
        QString S = QString::fromStdString(Text);
        if (Brush.Style != bsClear) P.fillRect(QRect(X, Y, M.horizontalAdvance(S), M.height()), ToQColor(Brush.Color));
        P.setFont(F);
        P.setPen(ToQColor(Font.Color));
        // Y is the top of the text, while Qt draws from the baseline.
        P.drawText(X, Y + M.ascent(), S);
    });
}

int TCanvas::TextWidth(const String& Text) const {
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const String&) const { return QFontMetrics(ToQFont(Font)).height(); }

void TCanvas::TextRect(const TRect& R, const String& Text, TTextFormat Format) {
    Paint([&](QPainter& P) {
        P.setFont(ToQFont(Font));
        P.setPen(ToQColor(Font.Color));
        P.drawText(ToQRect(R), QtTextFlags(Format), QString::fromStdString(Text));
    });
}

TPoint TCanvas::TextExtent(const String& Text, TTextFormat Format, int MaxWidth) const {
    QFontMetrics M(ToQFont(Font));
    // Without word breaks or a positive MaxWidth the text gets practically unlimited room. The
    // height below is at least one line, even for an empty text.
    int W = (Format & tfWordBreak) && MaxWidth > 0 ? MaxWidth : 1000000;
    QRect R = M.boundingRect(QRect(0, 0, W, 1000000), QtTextFlags(Format), QString::fromStdString(Text));
    return {R.width(), std::max(R.height(), M.height())};
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic) {
    if (Graphic && !Graphic->Empty()) StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic* Graphic) {
    if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, R);
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
    int X0, Y0;
    const QImage* From = Source.FNative->Readable(X0, Y0);
    if (!From) return;
    // Both rectangles are in device pixels, each through its own canvas's map, so the canvases may
    // differ in scale.
    const QRect S = ToQRect(Source.PixelRect(SourceRect)).translated(-X0, -Y0);
    // A bitmap copied onto itself needs a copy of the piece first.
    QImage Piece = From == FNative->Surface ? From->copy(S) : QImage();
    const TRect D = PixelRect(Dest);
    PaintInPixels([&](QPainter& P) {
        P.setCompositionMode(QPainter::CompositionMode_Source);
        if (Piece.isNull()) P.drawImage(ToQRect(D), *From, S);
        else P.drawImage(ToQRect(D), Piece, Piece.rect());
    });
}

void TCanvas::CopyRing(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect, int First) {
    int X0, Y0;
    const QImage* From = Source.FNative->Readable(X0, Y0);
    if (!From || From == FNative->Surface) return;
    const QRect S = ToQRect(Source.PixelRect(SourceRect)).translated(-X0, -Y0);
    const TRect D = PixelRect(Dest);
    if (S.width() != D.Width() || S.height() != D.Height() || S.width() <= 0) return;
    // Column First of the source comes out at the left edge, and the columns before it wrap round
    // to the right. In a source 100 pixels wide, First -30 becomes 70: columns 70 to 99 are drawn
    // first, then 0 to 69 starting 30 pixels in.
    First = ((First % S.width()) + S.width()) % S.width();
    const int Right = S.width() - First;
    PaintInPixels([&](QPainter& P) {
        P.setCompositionMode(QPainter::CompositionMode_Source);
        P.drawImage(QPoint(D.Left, D.Top), *From, QRect(S.left() + First, S.top(), Right, S.height()));
        if (First > 0) P.drawImage(QPoint(D.Left + Right, D.Top), *From, QRect(S.left(), S.top(), First, S.height()));
    });
}

void TCanvas::DrawImage(const TRect& R, const TNativeImage& Image, bool Smooth) {
    Paint([&](QPainter& P) {
        // At its natural size an image is copied pixel for pixel; smoothing only matters
        // when it is scaled.
        P.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
        P.drawImage(ToQRect(R), Image);
    });
}

TColor TCanvas::Pixel(int X, int Y) const {
    int X0, Y0;
    const QImage* From = FNative->Readable(X0, Y0);
    if (!From) return clNone;
    const TRect P = PixelRect(Bounds(X, Y, 1, 1));
    // A unit may cover several device pixels, and the middle one answers: at Scale 3 with no
    // offset, X 1 covers pixels 3 to 5 and reads 4.
    const int SX = int(std::floor((P.Left + P.Right) / 2.0)) - X0, SY = int(std::floor((P.Top + P.Bottom) / 2.0)) - Y0;
    if (!From->valid(SX, SY)) return clNone;
    QRgb V = From->pixel(SX, SY);
    return RGB(qRed(V), qGreen(V), qBlue(V));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    // Only a bitmap's own pixels are written one by one.
    QImage* Surface = FNative->Surface;
    if (!Surface || Surface->isNull()) return;
    EndDrawing();
    // No painter is involved in writing the pixels, so the clip has to be tested by hand.
    if (!FClip.Contains({X + FOrigin.X, Y + FOrigin.Y})) return;
    const TRect P = PixelRect(Bounds(X, Y, 1, 1));
    const QColor C = ToQColor(Color);
    // At Scale 2 one unit becomes a block of 2 by 2 pixels.
    for (int SY = P.Top; SY < P.Bottom; ++SY)
        for (int SX = P.Left; SX < P.Right; ++SX)
            if (Surface->valid(SX, SY)) Surface->setPixel(SX, SY, qRgb(C.red(), C.green(), C.blue()));
}
