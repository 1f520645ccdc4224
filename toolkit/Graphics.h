#pragma once
// Pens, brushes, fonts, the canvas, and the graphics a picture can hold: 32-bit bitmaps
// with row access and JPEG images.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "toolkit/Classes.h"

struct TNativeCanvas;
struct TNativeImage;
struct TPaintTarget;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// How TextRect places text in its rectangle.
enum TTextFormatFlag : unsigned {
    tfLeft = 0,
    tfCenter = 1,
    tfRight = 2,
    tfTop = 0,
    tfVerticalCenter = 4,
    tfBottom = 8,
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
// How far apart two colours read, as WCAG 2 measures it: from 1 (the same) to 21 (black
// and white). Desktop-scheme colours are resolved first.
double ContrastRatio(TColor A, TColor B);

class TGraphic;
class TReadBack;

// Where a canvas's coordinates land on the pixels of what it draws on: x · Scale + DX,
// y · Scale + DY. The toolkit only scales and moves, never turns, so one number scales both.
struct TPixelMap {
    double Scale = 1.0;
    double DX = 0.0, DY = 0.0;
};

// The device pixels that R covers under Map: those whose centres lie after its left (top)
// edge and not after its right (bottom) one, the pixels Qt fills for it.
TRect PixelsCovered(const TPixelMap& Map, const TRect& R);

// Draws on a bitmap, or on a window during its paint, with an origin and a clip, so a
// windowless control draws in its own coordinates on its parent's window. On a screen of
// higher density a logical pixel spans several device pixels (PixelRatio); figures and
// text are then drawn at the device's resolution.
//
// A canvas can read back (Pixel, the source of CopyRect) the pixels of a bitmap, and during
// a windowless control's paint what lies beneath that control: its parent and the siblings
// below it, rendered for the control's area when first asked for. A windowed control's
// canvas reads back nothing (Pixel gives clNone, and it is no source for CopyRect).
class TCanvas {
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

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
    // Copies the device pixels that SourceRect covers on Source onto those that Dest
    // covers here, unchanged (no blending; no scaling when the two cover as many pixels).
    void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
    // The same for a ring of columns: SourceRect's device column First goes to Dest's left,
    // the columns after it follow, then those before it; one copy of each pixel, no
    // scaling. Dest and SourceRect must cover as many device pixels.
    void CopyRing(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect, int First);
    // The colour of the device pixel at the centre of logical pixel (X, Y); clNone where
    // nothing can be read back.
    TColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);
    // Device pixels per logical pixel of what the canvas draws on (1 on an ordinary screen).
    double PixelRatio() const { return FPixels.Scale; }
    // The part that drawing may change now, in the canvas's coordinates: during a paint the
    // area being repainted, so that a control can skip what lies outside it.
    TRect ClipRect() const {
        return Rect(FClip.Left - FOrigin.X, FClip.Top - FOrigin.Y, FClip.Right - FOrigin.X, FClip.Bottom - FOrigin.Y);
    }

    bool Bound() const;
    // Toolkit use: point the canvas at a bitmap's pixels (drawn with a painter of its own,
    // kept open between drawing calls), or at the painter of a paint in progress, whose
    // World places the window's coordinates for that painter and Pixels on the target's
    // pixels; Beneath renders what lies beneath the control on the first read (none: no
    // read-back).
    void Bind(TNativeImage* Surface, TPoint Origin, TRect Clip);
    void Bind(TNativeImage* Surface, TPoint Origin, TRect Clip, const TPixelMap& Pixels);
    void BindPaint(const TPaintTarget& Target, TPoint Origin, TRect Clip, TReadBack* Beneath);
    void Unbind();
    // Toolkit use: ends the bitmap painter, before the bitmap's pixels are read or written
    // directly.
    void EndDrawing() const;
    // Toolkit use: the device pixels that R (in the canvas's coordinates) covers.
    TRect PixelRect(const TRect& R) const;
    const TPixelMap& PixelMap() const { return FPixels; }
    // Toolkit use: draws an image scaled into R, within the clip.
    void DrawImage(const TRect& R, const TNativeImage& Image, bool Smooth);
    TPoint Origin() const { return FOrigin; }

private:
    template <class F>
    void Paint(F&& Draw);
    template <class F>
    void PaintInPixels(F&& Draw);
    template <class S>
    void Figure(int X1, int Y1, int X2, int Y2, S&& Shape);

    std::unique_ptr<TNativeCanvas> FNative;
    TPixelMap FWorld;
    TPixelMap FPixels;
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
    TNotifyEvent OnChange;

protected:
    void Changed();
    bool FTransparent = false;
};

// A 32-bit bitmap: each pixel four bytes, blue, green, red, and a byte not used for display.
// Width and Height are logical pixels. A bitmap made for a screen of higher density holds
// PixelRatio device pixels per logical one, so that what is drawn on it stays sharp there:
// its rows (ScanLine) are then PixelWidth() pixels long and there are PixelHeight() of them.
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int Width, int Height);
    ~TBitmap() override;
    TBitmap(const TBitmap& Other);
    String ClassName() const override { return "TBitmap"; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    // A new size (or ratio) clears the bitmap to white; the same one changes nothing.
    void SetSize(int Width, int Height);
    void SetWidth(int W) { SetSize(W, Height()); }
    void SetHeight(int H) { SetSize(Width(), H); }
    double PixelRatio() const { return FPixels.Scale; }
    void SetPixelRatio(double Value);
    int PixelWidth() const;
    int PixelHeight() const;
    // Becomes a copy of what Source shows in R: R's size at Source's pixel ratio, holding
    // exactly the device pixels that R covers there.
    void CopyFrom(const TCanvas& Source, const TRect& R);
    // Becomes a copy of Source, as the copy constructor makes one: its size, its pixel ratio
    // and where it lies on the pixels, its transparency and its pixels, without drawing.
    void CopyFrom(const TBitmap& Source);
    uint8_t* ScanLine(int Row);
    const uint8_t* ScanLine(int Row) const;
    TCanvas& Canvas();
    std::unique_ptr<TGraphic> Clone() const override;
    void Draw(TCanvas& Canvas, const TRect& R) const override;
    // The pixels as a PNG file's bytes, at the bitmap's device pixels, with Texts as the
    // file's text chunks (keyword, then text).
    std::string PngBytes(const std::vector<std::pair<String, String>>& Texts = {}) const;
    // Toolkit use: the pixels, with no drawing in progress.
    const TNativeImage& Image() const;

private:
    void Allocate(int W, int H, const TPixelMap& Pixels);

    std::unique_ptr<TNativeImage> FImage;
    int FWidth = 0;
    int FHeight = 0;
    // Logical (0, 0) lies at (Scale · 0 + DX, Scale · 0 + DY) of the pixels: a copy keeps the
    // sub-pixel offset of where it was taken, so it covers the same pixels when put back.
    TPixelMap FPixels;
    TCanvas FCanvas;
};

// A JPEG picture, decoded once when loaded; copies share the decoded pixels.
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
    // Toolkit use.
    const TNativeImage& Image() const { return *FImage; }

private:
    std::unique_ptr<TNativeImage> FImage;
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
