/*
 * Turns Qt timer events into WM_TIMER messages for a window procedure. A helper QObject receives
 * the tick, SystemTimer maps Qt's timer number back to the caller's through FTimers, and Perform
 * runs the procedure and returns its result. The procedure may destroy the window during a tick,
 * so the QObject can outlive it.
 */
#include "toolkit/MessageWindow.h"

#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <cstdint>

#include "toolkit/private/Dispatch.h"

class TMessageObject : public QObject {
public:
    explicit TMessageObject(TMessageWindow* Window) : FWindow(Window) {}
    void Detach() { FWindow = nullptr; }
    bool InTick() const { return FDepth > 0; }

protected:
    void timerEvent(QTimerEvent* Event) override {
        ++FDepth;
        SafeCall([&] {
            if (FWindow) FWindow->SystemTimer(Event->timerId());
        });
        --FDepth;
    }

private:
    TMessageWindow* FWindow;
    // A count, not a flag: a handler that runs its own event loop can be ticked again within the
    // first tick.
    int FDepth = 0;
};

TMessageWindow::TMessageWindow(TWndMethod WndProc)
    : FWndProc(std::move(WndProc)), FObject(std::make_unique<TMessageObject>(this)) {}

TMessageWindow::~TMessageWindow() {
    for (auto& [Id, SystemId] : FTimers) FObject->killTimer(SystemId);
    // A window released by its own tick must outlive the event being handled.
    if (FObject->InTick()) {
        FObject->Detach();
        FObject.release()->deleteLater();
    }
}

bool TMessageWindow::SetTimer(uintptr_t Id, unsigned Interval) {
    KillTimer(Id);
    // startTimer takes an int here, so a longer interval is capped at INT32_MAX instead of turning
    // negative.
    int SystemId = FObject->startTimer(int(std::min<unsigned>(Interval, INT32_MAX)), Qt::CoarseTimer);
    if (SystemId == 0) return false;
    FTimers[Id] = SystemId;
    return true;
}

bool TMessageWindow::KillTimer(uintptr_t Id) {
    auto It = FTimers.find(Id);
    if (It == FTimers.end()) return false;
    FObject->killTimer(It->second);
    FTimers.erase(It);
    return true;
}

intptr_t TMessageWindow::Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    TMessage M{Msg, WParam, LParam, 0};
    // A copy runs: the procedure may release this window, and its own function with it.
    if (const TWndMethod Proc = FWndProc) Proc(M);
    else DefWindowProc(M);
    return M.Result;
}

void TMessageWindow::SystemTimer(int SystemId) {
    for (auto& [Id, Running] : FTimers)
        if (Running == SystemId) {
            Perform(WM_TIMER, intptr_t(Id), 0);
            // Leave at once: the procedure may have changed FTimers or destroyed this window, so
            // the loop must not go on.
            return;
        }
}

void DefWindowProc(TMessage& Message) { Message.Result = 0; }
