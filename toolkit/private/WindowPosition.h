#pragma once
// Where the program's windows really stand, when the window manager does not say.

#include <QAbstractNativeEventFilter>
#include <memory>

// Makes the program learn the position of its top-level windows from the X server. A
// window manager that puts a window in a frame of its own moves the frame, not the
// window, so the window hears of no move; the manager is meant to send it a report of its
// new place on the screen instead (a synthetic ConfigureNotify). Weston's X window manager
// sends none when it moves the frame, and when it does send one, it gives the place inside
// the frame. The program then believes its window stands near the corner of the screen,
// wherever the frame is, and popups and the positions given to screen readers are off by as
// much. So the program watches each window's frame itself, and reads each report's place
// from the X server, for as long as the returned filter lives; it must go before the
// application does. Returns none when the program does not go through X. Call once, after
// the application has started its platform and before it shows a window.
std::unique_ptr<QAbstractNativeEventFilter> TrackTrueWindowPositions();
