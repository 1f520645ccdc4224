// The reference for bench/compare_bare_window.py: a plain Qt Widgets program with what the
// settings utility's main window shows, and nothing of our toolkit's machinery. A window
// "Setup", maximised, with the menus File, Options and Help, a bold header line, and the
// same photograph, decoded by the same decoder, centred on white. Like the utility it opens
// a help dialog of the same text size a little after its first idle moment, so that the two
// can be measured alike once the dialog has been hidden again.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "bench/BareContent.h"

namespace {

void ShowHelp(QWidget* Main) {
    auto* Dialog = new QDialog(Main, Qt::WindowStaysOnTopHint);
    Dialog->setWindowTitle("Instructions for Settings Utility");
    auto* Layout = new QVBoxLayout(Dialog);
    auto* Title = new QLabel("How to use this program");
    QFont Bold("Verdana");
    Bold.setPixelSize(16);
    Bold.setBold(true);
    Title->setFont(Bold);
    Title->setAlignment(Qt::AlignCenter);
    Layout->addWidget(Title);
    auto* Text = new QTextEdit;
    Text->setReadOnly(true);
    Text->setHtml(
        "<h2>ORDAN Kestrel-16A Settings Program</h2>"
        "<p>This program will help you configure the option jumpers and settings associated with this "
        "product. You should have the product in-hand when first using this program.</p>"
        "<p><b>Yellow circles</b> provide information on configuring jumpers and switches.</p>"
        "<p><b>Blue circles</b> are informational only. They provide information on standard and optional "
        "features of the product family.</p>"
        "<p><b>Red circles</b> handle calibration and types of configuration that require actually "
        "controlling the hardware device.</p>"
        "<p>Mouse over the highlight circles to see configuration or information popups.</p>");
    Layout->addWidget(Text);
    auto* Start = new QPushButton("Start");
    Start->setDefault(true);
    QObject::connect(Start, &QPushButton::clicked, Dialog, &QDialog::hide);
    Layout->addWidget(Start);
    Dialog->resize(320, 250);
    Dialog->show();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    const QImage Photo = DecodedPhoto();
    QWidget Window;
    const TBareMenus Menus = MakeBareWindow(&Window);
    QObject::connect(Menus.Exit, &QAction::triggered, &App, &QApplication::quit);
    QMenuBar* Bar = Menus.Bar;
    auto* Header = new QLabel("Kestrel-16A Series Settings Program");
    QFont HeaderFont("Tahoma");
    HeaderFont.setPixelSize(24);
    HeaderFont.setBold(true);
    Header->setFont(HeaderFont);
    Header->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* Picture = new QLabel;
    Picture->setPixmap(QPixmap::fromImage(Photo));
    auto* Layout = new QVBoxLayout(&Window);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setMenuBar(Bar);
    Layout->addWidget(Header, 0);
    Layout->addWidget(Picture, 1, Qt::AlignCenter);
    Window.showMaximized();
    // The help dialog follows the first idle moment by a tenth of a second, as the
    // utility's does.
    auto* Dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection Idle;
    Idle = QObject::connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        QObject::disconnect(Idle);
        QTimer::singleShot(100, &Window, [&Window] { ShowHelp(&Window); });
    });
    return App.exec();
}
