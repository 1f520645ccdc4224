#pragma once
// The Qt side of canvases, bitmaps and pictures, for the toolkit's own sources.

#include <QImage>
#include <QPainter>
#include <memory>

#include "toolkit/Graphics.h"

// The pixels of a bitmap or a picture.
struct TNativeImage : QImage {
    using QImage::QImage;
    using QImage::operator=;
    TNativeImage(const QImage& Image) : QImage(Image) {}
};

// What lies beneath a windowless control during its paint, rendered when a canvas first
// reads it.
class TReadBack {
public:
    virtual ~TReadBack() = default;
    // The pixels, and the device pixel of the window at their top-left corner.
    virtual const QImage* Pixels(int& X0, int& Y0) = 0;
};

// A painter of a paint in progress: World is the transformation it needs for the window's
// coordinates, Pixels where those coordinates land on the pixels it paints.
struct TPaintTarget {
    QPainter* Painter;
    TPixelMap World;
    TPixelMap Pixels;
};

// What a canvas draws on: a bitmap's pixels (Surface, drawn with a painter of the canvas's
// own, kept open between drawing calls) or the painter of a paint in progress (Target),
// with what lies beneath for reading back.
struct TNativeCanvas {
    QImage* Surface = nullptr;
    QPainter* Target = nullptr;
    std::unique_ptr<QPainter> Own;
    TReadBack* Beneath = nullptr;

    QPainter* Painter();
    // The pixels a read sees and the device pixel at their top-left corner; null when none.
    const QImage* Readable(int& X0, int& Y0);
};
