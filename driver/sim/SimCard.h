#pragma once

// One simulated card: its register window, A/D converter, digital lines, interrupt
// latch and watchdog. Not locked: the stand-in's system serialises every call.

#include "driver/HWLINKDefs.h"
#include "driver/sim/SimWatchdog.h"

#include <array>
#include <cstdint>

namespace HWSim {

class TSimCard {
public:
    TSimCard(int Index, uint32_t DeadChannels);

    int Index() const { return FIndex; }
    uint32_t Base() const;
    bool Decodes(uint32_t Port, uint32_t Width) const;

    // One byte of the register window, with the register's side effects. Wider accesses are
    // made of these, lowest address first, so a 16-bit write to HW_REG_ADC_CHANNEL selects
    // the channel before its high byte starts the conversion.
    uint8_t ReadByte(uint32_t Offset, int64_t NowMs);
    void WriteByte(uint32_t Offset, uint8_t Value, int64_t NowMs);

    uint8_t PendingIrq() const { return FIrqStatus; }
    uint8_t EnabledIrq() const { return FRegs[HW_REG_IRQ_ENABLE]; }
    void AcknowledgeIrq(uint8_t Bits) { FIrqStatus &= static_cast<uint8_t>(~Bits); }
    uint32_t Inputs() const;

    TSimWatchdog& Watchdog() { return FWatchdog; }
    // Trips the watchdog if its time has come, and raises its interrupt.
    void Update(int64_t NowMs);

    // Bookkeeping of the waits in progress on this card, kept by the system.
    int Waiters = 0;
    uint64_t AbortGeneration = 0;
    bool AbortLatched = false;

private:
    void Convert(int64_t NowMs);

    int FIndex;
    uint32_t FDeadChannels;
    // Plain storage registers live here at their own offsets; the rest are computed.
    std::array<uint8_t, HW_REG_WINDOW> FRegs{};
    uint8_t FAdcStatus = 0;
    uint16_t FAdcData = 0;
    uint8_t FIrqStatus = 0;
    std::array<uint32_t, HW_ADC_CHANNELS> FConversions{};
    TSimWatchdog FWatchdog;
};

}  // namespace HWSim
