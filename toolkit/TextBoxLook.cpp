/*
 * Sets the scroll bars and the paper colour of Qt text and list widgets.
 */
#include "toolkit/private/TextBoxLook.h"

#include <QPalette>

#include "toolkit/private/QtSupport.h"

void ApplyScrollStyle(QAbstractScrollArea* Area, TScrollStyle Style, Qt::ScrollBarPolicy Allowed) {
    const bool Vertical = Style == ssVertical || Style == ssBoth, Horizontal = Style == ssHorizontal || Style == ssBoth;
    // Allowed applies only to the directions Style names; a bar it leaves out never shows.
    Area->setVerticalScrollBarPolicy(Vertical ? Allowed : Qt::ScrollBarAlwaysOff);
    Area->setHorizontalScrollBarPolicy(Horizontal ? Allowed : Qt::ScrollBarAlwaysOff);
}

void ApplyTextBackground(QWidget* Editor, TColor Color) {
    // Changing a copy of the current palette keeps its other colours.
    QPalette P = Editor->palette();
    P.setColor(QPalette::Base, ToQColor(Color));
    Editor->setPalette(P);
}
