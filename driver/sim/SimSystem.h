#pragma once

// The simulated machine behind the exported entry points: the cards found at load time,
// the clock, and the lock and wake-up signal that every call goes through.

#include "driver/sim/SimCard.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace HWSim {

class TSimSystem {
public:
    enum class EWait { Irq, ChangeOfState, Watchdog };

    // Built on first use, from the environment.
    static TSimSystem& Instance();

    int32_t CardCount() const { return static_cast<int32_t>(FCards.size()); }
    int32_t QueryCardInfo(int32_t Card, uint16_t* VendorId, uint16_t* DeviceId, uint32_t* Serial, int32_t* Bus,
                          int32_t* Slot, char* Name, int32_t NameSize);
    int32_t QueryBARBase(int32_t Card, int32_t Bar, uint32_t* Base);

    // Width in bytes: 1, 2 or 4. All ones where no card answers.
    uint32_t ReadPort(uint32_t Port, uint32_t Width);
    void WritePort(uint32_t Port, uint32_t Width, uint32_t Value);
    uint32_t ReadRelative(int32_t Card, uint32_t Offset, uint32_t Width);
    void WriteRelative(int32_t Card, uint32_t Offset, uint32_t Width, uint32_t Value);

    // Inputs is filled for EWait::ChangeOfState only, and must then be given.
    int32_t Wait(int32_t Card, int32_t TimeoutMs, EWait Kind, uint32_t* Inputs);
    int32_t Abort(int32_t Card);
    int32_t Close(int32_t Card);

    enum class EWatchdogOp { Init, Start, Pet, Stop, RequestReboot };
    int32_t Watchdog(int32_t Card, EWatchdogOp Op);
    int32_t WatchdogSetTimeout(int32_t Card, int32_t Milliseconds);
    int32_t WatchdogSetResetDuration(int32_t Card, int32_t Milliseconds);
    int32_t WatchdogStatus(int32_t Card, uint32_t* Status);
    int32_t Temperature(int32_t Card, int32_t* TenthsCelsius);

    void AdvanceClock(int32_t Milliseconds);

private:
    TSimSystem();

    int64_t NowMs() const;
    // The card with that index, brought up to the present; nullptr when there is none.
    TSimCard* Find(int32_t Card);
    // Runs Action (TSimCard& to a result code) on that card under the lock; HW_ERR_CARD when
    // there is no such card.
    template <class TAction>
    int32_t OnCard(int32_t Card, TAction Action);
    // The same for an action that may end or answer a wait: wakes the waiting calls after it.
    template <class TAction>
    int32_t ChangeCard(int32_t Card, TAction Action);
    TSimCard* Decoder(uint32_t Port, uint32_t Width);
    uint32_t Read(TSimCard& Card, uint32_t Offset, uint32_t Width);
    void Write(TSimCard& Card, uint32_t Offset, uint32_t Width, uint32_t Value);
    // True when the wait's event is there; takes it and sets the result.
    bool Take(TSimCard& Card, EWait Kind, uint32_t* Inputs, int32_t& Result);

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::vector<TSimCard> FCards;
    std::chrono::steady_clock::time_point FStart;
    int64_t FAdvancedMs = 0;
};

}  // namespace HWSim
