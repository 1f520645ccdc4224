#pragma once
// The Qt widget behind a windowed control that paints itself: turns Qt's events into our
// messages, hit-tests the windowless children for pointer enter, leave, press and release
// where they are drawn, and paints the control and those children straight into the window.

#include <QPointer>
#include <QWidget>

#include "toolkit/Types.h"

class TControl;
class TWinControl;

class TControlWidget : public QWidget {
public:
    explicit TControlWidget(TWinControl* Control, QWidget* Parent = nullptr);
    ~TControlWidget() override;

    // The control is going: from now on this widget hears nothing and calls no one.
    void Detach() {
        FControl = nullptr;
        FMouseControl = nullptr;
        FCapture = nullptr;
    }
    // The client area of a form, which reports pointer enter and leave through its frame.
    void SetIsClient(bool Value) { FIsClient = Value; }
    TWinControl* Control() const { return FControl; }
    // A windowless child is going away or hiding: forget it as hover or capture target.
    void ForgetControl(TControl* Control);
    TControl* MouseControl() const { return FMouseControl; }
    // The pointer went on into a windowed child, where this widget hears nothing more of it:
    // the windowless child it was over is left.
    void LeaveWindowlessChild();

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    // The logical pixel under a pointer position that Qt reported: the one drawn on the
    // device pixel there.
    TPoint PixelAt(QPointF Reported) const;
    TControl* TargetAt(TPoint P) const;
    void TrackHover(TPoint P);
    // An open menu has taken the pointer: Qt reports a leave now and an enter when the menu
    // closes, though the pointer may not have moved. Neither counts; once the menu has
    // closed, where the pointer really is decides.
    void ResumeAfterPopup();
    void SendMouse(TControl* Target, uint32_t Msg, QMouseEvent* Event, TPoint P);

    TWinControl* FControl;
    TControl* FMouseControl = nullptr;
    TControl* FCapture = nullptr;
    bool FIsClient = false;
    bool FPopupGrab = false;
    friend class TPopupCloseWatch;
};

// Turns enter and leave of a native Qt control (a button, a text box) into our messages,
// shows its hint, opens its own context menu and tells its form when it takes the keyboard.
class TNativeEventFilter : public QObject {
public:
    explicit TNativeEventFilter(TControl* Control, QObject* Parent) : QObject(Parent), FControl(Control) {}
    void Detach() { FControl = nullptr; }
    // The control, until it goes.
    TControl* Control() const { return FControl; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TControl* FControl;
};

Qt::CursorShape ToQCursor(int Cursor);
