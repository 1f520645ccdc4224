#pragma once
// Conversions between our types and Qt's, for the toolkit's own sources only.

#include <QColor>
#include <QFont>
#include <QRect>

#include "toolkit/Graphics.h"

inline QColor ToQColor(TColor Color) {
    TColor C = ColorToRGB(Color);
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
inline TRect FromQRect(const QRect& R) { return Bounds(R.x(), R.y(), R.width(), R.height()); }

QFont ToQFont(const TFont& Font);
