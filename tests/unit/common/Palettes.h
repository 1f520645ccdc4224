/*
 * Builds two fixed palettes and swaps them in for the whole application. A test passes either one
 * to a TPaletteScope, which stores the current palette, installs the new one and puts the old one
 * back when destroyed. Nested scopes unwind in reverse order.
 */
#pragma once
// Desktop palettes that tests switch to: a dark one and a high-contrast one, as desktops
// ship them.

#include <QApplication>
#include <QPalette>

inline QPalette DarkPalette() {
    // The constructor derives the roles not set below from this button colour.
    QPalette P(QColor(0x32, 0x32, 0x32));
    P.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    P.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    P.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    P.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    P.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    P.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    P.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    P.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    // Setting a role without a group writes all groups, so this disabled grey must follow the
    // general WindowText line, which would overwrite it.
    P.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x91, 0x91, 0x91));
    return P;
}

inline QPalette HighContrastPalette() {
    QPalette P(Qt::black);
    P.setColor(QPalette::Window, Qt::black);
    P.setColor(QPalette::WindowText, Qt::white);
    P.setColor(QPalette::Base, Qt::black);
    P.setColor(QPalette::Text, QColor(0xff, 0xff, 0x00));
    P.setColor(QPalette::Button, Qt::black);
    P.setColor(QPalette::ButtonText, Qt::white);
    P.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    P.setColor(QPalette::HighlightedText, Qt::black);
    return P;
}

// The application's palette while it lives, the one before after.
class TPaletteScope {
public:
    // FSaved is initialised before the body runs, so it holds the earlier palette.
    explicit TPaletteScope(const QPalette& Palette) : FSaved(QApplication::palette()) {
        QApplication::setPalette(Palette);
    }
    ~TPaletteScope() { QApplication::setPalette(FSaved); }
    TPaletteScope(const TPaletteScope&) = delete;
    TPaletteScope& operator=(const TPaletteScope&) = delete;

private:
    QPalette FSaved;
};
