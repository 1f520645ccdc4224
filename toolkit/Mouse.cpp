/*
 * Reads the pointer position from Qt through one shared TMouse object.
 */
#include <QCursor>

#include "toolkit/Forms.h"

namespace {
TMouse TheMouse;
}  // namespace

TMouse* Mouse = &TheMouse;

TPoint TMouse::CursorPos() const {
    QPoint P = QCursor::pos();
    return {P.x(), P.y()};
}
