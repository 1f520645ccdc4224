#pragma once
// The bottom of every call from the window system into our code: no exception may cross
// back into Qt, and a widget may not be deleted while Qt is still inside one of its events.
// Nothing here knows forms or the application: the application installs its error box as
// the sink when it starts.

#include <exception>
#include <functional>

// Where an error that reached the window system's side goes. Without a sink (no application
// yet, or no more) it goes to the error stream. Returns the sink it replaces, so that one
// who installs a sink for a while (a second application, in a test) can put it back.
using TExceptionSink = std::function<void(const std::exception& E)>;
TExceptionSink SetExceptionSink(TExceptionSink Sink);

void ReportException(const std::exception& E);
void ReportUnknownException();

// Runs a piece of our code where Qt calls into us: no exception may cross into Qt, so an
// error goes to the sink and the program goes on.
template <class F>
void SafeCall(F&& Body) {
    try {
        Body();
    } catch (const std::exception& E) {
        ReportException(E);
    } catch (...) {
        ReportUnknownException();
    }
}

// Counts the Qt events that our widgets are handling right now, across all of them: a
// widget may only be deleted at once when none is, since the one being handled may be it
// or one of its children.
struct TDispatchScope {
    TDispatchScope();
    ~TDispatchScope();
    static bool Active();
};
