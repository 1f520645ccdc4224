#pragma once
// Where the pointer is over a widget, as exactly as the window system knows it.

#include <QPointF>

class QWidget;

// Position, a pointer position that Qt reported to Widget (in its logical coordinates),
// made exact where the window system can tell more. Qt's X11 backend rounds pointer
// positions to whole logical pixels, so on a screen of higher density it cannot tell apart
// the device pixels of one logical pixel; the X server's pointer position, in device
// pixels, can. When that position no longer agrees with Position (the pointer has moved
// on since) or there is no X server, Position is returned as it is.
QPointF ExactPointerPosition(const QWidget* Widget, QPointF Position);
