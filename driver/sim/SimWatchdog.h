#pragma once

// One card's watchdog. Time comes in from the caller (the stand-in's clock, in
// milliseconds), so the state changes only when asked and can be driven in steps.

#include <cstdint>
#include <optional>

namespace HWSim {

class TSimWatchdog {
public:
    int32_t Init();
    int32_t SetTimeout(int32_t Milliseconds);
    int32_t SetResetDuration(int32_t Milliseconds);
    int32_t Start(int64_t NowMs);
    int32_t Pet(int64_t NowMs);
    int32_t Stop();
    void Close();
    void RequestReboot() { FRebootRequested = true; }

    // Trips a running watchdog whose count has run out. True when it tripped just now.
    bool Update(int64_t NowMs);
    // When a running watchdog will trip if not petted; nothing otherwise.
    std::optional<int64_t> TripTime() const;
    uint32_t Status() const;

private:
    enum class EState { Uninitialised, Stopped, Running, Tripped };

    // Sets one of the durations after checking the state and the range 1 to MaxMs.
    int32_t SetDuration(int32_t& Field, int32_t Milliseconds, int32_t MaxMs);
    // Initialised and not tripped: it may start, and a pet counts.
    bool Startable() const;

    EState FState = EState::Uninitialised;
    int32_t FTimeoutMs = 0;
    int32_t FResetDurationMs = 0;
    int64_t FLastPetMs = 0;
    bool FRebootRequested = false;
};

}  // namespace HWSim
