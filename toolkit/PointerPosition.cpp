#include "toolkit/private/PointerPosition.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>

#if defined(KESTREL_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define KESTREL_QUERY_X_POINTER 1
#endif

QPointF ExactPointerPosition(const QWidget* Widget, QPointF Position) {
#ifdef KESTREL_QUERY_X_POINTER
    const double Ratio = Widget->devicePixelRatioF();
    // At ratio 1 a whole logical pixel is a device pixel: nothing is lost.
    if (Ratio == 1.0) return Position;
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWidget* Top = Widget->window();
    const QWindow* Native = Top ? Top->windowHandle() : nullptr;
    if (!X11 || !X11->connection() || !Native) return Position;
    xcb_connection_t* Connection = X11->connection();
    xcb_query_pointer_reply_t* Reply =
        xcb_query_pointer_reply(Connection, xcb_query_pointer(Connection, xcb_window_t(Native->winId())), nullptr);
    if (!Reply) return Position;
    const bool OnScreen = Reply->same_screen;
    const QPointF InWindow(Reply->win_x, Reply->win_y);
    std::free(Reply);
    if (!OnScreen) return Position;
    // The widget's logical place in its window, scaled, is where its painting starts.
    const QPointF Exact = InWindow / Ratio - QPointF(Widget->mapTo(Top, QPoint(0, 0)));
    // Qt rounded the same device position, so the two lie within half a logical pixel;
    // the allowance beyond that (to three quarters) keeps a position on that border, which
    // the rounding of either side may push just over it. Farther apart, the pointer has
    // moved since the event, and Qt's position of the event stands.
    if (std::abs(Exact.x() - Position.x()) > 0.75 || std::abs(Exact.y() - Position.y()) > 0.75) return Position;
    return Exact;
#else
    (void)Widget;
    return Position;
#endif
}
