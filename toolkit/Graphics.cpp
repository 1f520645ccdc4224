#include "toolkit/Graphics.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cmath>
#include <cstring>

#include "toolkit/JpegDecoder.h"
#include "toolkit/QtSupport.h"

TColor ColorToRGB(TColor Color) {
    if (!(Color & clSystemColor)) return Color & 0xFFFFFF;
    // A fixed scheme, so what the program draws does not depend on the desktop theme.
    switch (Color) {
        case clBtnFace: return RGB(240, 240, 240);
        case clWindow: return clWhite;
        case clWindowText:
        case clBtnText: return clBlack;
        default: return clBlack;
    }
}

int TFont::Size() const { return Height < 0 ? int(std::lround(-Height * 72.0 / 96.0)) : Height; }
void TFont::SetSize(int Points) { Height = -int(std::lround(Points * 96.0 / 72.0)); }

QFont ToQFont(const TFont& Font) {
    QFont F(QString::fromStdString(Font.Name));
    F.setPixelSize(std::max(1, std::abs(Font.Height)));
    F.setBold(Font.Style & fsBold);
    F.setItalic(Font.Style & fsItalic);
    F.setUnderline(Font.Style & fsUnderline);
    F.setStrikeOut(Font.Style & fsStrikeOut);
    return F;
}

// ---- TCanvas ----

void TCanvas::Bind(QImage* Surface, TPoint Origin, TRect Clip) {
    FSurface = Surface;
    FDevice = Surface;
    FOrigin = Origin;
    FClip = Clip;
}

void TCanvas::BindDevice(QPaintDevice* Device, TPoint Origin, TRect Clip) {
    FSurface = nullptr;
    FDevice = Device;
    FOrigin = Origin;
    FClip = Clip;
}

template <class F>
void TCanvas::Paint(F&& Draw) const {
    if (!FDevice || (FSurface && FSurface->isNull())) return;
    QPainter P(FDevice);
    P.setClipRect(ToQRect(FClip));
    P.translate(FOrigin.X, FOrigin.Y);
    Draw(P);
}

namespace {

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
    double Inset = Pen.Style == psClear ? 0.0 : std::max(1, Pen.Width) / 2.0;
    return QRectF(X1 + Inset, Y1 + Inset, X2 - X1 - 2 * Inset, Y2 - Y1 - 2 * Inset);
}

}  // namespace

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
            if (Brush.Style != bsClear) P.fillPath(Shape(Box.adjusted(W, W, -W, -W), double(W)), ToQColor(Brush.Color));
            return;
        }
        if (Brush.Style != bsClear) P.fillPath(Shape(Box, 0.0), ToQColor(Brush.Color));
        if (Pen.Style != psClear) {
            P.setRenderHint(QPainter::Antialiasing, false);
            P.strokePath(Shape(FigureRect(X1, Y1, X2, Y2, Pen), 0.0), MakePen(Pen));
        }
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
    Paint([&](QPainter& P) {
        if (Brush.Style != bsClear) P.fillRect(ToQRect(R), ToQColor(Brush.Color));
    });
}

void TCanvas::LineTo(int X, int Y) {
    Paint([&](QPainter& P) {
        P.setPen(MakePen(Pen));
        P.drawLine(FPenPos.X, FPenPos.Y, X, Y);
    });
    FPenPos = {X, Y};
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    Paint([&](QPainter& P) {
        QFont F = ToQFont(Font);
        QFontMetrics M(F);
        QString S = QString::fromStdString(Text);
        if (Brush.Style != bsClear)
            P.fillRect(QRect(X, Y, M.horizontalAdvance(S), M.height()), ToQColor(Brush.Color));
        P.setFont(F);
        P.setPen(ToQColor(Font.Color));
        P.drawText(X, Y + M.ascent(), S);
    });
}

int TCanvas::TextWidth(const String& Text) const {
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const String&) const { return QFontMetrics(ToQFont(Font)).height(); }

namespace {
int QtTextFlags(TTextFormat F) {
    int Q = (F & tfCenter) ? Qt::AlignHCenter : (F & tfRight) ? Qt::AlignRight : Qt::AlignLeft;
    Q |= (F & tfVerticalCenter) ? Qt::AlignVCenter : (F & tfBottom) ? Qt::AlignBottom : Qt::AlignTop;
    if (F & tfWordBreak) Q |= Qt::TextWordWrap;
    if (F & tfShowPrefix) Q |= Qt::TextShowMnemonic;
    return Q;
}
}  // namespace

void TCanvas::TextRect(const TRect& R, const String& Text, TTextFormat Format) {
    Paint([&](QPainter& P) {
        P.setFont(ToQFont(Font));
        P.setPen(ToQColor(Font.Color));
        P.drawText(ToQRect(R), QtTextFlags(Format), QString::fromStdString(Text));
    });
}

TPoint TCanvas::TextExtent(const String& Text, TTextFormat Format, int MaxWidth) const {
    QFontMetrics M(ToQFont(Font));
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
    if (!Source.FSurface) return;
    QRect From = ToQRect(SourceRect).translated(Source.FOrigin.X, Source.FOrigin.Y);
    QImage Piece = Source.FSurface->copy(From);
    Paint([&](QPainter& P) {
        P.setCompositionMode(QPainter::CompositionMode_Source);
        P.drawImage(ToQRect(Dest), Piece);
    });
}

void TCanvas::DrawImage(const TRect& R, const QImage& Image, bool Smooth) {
    Paint([&](QPainter& P) {
        // At its natural size an image is copied pixel for pixel; smoothing only matters
        // when it is scaled.
        P.setRenderHint(QPainter::SmoothPixmapTransform, Smooth);
        P.drawImage(ToQRect(R), Image);
    });
}

TColor TCanvas::Pixel(int X, int Y) const {
    if (!FSurface) return clNone;
    int SX = X + FOrigin.X, SY = Y + FOrigin.Y;
    if (!FSurface->valid(SX, SY)) return clNone;
    QRgb V = FSurface->pixel(SX, SY);
    return RGB(qRed(V), qGreen(V), qBlue(V));
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    if (!FSurface) return;
    int SX = X + FOrigin.X, SY = Y + FOrigin.Y;
    if (!FClip.Contains({SX, SY}) || !FSurface->valid(SX, SY)) return;
    QColor C = ToQColor(Color);
    FSurface->setPixel(SX, SY, qRgb(C.red(), C.green(), C.blue()));
}

// ---- TGraphic ----

void TGraphic::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Changed();
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

// ---- TBitmap ----

TBitmap::TBitmap() : FImage(std::make_unique<QImage>()) {}

TBitmap::TBitmap(int Width, int Height) : TBitmap() { SetSize(Width, Height); }

TBitmap::~TBitmap() = default;

TBitmap::TBitmap(const TBitmap& Other) : TGraphic(), FImage(std::make_unique<QImage>(Other.FImage->copy())) {
    FTransparent = Other.FTransparent;
}

int TBitmap::Width() const { return FImage->width(); }
int TBitmap::Height() const { return FImage->height(); }

void TBitmap::SetSize(int W, int H) {
    W = std::max(0, W);
    H = std::max(0, H);
    if (W == Width() && H == Height()) return;
    if (W == 0 || H == 0) {
        *FImage = QImage();
    } else {
        QImage New(W, H, QImage::Format_RGB32);
        if (New.isNull()) throw EOutOfResources("Not enough memory for a bitmap of " + std::to_string(W) + " x " + std::to_string(H));
        New.fill(Qt::white);
        *FImage = std::move(New);
    }
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, W, H));
    Changed();
}

uint8_t* TBitmap::ScanLine(int Row) {
    if (Row < 0 || Row >= Height()) throw EInvalidOperation("Scan line index out of range");
    return FImage->scanLine(Row);
}

const uint8_t* TBitmap::ScanLine(int Row) const {
    if (Row < 0 || Row >= Height()) throw EInvalidOperation("Scan line index out of range");
    return FImage->constScanLine(Row);
}

TCanvas& TBitmap::Canvas() {
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, Width(), Height()));
    return FCanvas;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Draw(TCanvas& Canvas, const TRect& R) const { Canvas.DrawImage(R, *FImage, false); }

// ---- TJpegImage ----

TJpegImage::TJpegImage() : FImage(std::make_unique<QImage>()) {}
TJpegImage::~TJpegImage() = default;
TJpegImage::TJpegImage(const TJpegImage& Other)
    : TGraphic(), FImage(std::make_unique<QImage>(*Other.FImage)), FData(Other.FData) {
    FTransparent = Other.FTransparent;
}

void TJpegImage::LoadFromBytes(std::span<const uint8_t> Data) {
    TDecodedJpeg D = DecodeJpeg(Data.data(), Data.size());
    QImage Img(D.Width, D.Height, QImage::Format_RGB32);
    if (Img.isNull()) throw EOutOfResources("Not enough memory for the JPEG image");
    for (int Y = 0; Y < D.Height; ++Y)
        std::memcpy(Img.scanLine(Y), D.Pixels.data() + size_t(Y) * D.Width * 4, size_t(D.Width) * 4);
    *FImage = std::move(Img);
    FData.assign(Data.begin(), Data.end());
    Changed();
}

int TJpegImage::Width() const { return FImage->width(); }
int TJpegImage::Height() const { return FImage->height(); }

std::unique_ptr<TGraphic> TJpegImage::Clone() const { return std::make_unique<TJpegImage>(*this); }

void TJpegImage::Draw(TCanvas& Canvas, const TRect& R) const { Canvas.DrawImage(R, *FImage, true); }

// ---- TPicture ----

void TPicture::SetGraphic(const TGraphic* Value) {
    FGraphic = Value ? Value->Clone() : nullptr;
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Assign(const TPicture* Source) { SetGraphic(Source ? Source->Graphic() : nullptr); }

void TPicture::LoadFromBytes(std::span<const uint8_t> Data) {
    if (Data.size() >= 2 && Data[0] == 0xFF && Data[1] == 0xD8) {
        TJpegImage Jpeg;
        Jpeg.LoadFromBytes(Data);
        SetGraphic(&Jpeg);
        return;
    }
    if (Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M') {
        QImage Img;
        if (!Img.loadFromData(Data.data(), int(Data.size()), "BMP") || Img.isNull())
            throw EInvalidGraphic("Bitmap image is not valid");
        Img = Img.convertToFormat(QImage::Format_RGB32);
        TBitmap Bmp(Img.width(), Img.height());
        for (int Y = 0; Y < Img.height(); ++Y) std::memcpy(Bmp.ScanLine(Y), Img.constScanLine(Y), size_t(Img.width()) * 4);
        SetGraphic(&Bmp);
        return;
    }
    throw EInvalidGraphic("Unknown picture file format");
}

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}
