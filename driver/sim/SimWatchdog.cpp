/*
 * Keeps one watchdog's state: Init makes it ready, Start and Pet record a time, and Update
 * compares the caller's clock with the deadline that TripTime derives from it. Calls that don't
 * fit the state return HW_ERR_STATE and change nothing. After a trip, Start and Pet are refused
 * until Stop or Init brings it back to stopped.
 */
#include "driver/sim/SimWatchdog.h"

#include "driver/HWLINKDefs.h"

namespace HWSim {

namespace {

constexpr int32_t DefaultTimeoutMs = 10000;
constexpr int32_t DefaultResetDurationMs = 200;
constexpr int32_t MaxTimeoutMs = 3600000;
constexpr int32_t MaxResetDurationMs = 10000;

}  // namespace

int32_t TSimWatchdog::Init() {
    FState = EState::Stopped;
    FTimeoutMs = DefaultTimeoutMs;
    FResetDurationMs = DefaultResetDurationMs;
    FRebootRequested = false;
    return HW_OK;
}

int32_t TSimWatchdog::SetDuration(int32_t& Field, int32_t Milliseconds, int32_t MaxMs) {
    if (FState == EState::Uninitialised) return HW_ERR_STATE;
    if (Milliseconds < 1 || Milliseconds > MaxMs) return HW_ERR_ARG;
    Field = Milliseconds;
    return HW_OK;
}

int32_t TSimWatchdog::SetTimeout(int32_t Milliseconds) { return SetDuration(FTimeoutMs, Milliseconds, MaxTimeoutMs); }

int32_t TSimWatchdog::SetResetDuration(int32_t Milliseconds) {
    return SetDuration(FResetDurationMs, Milliseconds, MaxResetDurationMs);
}

bool TSimWatchdog::Startable() const { return FState == EState::Stopped || FState == EState::Running; }

// Starting again while running is allowed and restarts the count from NowMs.
int32_t TSimWatchdog::Start(int64_t NowMs) {
    if (!Startable()) return HW_ERR_STATE;
    FState = EState::Running;
    FLastPetMs = NowMs;
    return HW_OK;
}

int32_t TSimWatchdog::Pet(int64_t NowMs) {
    if (!Startable()) return HW_ERR_STATE;
    // A pet while stopped succeeds but records nothing.
    if (FState == EState::Running) FLastPetMs = NowMs;
    return HW_OK;
}

int32_t TSimWatchdog::Stop() {
    if (FState == EState::Uninitialised) return HW_ERR_STATE;
    FState = EState::Stopped;
    return HW_OK;
}

void TSimWatchdog::Close() { *this = TSimWatchdog(); }

bool TSimWatchdog::Update(int64_t NowMs) {
    const std::optional<int64_t> Trip = TripTime();
    if (!Trip || NowMs < *Trip) return false;
    // Leaving Running empties TripTime, so a trip is reported once.
    FState = EState::Tripped;
    return true;
}

std::optional<int64_t> TSimWatchdog::TripTime() const {
    if (FState != EState::Running) return std::nullopt;
    // A pet at 5000 with a timeout of 10000 trips at 15000; changing the timeout to 2000 during
    // the run moves that to 7000.
    return FLastPetMs + FTimeoutMs;
}

uint32_t TSimWatchdog::Status() const {
    uint32_t Bits = FRebootRequested ? HW_WDG_REBOOT_REQUESTED : 0;
    switch (FState) {
        case EState::Uninitialised: break;
        case EState::Stopped: Bits |= HW_WDG_READY; break;
        case EState::Running: Bits |= HW_WDG_READY | HW_WDG_RUNNING; break;
        case EState::Tripped: Bits |= HW_WDG_READY | HW_WDG_TRIPPED; break;
    }
    return Bits;
}

}  // namespace HWSim
