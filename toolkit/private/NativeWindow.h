#pragma once
// The native windows behind windowed controls, for the toolkit's own sources and its tests.

#include <QWidget>

#include "toolkit/Controls.h"

class QPainter;

// What a windowed control is born with. The control deletes Widget when it dies; Client
// belongs to Widget.
struct TNativeWindow {
    QWidget* Widget;  // the window itself
    QWidget* Client;  // where child windows live: a form's client area, else the window itself
};

// The native window of a child control: hidden, and empty at the origin until the control
// is placed and given a parent.
TNativeWindow* ChildWindow(QWidget* Widget);
// The same for a Qt control of its own kind (a button, a list, a text box): its pointer,
// hint, context-menu and focus events also reach Control as our messages.
TNativeWindow* NativeControlWindow(TControl* Control, QWidget* Widget);

inline QWidget* NativeWidget(const TWinControl* Control) {
    return Control && Control->Handle() ? Control->Handle()->Widget : nullptr;
}
inline QWidget* NativeClient(const TWinControl* Control) {
    return Control && Control->Handle() ? Control->Handle()->Client : nullptr;
}

// Paints Control and its windowless children within Clip with the painter of the paint in
// progress, which must have no transformation of its own. A child that reads back what
// lies beneath it gets that rendered for its own area while it paints.
void PaintWindow(TWinControl& Control, QPainter& Painter, const TRect& Clip);

// Brings a top-level window to the front where the platform keeps an order of windows; the
// offscreen and minimal platforms keep none, and Qt would only warn on each call.
void RaiseWindow(QWidget* Window);
