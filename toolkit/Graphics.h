#pragma once
// Pens, brushes, fonts, the canvas, and the graphics a picture can hold: 32-bit bitmaps
// with row access and JPEG images.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/Classes.h"

class QImage;
class QPaintDevice;
class QPainter;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// How TextRect places text in its rectangle.
enum TTextFormatFlag : unsigned {
    tfLeft = 0, tfCenter = 1, tfRight = 2,
    tfTop = 0, tfVerticalCenter = 4, tfBottom = 8,
    tfWordBreak = 16,
    tfShowPrefix = 32,  // "&" underlines the next letter, "&&" is one "&"
};
using TTextFormat = unsigned;

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Height follows the stored-layout convention: negative is the character height in
// pixels, positive the cell height; Size is in points at 96 dots per inch.
struct TFont {
    String Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    int Size() const;
    void SetSize(int Points);
    bool operator==(const TFont&) const = default;
};

// A desktop-scheme colour resolved to red, green and blue.
TColor ColorToRGB(TColor Color);

class TGraphic;

// Draws on a 32-bit surface (a bitmap, or the surface a window paints into) with an
// origin and a clip, so a windowless control draws in its own coordinates on its
// parent's surface. A canvas may also draw straight onto a window; it then cannot read
// back what it drew (Pixel gives clNone, and it is no source for CopyRect).
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(QImage* Surface, TPoint Origin, TRect Clip) { Bind(Surface, Origin, Clip); }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void RoundRect(int X1, int Y1, int X2, int Y2, int W, int H);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void FillRect(const TRect& R);
    void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
    void LineTo(int X, int Y);
    void TextOut(int X, int Y, const String& Text);
    int TextWidth(const String& Text) const;
    int TextHeight(const String& Text) const;
    // Draws Text inside R (in Font.Color, no background) as Format says.
    void TextRect(const TRect& R, const String& Text, TTextFormat Format);
    // The size Text needs; with tfWordBreak it wraps at MaxWidth.
    TPoint TextExtent(const String& Text, TTextFormat Format = 0, int MaxWidth = 0) const;
    void Draw(int X, int Y, const TGraphic* Graphic);
    void StretchDraw(const TRect& R, const TGraphic* Graphic);
    // Copies pixels unchanged (no blending, no scaling when the sizes agree).
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
    TColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);

    bool Bound() const { return FDevice != nullptr; }
    // Toolkit use: point the canvas at a surface, or at a device it cannot read back.
    void Bind(QImage* Surface, TPoint Origin, TRect Clip);
    void BindDevice(QPaintDevice* Device, TPoint Origin, TRect Clip);
    QImage* Surface() const { return FSurface; }
    QPaintDevice* Device() const { return FDevice; }
    // Toolkit use: draws an image scaled into R, within the clip.
    void DrawImage(const TRect& R, const QImage& Image, bool Smooth);
    TPoint Origin() const { return FOrigin; }

private:
    template <class F>
    void Paint(F&& Draw) const;
    template <class S>
    void Figure(int X1, int Y1, int X2, int Y2, S&& Shape);
    QImage* FSurface = nullptr;
    QPaintDevice* FDevice = nullptr;
    TPoint FOrigin;
    TRect FClip;
    TPoint FPenPos;
};

class TGraphic : public TObject {
public:
    String ClassName() const override { return "TGraphic"; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    // Draws scaled into R of the canvas.
    virtual void Draw(TCanvas& Canvas, const TRect& R) const = 0;
    // Graphics here never carry a palette.
    bool PaletteModified() const { return false; }
    void SetPaletteModified(bool) {}
    TNotifyEvent OnChange;

protected:
    void Changed();
    bool FTransparent = false;
};

// A 32-bit bitmap: each pixel four bytes, blue, green, red, and a byte not used for display.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int Width, int Height);
    ~TBitmap() override;
    TBitmap(const TBitmap& Other);
    String ClassName() const override { return "TBitmap"; }
    int Width() const override;
    int Height() const override;
    void SetSize(int Width, int Height);
    void SetWidth(int W) { SetSize(W, Height()); }
    void SetHeight(int H) { SetSize(Width(), H); }
    uint8_t* ScanLine(int Row);
    const uint8_t* ScanLine(int Row) const;
    TCanvas& Canvas();
    std::unique_ptr<TGraphic> Clone() const override;
    void Draw(TCanvas& Canvas, const TRect& R) const override;
    const QImage& Image() const { return *FImage; }

private:
    std::unique_ptr<QImage> FImage;
    TCanvas FCanvas;
};

// A JPEG picture, decoded once when loaded; keeps the file's bytes.
class TJpegImage : public TGraphic {
public:
    TJpegImage();
    ~TJpegImage() override;
    TJpegImage(const TJpegImage& Other);
    String ClassName() const override { return "TJPEGImage"; }
    // Raises EInvalidGraphic on data that does not decode; the image is then unchanged.
    void LoadFromBytes(std::span<const uint8_t> Data);
    int Width() const override;
    int Height() const override;
    std::unique_ptr<TGraphic> Clone() const override;
    void Draw(TCanvas& Canvas, const TRect& R) const override;
    const QImage& Image() const { return *FImage; }

private:
    std::unique_ptr<QImage> FImage;
    std::vector<uint8_t> FData;
};

// Holds one graphic (or none) and reports every change.
class TPicture : public TObject {
public:
    TPicture() = default;
    String ClassName() const override { return "TPicture"; }
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Stores a copy; the caller keeps its graphic.
    void SetGraphic(const TGraphic* Value);
    void Assign(const TPicture* Source);
    // Loads a JPEG (or a Windows bitmap) from bytes; EInvalidGraphic on anything else.
    void LoadFromBytes(std::span<const uint8_t> Data);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }
    TNotifyEvent OnChange;

private:
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
};
