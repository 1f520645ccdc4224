#include "toolkit/private/WindowPosition.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#if defined(KESTREL_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

namespace {

bool IsTopLevel(xcb_window_t Id) {
    for (QWindow* Window : QGuiApplication::topLevelWindows())
        // handle() first: winId() would create a native window for one that has none.
        if (Window->handle() && xcb_window_t(Window->winId()) == Id) return true;
    return false;
}

// Sees every event from the X server before Qt does. Qt asks the server where a window
// stands after a real ConfigureNotify, but believes a window manager's report as it is; and
// it hears nothing when only the frame moves.
//   - a window manager's report on a top-level window gets its place from the server;
//   - a top-level window put into a frame has the frame watched, and a move of the frame
//     sends the window a report with its place as the server has it, which Qt then reads
//     as it would the window manager's.
// Nothing is asked of the server on any other event, so pointer motion and painting cost
// no more than a few comparisons.
class TWindowPositionFilter final : public QAbstractNativeEventFilter {
public:
    explicit TWindowPositionFilter(xcb_connection_t* Connection) : FConnection(Connection) {
        const xcb_setup_t* Setup = xcb_get_setup(Connection);
        for (xcb_screen_iterator_t It = xcb_setup_roots_iterator(Setup); It.rem; xcb_screen_next(&It))
            FRoots.insert(It.data->root);
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        if (EventType != "xcb_generic_event_t") return false;
        auto* Event = static_cast<xcb_generic_event_t*>(Message);
        // The high bit marks an event that a client sent, not the server.
        const bool Sent = Event->response_type & 0x80;
        switch (Event->response_type & 0x7f) {
            case XCB_CONFIGURE_NOTIFY: {
                auto* Configure = reinterpret_cast<xcb_configure_notify_event_t*>(Event);
                if (Configure->event != Configure->window) break;
                if (auto Frame = FFrames.find(Configure->window); Frame != FFrames.end()) Report(Frame->second);
                else if (Sent && IsTopLevel(Configure->window)) Correct(*Configure);
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                auto* Reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(Event);
                if (Reparent->event == Reparent->window && IsTopLevel(Reparent->window))
                    Watch(Reparent->window, Reparent->parent);
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                auto* Destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(Event);
                FFrames.erase(Destroy->window);
                break;
            }
            default: break;
        }
        return false;
    }

private:
    // Window now lies in Parent: its frame, unless Parent is a root window.
    void Watch(xcb_window_t Window, xcb_window_t Parent) {
        std::erase_if(FFrames, [Window](const auto& Entry) { return Entry.second == Window; });
        if (FRoots.contains(Parent)) return;
        const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // The frame may be gone already; the error is ours to take, not Qt's to print.
        if (xcb_generic_error_t* Error = xcb_request_check(
                FConnection, xcb_change_window_attributes_checked(FConnection, Parent, XCB_CW_EVENT_MASK, &Mask))) {
            std::free(Error);
            return;
        }
        FFrames[Parent] = Window;
        // The frame may have moved before it was watched.
        Report(Window);
    }

    struct TPlace {
        int16_t X, Y;
        uint16_t Width, Height, BorderWidth;
    };

    // Where the server has Window on its screen; none for a window that is gone or on
    // another screen. Errors are ours to take, not Qt's to print: windows come and go.
    std::optional<TPlace> ServerPlace(xcb_window_t Window) {
        xcb_generic_error_t* Error = nullptr;
        xcb_get_geometry_reply_t* Geometry =
            xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, Window), &Error);
        std::free(Error);
        if (!Geometry) return std::nullopt;
        Error = nullptr;
        xcb_translate_coordinates_reply_t* Corner = xcb_translate_coordinates_reply(
            FConnection, xcb_translate_coordinates(FConnection, Window, Geometry->root, 0, 0), &Error);
        std::free(Error);
        std::optional<TPlace> Place;
        if (Corner && Corner->same_screen)
            Place = TPlace{Corner->dst_x, Corner->dst_y, Geometry->width, Geometry->height, Geometry->border_width};
        std::free(Corner);
        std::free(Geometry);
        return Place;
    }

    // Sends Window a report of where the server has it, as a window manager would.
    void Report(xcb_window_t Window) {
        const std::optional<TPlace> Place = ServerPlace(Window);
        if (!Place) return;
        xcb_configure_notify_event_t Event{};
        Event.response_type = XCB_CONFIGURE_NOTIFY;
        Event.event = Window;
        Event.window = Window;
        Event.above_sibling = XCB_WINDOW_NONE;
        Event.x = Place->X;
        Event.y = Place->Y;
        Event.width = Place->Width;
        Event.height = Place->Height;
        Event.border_width = Place->BorderWidth;
        xcb_send_event(FConnection, false, Window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&Event));
        xcb_flush(FConnection);
    }

    // A report's place, replaced with the server's: the corner of the window's inside, which
    // is where the report's border corner lies for windows without a border, as ours are.
    // Its size too, as the server has it when the report is read: a report sent a moment
    // earlier (ours, when a frame moved while the window manager was resizing the window)
    // may come after the real one, and would give the window back its old size for good.
    void Correct(xcb_configure_notify_event_t& Configure) {
        if (const std::optional<TPlace> Place = ServerPlace(Configure.window)) {
            Configure.x = Place->X;
            Configure.y = Place->Y;
            Configure.width = Place->Width;
            Configure.height = Place->Height;
        }
    }

    xcb_connection_t* FConnection;
    std::unordered_set<xcb_window_t> FRoots;
    // Each watched frame, with the program's window inside it.
    std::unordered_map<xcb_window_t, xcb_window_t> FFrames;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> TrackTrueWindowPositions() {
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!X11 || !X11->connection()) return nullptr;
    auto Filter = std::make_unique<TWindowPositionFilter>(X11->connection());
    qGuiApp->installNativeEventFilter(Filter.get());
    return Filter;
}

#else

std::unique_ptr<QAbstractNativeEventFilter> TrackTrueWindowPositions() { return nullptr; }

#endif
