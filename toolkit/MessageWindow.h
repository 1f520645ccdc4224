#pragma once
// TMessageWindow: an invisible window that only receives messages, with window timers.
// Its window procedure gets WM_TIMER (first parameter the timer's number) on the
// user-interface thread, between other events; a tick that comes late is delivered once.

#include <functional>
#include <map>
#include <memory>

#include "toolkit/Types.h"

using TWndMethod = std::function<void(TMessage& Message)>;

class TMessageObject;

class TMessageWindow {
public:
    explicit TMessageWindow(TWndMethod WndProc);
    ~TMessageWindow();
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;

    // Starts timer Id with a period of Interval milliseconds, replacing one of the same
    // number. False when the system refuses the timer.
    bool SetTimer(uintptr_t Id, unsigned Interval);
    // Stops timer Id; false when it was not running.
    bool KillTimer(uintptr_t Id);
    bool TimerActive(uintptr_t Id) const { return FTimers.count(Id) != 0; }

    // Sends a message synchronously to the window procedure and returns its result.
    intptr_t Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam);

    // Toolkit use: a system timer went off.
    void SystemTimer(int SystemId);

private:
    TWndMethod FWndProc;
    std::unique_ptr<TMessageObject> FObject;
    std::map<uintptr_t, int> FTimers;  // our number to the system's
};

// What a window procedure does with a message it does not handle: nothing, result 0.
void DefWindowProc(TMessage& Message);
