/*
 * Drives widgets with synthetic input, waits on the event loop, reads back rendered pixels, and
 * swaps process-wide state for a test's duration. The message-box answerer and the TZ variable are
 * global, so the recorder and the time-zone scope undo their changes in their destructors. The
 * input helpers find their target through Qt widgets, which WidgetOf supplies for toolkit
 * controls.
 */
#include "tests/unit/common/TestSupport.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

#include "toolkit/private/ControlWidget.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/private/NativeWindow.h"

int UnexpectedMessageBox(const String& Text, const String& Caption, unsigned Flags) {
    ADD_FAILURE() << "an unexpected message box appeared: \"" << Text << "\" (caption \"" << Caption << "\", flags "
                  << Flags << ")";
    return IDOK;
}

TMessageBoxRecorder::TMessageBoxRecorder() {
    // The lambda holds this, so the destructor must replace it before Boxes and Answers go.
    Application->MessageBoxAnswerer = [this](const String& Text, const String& Caption, unsigned Flags) {
        Boxes.push_back({Text, Caption, Flags});
        size_t I = Boxes.size() - 1;
        // With Answers = {IDCANCEL}, the first box gets IDCANCEL and a second gets IDOK.
        return I < Answers.size() ? Answers[I] : IDOK;
    };
}

TMessageBoxRecorder::~TMessageBoxRecorder() { Application->MessageBoxAnswerer = UnexpectedMessageBox; }

TTimeZoneScope::TTimeZoneScope(const char* Rules) {
    const char* Was = std::getenv("TZ");
    FHad = Was != nullptr;
    // Copied, because setenv may invalidate the pointer from getenv; FHad keeps an unset TZ apart
    // from an empty one.
    FWas = Was ? Was : "";
    setenv("TZ", Rules, 1);
    // The C library takes up the changed TZ here.
    tzset();
}

TTimeZoneScope::~TTimeZoneScope() {
    if (FHad) setenv("TZ", FWas.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs) {
    QElapsedTimer Timer;
    Timer.start();
    // The condition is tested before the clock, so it is checked at least once even with a zero
    // timeout.
    while (!Condition()) {
        if (Timer.elapsed() > TimeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

QWidget* WidgetOf(TWinControl* Control) { return NativeClient(Control); }

TColor SurfacePixel(TWinControl* Control, int X, int Y) {
    // What the window shows, rendered now, with its windowed children.
    QWidget* W = NativeClient(Control);
    if (!W) return clNone;
    const QImage Shown = W->grab().toImage();
    // A point outside the image gives clNone, as a missing widget does.
    if (!Shown.valid(X, Y)) return clNone;
    return ColorOf(Shown.pixel(X, Y));
}

double Ratio() { return qApp->devicePixelRatio(); }

// Alpha is dropped.
TColor ColorOf(QRgb Value) { return RGB(qRed(Value), qGreen(Value), qBlue(Value)); }

void MouseMove(QWidget* Widget, int X, int Y) {
    // QTest's event does not move the cursor itself, so it is placed first for code that asks
    // QCursor for the position.
    QCursor::setPos(Widget->mapToGlobal(QPoint(X, Y)));
    QTest::mouseMove(Widget, QPoint(X, Y));
}

void MousePress(QWidget* Widget, int X, int Y) {
    QCursor::setPos(Widget->mapToGlobal(QPoint(X, Y)));
    QTest::mousePress(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(X, Y));
}

void MouseRelease(QWidget* Widget, int X, int Y) {
    QCursor::setPos(Widget->mapToGlobal(QPoint(X, Y)));
    QTest::mouseRelease(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(X, Y));
}

void KeyClick(QWidget* Widget, int Key, bool Shift) {
    // Keys go to the window's focus widget, and to Widget only when there is none.
    QWidget* Target = Widget->window()->focusWidget();
    QTest::keyClick(Target ? Target : Widget, Qt::Key(Key), Shift ? Qt::ShiftModifier : Qt::NoModifier);
}

void CtrlKeyClick(QWidget* Widget, int Key) {
    QWidget* Target = Widget->window()->focusWidget();
    QTest::keyClick(Target ? Target : Widget, Qt::Key(Key), Qt::ControlModifier);
}

void MouseClick(QWidget* Widget, int X, int Y) {
    MousePress(Widget, X, Y);
    MouseRelease(Widget, X, Y);
}

void MouseDoubleClick(QWidget* Widget, int X, int Y) {
    QCursor::setPos(Widget->mapToGlobal(QPoint(X, Y)));
    QTest::mouseDClick(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(X, Y));
}
