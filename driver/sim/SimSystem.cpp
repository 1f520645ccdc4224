/*
 * Owns the simulated cards and puts every access to their state behind one mutex. Calls look a
 * card up, act on it under the lock and, where a wait might be affected, signal the one condition
 * variable shared by all cards. Wait sleeps on that variable and rechecks its own card at each
 * wake. Time is the steady clock plus whatever AdvanceClock has added, so watchdog trips are
 * noticed when a card is next updated, not by a timer thread.
 */
#include "driver/sim/SimSystem.h"

#include "driver/sim/SimConfig.h"
#include "driver/sim/SimSignal.h"

#include <algorithm>
#include <cstring>

namespace HWSim {

namespace {

// Width 4 is a case of its own because shifting a 32-bit value by 32 is undefined; width 2 gives
// 0xFFFF.
constexpr uint32_t AllOnes(uint32_t Width) { return Width >= 4 ? 0xFFFFFFFFu : (uint32_t{1} << (8 * Width)) - 1; }

// Acknowledges an interrupt source when it is pending; true when it was.
bool TakeIrq(TSimCard& Card, uint8_t Bit) {
    if (!(Card.PendingIrq() & Bit)) return false;
    Card.AcknowledgeIrq(Bit);
    return true;
}

constexpr const char* CardName = "Kestrel-16A";
constexpr uint32_t FirstSerial = 1600101;
constexpr int32_t CardBus = 3;
constexpr int32_t FirstSlot = 4;

}  // namespace

TSimSystem& TSimSystem::Instance() {
    static TSimSystem System;
    return System;
}

TSimSystem::TSimSystem() : FStart(std::chrono::steady_clock::now()) {
    const TSimConfig Config = ReadSimConfig();
    // Cards are added in order, so a card's number is its position. They must not move afterwards:
    // Wait keeps a pointer to its card while it sleeps with the lock released.
    FCards.reserve(static_cast<std::size_t>(Config.CardCount));
    for (int Index = 0; Index < Config.CardCount; ++Index) FCards.emplace_back(Index, Config.DeadChannels);
}

// Call with FMutex held, since AdvanceClock changes FAdvancedMs under it.
int64_t TSimSystem::NowMs() const {
    const auto Elapsed = std::chrono::steady_clock::now() - FStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed).count() + FAdvancedMs;
}

TSimCard* TSimSystem::Find(int32_t Card) {
    if (Card < 0 || Card >= CardCount()) return nullptr;
    TSimCard& Found = FCards[static_cast<std::size_t>(Card)];
    // Applies a trip that is already due before the caller acts, so a late pet meets a tripped
    // watchdog instead of rescuing it.
    Found.Update(NowMs());
    return &Found;
}

// Does not update the card found; its byte accesses do that themselves.
TSimCard* TSimSystem::Decoder(uint32_t Port, uint32_t Width) {
    for (TSimCard& Card : FCards)
        if (Card.Decodes(Port, Width)) return &Card;
    return nullptr;
}

int32_t TSimSystem::QueryCardInfo(int32_t Card, uint16_t* VendorId, uint16_t* DeviceId, uint32_t* Serial, int32_t* Bus,
                                  int32_t* Slot, char* Name, int32_t NameSize) {
    // Takes no lock, as only the card count and constants are read.
    if (Card < 0 || Card >= CardCount()) return HW_ERR_CARD;
    if (NameSize < 0 || (Name == nullptr && NameSize > 0)) return HW_ERR_ARG;
    if (VendorId) *VendorId = HW_VENDOR_ID;
    if (DeviceId) *DeviceId = HW_DEVICE_ID;
    if (Serial) *Serial = FirstSerial + static_cast<uint32_t>(Card);
    if (Bus) *Bus = CardBus;
    if (Slot) *Slot = FirstSlot + Card;
    if (NameSize > 0) {
        // With NameSize 5 this is min(11, 4), so Name receives "Kest" and the NUL.
        const std::size_t Length = std::min(std::strlen(CardName), static_cast<std::size_t>(NameSize) - 1);
        std::memcpy(Name, CardName, Length);
        Name[Length] = '\0';
    }
    return HW_OK;
}

// For actions that cannot end or shorten a wait, so nobody is woken. The lock is held while Action
// runs.
template <class TAction>
int32_t TSimSystem::OnCard(int32_t Card, TAction Action) {
    std::lock_guard Lock(FMutex);
    TSimCard* Found = Find(Card);
    return Found ? Action(*Found) : HW_ERR_CARD;
}

template <class TAction>
int32_t TSimSystem::ChangeCard(int32_t Card, TAction Action) {
    std::lock_guard Lock(FMutex);
    TSimCard* Found = Find(Card);
    if (Found == nullptr) return HW_ERR_CARD;
    const int32_t Result = Action(*Found);
    // Waits on other cards wake too; each rechecks its own card and goes back to sleep.
    FChanged.notify_all();
    return Result;
}

int32_t TSimSystem::QueryBARBase(int32_t Card, int32_t Bar, uint32_t* Base) {
    return OnCard(Card, [&](TSimCard& Found) {
        // The card is checked first, so a bad card with a bad Bar gives HW_ERR_CARD.
        if (Bar != 0 || Base == nullptr) return HW_ERR_ARG;
        *Base = Found.Base();
        return HW_OK;
    });
}

// Lowest address first: bytes 0x34 then 0x12 give 0x1234. Register side effects happen in that
// order.
uint32_t TSimSystem::Read(TSimCard& Card, uint32_t Offset, uint32_t Width) {
    uint32_t Value = 0;
    for (uint32_t Byte = 0; Byte < Width; ++Byte)
        Value |= uint32_t{Card.ReadByte(Offset + Byte, NowMs())} << (8 * Byte);
    return Value;
}

void TSimSystem::Write(TSimCard& Card, uint32_t Offset, uint32_t Width, uint32_t Value) {
    for (uint32_t Byte = 0; Byte < Width; ++Byte)
        Card.WriteByte(Offset + Byte, static_cast<uint8_t>(Value >> (8 * Byte)), NowMs());
    // Waiters run only once the lock is released, so they see the whole write, never half of a
    // 32-bit output change.
    FChanged.notify_all();
}

uint32_t TSimSystem::ReadPort(uint32_t Port, uint32_t Width) {
    std::lock_guard Lock(FMutex);
    TSimCard* Card = Decoder(Port, Width);
    return Card ? Read(*Card, Port - Card->Base(), Width) : AllOnes(Width);
}

void TSimSystem::WritePort(uint32_t Port, uint32_t Width, uint32_t Value) {
    std::lock_guard Lock(FMutex);
    if (TSimCard* Card = Decoder(Port, Width)) Write(*Card, Port - Card->Base(), Width, Value);
}

uint32_t TSimSystem::ReadRelative(int32_t Card, uint32_t Offset, uint32_t Width) {
    std::lock_guard Lock(FMutex);
    TSimCard* Found = Find(Card);
    // Comparing against the window less the width avoids Offset + Width, which would wrap for
    // offsets near 0xFFFFFFFF and let them through.
    if (Found == nullptr || Offset > HW_REG_WINDOW - Width) return AllOnes(Width);
    return Read(*Found, Offset, Width);
}

void TSimSystem::WriteRelative(int32_t Card, uint32_t Offset, uint32_t Width, uint32_t Value) {
    std::lock_guard Lock(FMutex);
    TSimCard* Found = Find(Card);
    if (Found != nullptr && Offset <= HW_REG_WINDOW - Width) Write(*Found, Offset, Width, Value);
}

// Tests once, without blocking, whether a wait is satisfied. Irq leaves the bits pending; the
// other two kinds consume theirs, so one event satisfies one waiter.
bool TSimSystem::Take(TSimCard& Card, EWait Kind, uint32_t* Inputs, int32_t& Result) {
    switch (Kind) {
        case EWait::Irq: Result = Card.PendingIrq() & Card.EnabledIrq(); return Result != 0;
        case EWait::ChangeOfState:
            if (!TakeIrq(Card, HW_IRQ_COS)) return false;
            *Inputs = Card.Inputs();
            Result = HW_OK;
            return true;
        case EWait::Watchdog:
            if (!TakeIrq(Card, HW_IRQ_WDG)) return false;
            Result = HW_OK;
            return true;
    }
    return false;
}

int32_t TSimSystem::Wait(int32_t Card, int32_t TimeoutMs, EWait Kind, uint32_t* Inputs) {
    using namespace std::chrono;
    std::unique_lock Lock(FMutex);
    TSimCard* Found = Find(Card);
    if (Found == nullptr) return HW_ERR_CARD;
    if (Kind == EWait::ChangeOfState && Inputs == nullptr) return HW_ERR_ARG;
    // A latched abort is used up by the first wait to arrive, even if an interrupt is already
    // pending.
    if (Found->AbortLatched) {
        Found->AbortLatched = false;
        return HW_ERR_ABORTED;
    }
    const auto Deadline = steady_clock::now() + milliseconds(std::clamp(TimeoutMs, 0, HW_MAX_WAIT_MS));
    // Each wait remembers the generation it began with, so one abort ends all the waits in
    // progress; a flag would be cleared by the first to see it.
    const uint64_t Generation = Found->AbortGeneration;
    ++Found->Waiters;
    int32_t Result = HW_ERR_TIMEOUT;
    for (;;) {
        Found->Update(NowMs());
        // Tested before Take, so an aborted wait leaves the interrupt pending for the next one.
        if (Found->AbortGeneration != Generation) {
            Result = HW_ERR_ABORTED;
            break;
        }
        // Comes before the deadline test, so a timeout of 0 still polls once.
        if (Take(*Found, Kind, Inputs, Result)) break;
        const auto Now = steady_clock::now();
        if (Now >= Deadline) {
            // Set again because Take stores 0 in Result when no enabled interrupt is pending.
            Result = HW_ERR_TIMEOUT;
            break;
        }
        // A running watchdog trips by the clock alone, with no call to wake the wait.
        auto Wake = Deadline;
        // With a trip 300 ms off and 1000 ms left, the wait wakes after 301 ms. The extra
        // millisecond keeps rounding to whole milliseconds from waking it just short of the trip.
        if (const auto Trip = Found->Watchdog().TripTime())
            Wake = std::min(Wake, Now + milliseconds(std::max<int64_t>(*Trip - NowMs(), 0) + 1));
        FChanged.wait_until(Lock, Wake);
    }
    --Found->Waiters;
    return Result;
}

int32_t TSimSystem::Abort(int32_t Card) {
    return ChangeCard(Card, [](TSimCard& Found) {
        // With a wait in progress nothing is latched, so later waits are unaffected.
        if (Found.Waiters > 0) ++Found.AbortGeneration;
        else Found.AbortLatched = true;
        return HW_OK;
    });
}

int32_t TSimSystem::Close(int32_t Card) {
    return ChangeCard(Card, [](TSimCard& Found) {
        // Harmless with no waiters, as a later wait starts from the new generation. Clearing the
        // latch lets the next wait run normally.
        ++Found.AbortGeneration;
        Found.AbortLatched = false;
        Found.Watchdog().Close();
        return HW_OK;
    });
}

// Goes through ChangeCard because these operations can move the trip time, and sleeping waits must
// work out their wake time again.
int32_t TSimSystem::Watchdog(int32_t Card, EWatchdogOp Op) {
    return ChangeCard(Card, [&](TSimCard& Found) {
        TSimWatchdog& Dog = Found.Watchdog();
        switch (Op) {
            case EWatchdogOp::Init: return Dog.Init();
            case EWatchdogOp::Start: return Dog.Start(NowMs());
            case EWatchdogOp::Pet: return Dog.Pet(NowMs());
            case EWatchdogOp::Stop: return Dog.Stop();
            case EWatchdogOp::RequestReboot: Dog.RequestReboot(); break;
        }
        return HW_OK;
    });
}

int32_t TSimSystem::WatchdogSetTimeout(int32_t Card, int32_t Milliseconds) {
    return ChangeCard(Card, [&](TSimCard& Found) { return Found.Watchdog().SetTimeout(Milliseconds); });
}

// No wait depends on the reset duration, so OnCard is enough here, unlike for the timeout.
int32_t TSimSystem::WatchdogSetResetDuration(int32_t Card, int32_t Milliseconds) {
    return OnCard(Card, [&](TSimCard& Found) { return Found.Watchdog().SetResetDuration(Milliseconds); });
}

int32_t TSimSystem::WatchdogStatus(int32_t Card, uint32_t* Status) {
    return OnCard(Card, [&](TSimCard& Found) {
        if (Status == nullptr) return HW_ERR_ARG;
        *Status = Found.Watchdog().Status();
        return HW_OK;
    });
}

int32_t TSimSystem::Temperature(int32_t Card, int32_t* TenthsCelsius) {
    return OnCard(Card, [&](TSimCard&) {
        if (TenthsCelsius == nullptr) return HW_ERR_ARG;
        *TenthsCelsius = BoardTemperature(Card, NowMs());
        return HW_OK;
    });
}

void TSimSystem::AdvanceClock(int32_t Milliseconds) {
    if (Milliseconds <= 0) return;
    std::lock_guard Lock(FMutex);
    FAdvancedMs += Milliseconds;
    // Sleeping waits set their wake time by the old clock. Without this, a trip 10 s away would
    // still take 10 s to be noticed after an advance of 10000.
    FChanged.notify_all();
}

}  // namespace HWSim
