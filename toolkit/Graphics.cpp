/*
 * Turns toolkit fonts into Qt fonts and keeps bitmaps and JPEG pictures as Qt images, which a
 * picture holds as its own copy. A bitmap and its canvas share one image: drawing may leave a
 * painter open on it, so the code ends that painter before it reads, hands out or replaces the
 * pixels, then binds the canvas to the new ones. Operations that can run out of memory build the
 * new image first and swap it in last. A change in a held graphic travels through its OnChange to
 * the picture's own OnChange.
 */
#include "toolkit/Graphics.h"

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <cstring>

#include "toolkit/private/JpegDecoder.h"
#include "toolkit/private/NativeGraphics.h"
#include "toolkit/private/QtSupport.h"

// A negative height converts at 96 dots per inch: -11 gives 8.25, so 8 points, and SetSize(8)
// gives 10.67, so -11 again. A positive height comes back unconverted.
int TFont::Size() const { return Height < 0 ? int(std::lround(-Height * 72.0 / 96.0)) : Height; }
void TFont::SetSize(int Points) { Height = -int(std::lround(Points * 96.0 / 72.0)); }

QFont ToQFont(const TFont& Font) {
    QFont F(QString::fromStdString(Font.Name));
    // Qt takes only pixel sizes above zero, so a Height of 0 becomes 1; the sign is dropped.
    F.setPixelSize(std::max(1, std::abs(Font.Height)));
    F.setBold(Font.Style & fsBold);
    F.setItalic(Font.Style & fsItalic);
    F.setUnderline(Font.Style & fsUnderline);
    F.setStrikeOut(Font.Style & fsStrikeOut);
    return F;
}

// ---- TGraphic ----

void TGraphic::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Changed();
}

void TGraphic::Changed() {
    // The handler runs from a local copy, so it may replace OnChange, or free this object, without
    // destroying the function being executed. Nothing here touches the object afterwards.
    if (const TNotifyEvent Handler = OnChange) Handler(this);
}

// ---- TBitmap ----

TBitmap::TBitmap() : FImage(std::make_unique<TNativeImage>()) {}

TBitmap::TBitmap(int Width, int Height) : TBitmap() { SetSize(Width, Height); }

TBitmap::~TBitmap() { FCanvas.EndDrawing(); }

// OnChange is not copied: a clone starts with no listener, and its owner sets one.
TBitmap::TBitmap(const TBitmap& Other)
    : TGraphic(),
      FImage(std::make_unique<TNativeImage>()),
      FWidth(Other.FWidth),
      FHeight(Other.FHeight),
      FPixels(Other.FPixels) {
    *FImage = Other.Image().copy();
    FTransparent = Other.FTransparent;
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, FWidth, FHeight), FPixels);
}

int TBitmap::PixelWidth() const { return FImage->width(); }
int TBitmap::PixelHeight() const { return FImage->height(); }

void TBitmap::Allocate(int W, int H, const TPixelMap& Pixels) {
    // The pixels come first: an allocation that fails leaves the bitmap as it was, its size
    // still that of its pixels.
    const TRect P = PixelsCovered(Pixels, Bounds(0, 0, W, H));
    // Stays null for an empty size, or for one so small that it covers no device pixel; that is a
    // valid empty bitmap, not a failure.
    QImage New;
    if (W > 0 && H > 0 && P.Width() > 0 && P.Height() > 0) {
        New = QImage(P.Width(), P.Height(), QImage::Format_RGB32);
        if (New.isNull())
            throw EOutOfResources("Not enough memory for a bitmap of " + std::to_string(P.Width()) + " x " +
                                  std::to_string(P.Height()));
        // Qt leaves the memory of a new image uninitialised.
        New.fill(Qt::white);
        New.setDevicePixelRatio(Pixels.Scale);
    }
    // The painter must let go of the old image before the move below replaces it.
    FCanvas.EndDrawing();
    FWidth = W;
    FHeight = H;
    FPixels = Pixels;
    *FImage = std::move(New);
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, FWidth, FHeight), FPixels);
}

void TBitmap::SetSize(int W, int H) {
    W = std::max(0, W);
    H = std::max(0, H);
    if (W == FWidth && H == FHeight) return;
    // Only the scale is kept; a sub-pixel offset left by an earlier CopyFrom goes back to 0.
    Allocate(W, H, {FPixels.Scale});
    Changed();
}

void TBitmap::SetPixelRatio(double Value) {
    // Written as a negation so that NaN is turned away too.
    if (!(Value > 0) || Value == FPixels.Scale) return;
    Allocate(FWidth, FHeight, {Value});
    Changed();
}

void TBitmap::CopyFrom(const TCanvas& Source, const TRect& R) {
    // Where R's corner lies on Source's pixels, less the whole pixels: the bitmap then
    // covers exactly the pixels that R covers there.
    const TPixelMap Map = Source.PixelMap();
    const TPoint O = Source.Origin();
    const TRect P = Source.PixelRect(R);
    const double S = Map.Scale;
    // At scale 1.25 with no offsets, R.Left = 3 lies at 3.75 and the first pixel covered is 4, so
    // DX becomes -0.25: logical 0 keeps its place relative to the pixels.
    Allocate(std::max(0, R.Width()), std::max(0, R.Height()),
             {S, Map.DX + (O.X + R.Left) * S - P.Left, Map.DY + (O.Y + R.Top) * S - P.Top});
    FCanvas.CopyRect(Bounds(0, 0, FWidth, FHeight), Source, R);
    FCanvas.EndDrawing();
    Changed();
}

void TBitmap::CopyFrom(const TBitmap& Source) {
    if (&Source == this) return;
    // The pixels come first, as in Allocate: a copy that cannot be had leaves this bitmap as
    // it was.
    QImage New = Source.Image().copy();
    // An empty source also gives a null copy; only a null copy of a real image means that memory
    // ran out.
    if (New.isNull() && !Source.FImage->isNull())
        throw EOutOfResources("Not enough memory for a bitmap of " + std::to_string(Source.PixelWidth()) + " x " +
                              std::to_string(Source.PixelHeight()));
    FCanvas.EndDrawing();
    FWidth = Source.FWidth;
    FHeight = Source.FHeight;
    FPixels = Source.FPixels;
    FTransparent = Source.FTransparent;
    *FImage = std::move(New);
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, FWidth, FHeight), FPixels);
    Changed();
}

// Row counts device pixels: a bitmap 10 high at ratio 2 has rows 0 to 19. The pointer holds only
// until the pixels are reallocated, and writing through it does not raise OnChange.
uint8_t* TBitmap::ScanLine(int Row) {
    if (Row < 0 || Row >= PixelHeight()) throw EInvalidOperation("Scan line index out of range");
    FCanvas.EndDrawing();
    return FImage->scanLine(Row);
}

const uint8_t* TBitmap::ScanLine(int Row) const {
    if (Row < 0 || Row >= PixelHeight()) throw EInvalidOperation("Scan line index out of range");
    FCanvas.EndDrawing();
    return FImage->constScanLine(Row);
}

std::string TBitmap::PngBytes(const std::vector<std::pair<String, String>>& Texts) const {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // Shares the pixels until setText detaches it, so the texts reach the file but never the
    // bitmap. An empty bitmap cannot be saved and raises the error below.
    QImage Picture = Image();
    for (const auto& [Key, Text] : Texts) Picture.setText(QString::fromStdString(Key), QString::fromStdString(Text));
    if (!Picture.save(&Buffer, "PNG")) throw EInvalidGraphic("The picture could not be made into a PNG file.");
    return std::string(Bytes.constData(), size_t(Bytes.size()));
}

const TNativeImage& TBitmap::Image() const {
    FCanvas.EndDrawing();
    return *FImage;
}

TCanvas& TBitmap::Canvas() {
    FCanvas.Bind(FImage.get(), {0, 0}, Bounds(0, 0, FWidth, FHeight), FPixels);
    return FCanvas;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Draw(TCanvas& Canvas, const TRect& R) const { Canvas.DrawImage(R, Image(), false); }

// ---- TJpegImage ----

TJpegImage::TJpegImage() : FImage(std::make_unique<TNativeImage>()) {}
TJpegImage::~TJpegImage() = default;
TJpegImage::TJpegImage(const TJpegImage& Other) : TGraphic(), FImage(std::make_unique<TNativeImage>(*Other.FImage)) {
    FTransparent = Other.FTransparent;
}

void TJpegImage::LoadFromBytes(std::span<const uint8_t> Data) {
    TDecodedJpeg D = DecodeJpeg(Data.data(), Data.size());
    // The decoded rows become the image's own, without a copy: blue, green, red and an
    // opaque fourth byte are what a 32-bit image holds.
    auto* Rows = new std::vector<uint8_t>(std::move(D.Pixels));
    // Rows are packed at four bytes a pixel, without padding. The image now owns the vector
    // through the clean-up function, which runs when the last image sharing these pixels goes.
    QImage Img(
        Rows->data(), D.Width, D.Height, qsizetype(D.Width) * 4, QImage::Format_RGB32,
        [](void* Info) { delete static_cast<std::vector<uint8_t>*>(Info); }, Rows);
    if (Img.isNull()) {
        // A null image took no ownership, so the vector is freed here; the previous picture is
        // still in place.
        delete Rows;
        throw EOutOfResources("Not enough memory for the JPEG image");
    }
    *FImage = std::move(Img);
    Changed();
}

int TJpegImage::Width() const { return FImage->width(); }
int TJpegImage::Height() const { return FImage->height(); }

std::unique_ptr<TGraphic> TJpegImage::Clone() const { return std::make_unique<TJpegImage>(*this); }

void TJpegImage::Draw(TCanvas& Canvas, const TRect& R) const { Canvas.DrawImage(R, *FImage, true); }

// ---- TPicture ----

void TPicture::SetGraphic(const TGraphic* Value) {
    // The clone is made before the old graphic is released, so Value may be the very graphic held
    // here.
    FGraphic = Value ? Value->Clone() : nullptr;
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { Changed(); };
    Changed();
}

void TPicture::Assign(const TPicture* Source) { SetGraphic(Source ? Source->Graphic() : nullptr); }

void TPicture::LoadFromBytes(std::span<const uint8_t> Data) {
    // The first two bytes choose the decoder, whatever the data's source. Each branch calls
    // SetGraphic last, so data that fails to decode leaves the current graphic alone.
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
        // Gives every source depth the four-byte pixels of TBitmap, whose ratio is 1 here, so each
        // row can be copied whole as width times 4 bytes.
        Img = Img.convertToFormat(QImage::Format_RGB32);
        TBitmap Bmp(Img.width(), Img.height());
        for (int Y = 0; Y < Img.height(); ++Y)
            std::memcpy(Bmp.ScanLine(Y), Img.constScanLine(Y), size_t(Img.width()) * 4);
        SetGraphic(&Bmp);
        return;
    }
    throw EInvalidGraphic("Unknown picture file format");
}

void TPicture::Changed() {
    if (const TNotifyEvent Handler = OnChange) Handler(this);
}
