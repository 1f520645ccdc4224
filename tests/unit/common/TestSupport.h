#pragma once
// Helpers shared by the Qt-based unit tests.

#include <QtGui/qrgb.h>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/Graphics.h"

class TControl;
class TWinControl;
class QWidget;

// Rectangles in failure messages as left, top, width x height.
inline void PrintTo(const TRect& R, std::ostream* Os) {
    *Os << "(" << R.Left << ", " << R.Top << ", " << R.Width() << " x " << R.Height() << ")";
}

int UnexpectedMessageBox(const String& Text, const String& Caption, unsigned Flags);

// Records every message box and answers from a script (IDOK when the script runs out);
// restores the failing answerer when it goes out of scope.
struct TMessageBoxRecorder {
    struct TBox {
        String Text, Caption;
        unsigned Flags;
    };
    std::vector<TBox> Boxes;
    std::vector<int> Answers;
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
};

// The local time zone set to Rules (POSIX rules, such as "CET-1", which need no zone files)
// while it lives.
class TTimeZoneScope {
public:
    explicit TTimeZoneScope(const char* Rules);
    ~TTimeZoneScope();
    TTimeZoneScope(const TTimeZoneScope&) = delete;
    TTimeZoneScope& operator=(const TTimeZoneScope&) = delete;

private:
    String FWas;
    bool FHad = false;
};

// Handles pending events until Condition holds or the time runs out; false on time-out.
bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = 3000);
void ProcessEvents();

// Device pixels per logical pixel on the screen the tests run on.
double Ratio();
// A pixel of a rendered image as the toolkit's colour.
TColor ColorOf(QRgb Value);
// A pixel of what a windowed control shows, rendered now, in its client coordinates.
TColor SurfacePixel(TWinControl* Control, int X, int Y);

// Real pointer events through Qt, at a point in the widget's coordinates.
void MouseMove(QWidget* Widget, int X, int Y);
void MousePress(QWidget* Widget, int X, int Y);
void MouseRelease(QWidget* Widget, int X, int Y);
void MouseClick(QWidget* Widget, int X, int Y);
// A second click soon after a first one, as Qt reports it: press, release, double click,
// release.
void MouseDoubleClick(QWidget* Widget, int X, int Y);
QWidget* WidgetOf(TWinControl* Control);
// A real key press and release through Qt, to the widget with the keyboard in Widget's
// window; Key is a Qt key code, Shift true for Shift held down.
void KeyClick(QWidget* Widget, int Key, bool Shift = false);
// The same with Ctrl held down.
void CtrlKeyClick(QWidget* Widget, int Key);
