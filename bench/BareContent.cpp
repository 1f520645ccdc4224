/*
 * One function turns the board.jpg resource into a QImage that owns its pixels; the other dresses
 * a widget made by the caller, which as parent then owns the menu bar. Neither needs the other.
 */
#include "bench/BareContent.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QWidget>
#include <cstring>

#include "toolkit/private/JpegDecoder.h"
#include "toolkit/Resources.h"

QImage DecodedPhoto() {
    auto Bytes = FindResource("board.jpg");
    TDecodedJpeg D = DecodeJpeg(Bytes.data(), Bytes.size());
    QImage Image(D.Width, D.Height, QImage::Format_RGB32);
    // The decoder's rows are packed at four bytes a pixel: at a width of 300, row 2 starts at byte
    // 2 * 300 * 4 = 2400.
    for (int Y = 0; Y < D.Height; ++Y)
        std::memcpy(Image.scanLine(Y), D.Pixels.data() + size_t(Y) * D.Width * 4, size_t(D.Width) * 4);
    return Image;
}

TBareMenus MakeBareWindow(QWidget* Window) {
    Window->setWindowTitle("Setup");
    QPalette White = Window->palette();
    White.setColor(QPalette::Window, Qt::white);
    Window->setPalette(White);
    Window->setAutoFillBackground(true);
    auto* Bar = new QMenuBar(Window);
    QMenu* File = Bar->addMenu("&File");
    QAction* Exit = File->addAction("&Exit");
    QMenu* Options = Bar->addMenu("&Options");
    Options->addAction("&ADC DIO Connector");
    Options->addAction("&DAC Connector");
    QMenu* Help = Bar->addMenu("&Help");
    Help->addAction("H&ow to use this program");
    Help->addAction("&Technical Support");
    // Exit is returned unconnected: what it does is the caller's choice.
    return {Bar, Exit};
}
