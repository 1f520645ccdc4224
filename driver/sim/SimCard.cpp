/*
 * Models a card as a window of byte registers, dispatched by offset: stored bytes live in FRegs,
 * the others are computed from converter, interrupt and watchdog state. Each byte access first
 * brings the watchdog up to the caller's clock. Events only set bits in FIrqStatus, which stay
 * until acknowledged.
 */
#include "driver/sim/SimCard.h"

#include "driver/sim/SimSignal.h"

namespace HWSim {

namespace {

constexpr uint32_t FirstBase = 0xE000;
constexpr uint32_t BaseStride = 0x100;
constexpr uint8_t Revision = 3;

bool Within(uint32_t Offset, uint32_t Register, uint32_t Width) {
    return Offset >= Register && Offset < Register + Width;
}

uint8_t ByteOf(uint32_t Value, uint32_t Index) { return static_cast<uint8_t>(Value >> (8 * Index)); }

// Registers that simply hold what was written.
bool IsStorage(uint32_t Offset) {
    return Within(Offset, HW_REG_DAC0, 2) || Within(Offset, HW_REG_DAC1, 2) || Within(Offset, HW_REG_DIO_OUT, 4) ||
           Offset == HW_REG_IRQ_ENABLE || Within(Offset, HW_REG_SCRATCH, 4);
}

}  // namespace

TSimCard::TSimCard(int Index, uint32_t DeadChannels) : FIndex(Index), FDeadChannels(DeadChannels) {}

uint32_t TSimCard::Base() const { return FirstBase + BaseStride * static_cast<uint32_t>(FIndex); }

// The whole access must fit in the window. Testing the lower bound first keeps the unsigned
// subtraction from wrapping.
bool TSimCard::Decodes(uint32_t Port, uint32_t Width) const {
    return Port >= Base() && Port - Base() <= HW_REG_WINDOW - Width;
}

uint32_t TSimCard::Inputs() const {
    // A loopback plug: each input line reads its output line.
    return uint32_t{FRegs[HW_REG_DIO_OUT]} | uint32_t{FRegs[HW_REG_DIO_OUT + 1]} << 8 |
           uint32_t{FRegs[HW_REG_DIO_OUT + 2]} << 16 | uint32_t{FRegs[HW_REG_DIO_OUT + 3]} << 24;
}

uint8_t TSimCard::ReadByte(uint32_t Offset, int64_t NowMs) {
    Update(NowMs);
    if (Within(Offset, HW_REG_ID, 2)) return ByteOf(HW_DEVICE_ID, Offset - HW_REG_ID);
    if (Offset == HW_REG_REVISION) return Revision;
    if (Offset == HW_REG_ADC_CHANNEL) return FRegs[Offset];
    if (Offset == HW_REG_ADC_STATUS) return FAdcStatus;
    if (Within(Offset, HW_REG_ADC_DATA, 2)) {
        // Reading either data byte clears the done bit, but FAdcData stays, so the second byte of
        // a 16-bit read is still right.
        FAdcStatus &= static_cast<uint8_t>(~HW_ADC_DONE);
        return ByteOf(FAdcData, Offset - HW_REG_ADC_DATA);
    }
    if (Within(Offset, HW_REG_DIO_IN, 4)) return ByteOf(Inputs(), Offset - HW_REG_DIO_IN);
    if (Offset == HW_REG_IRQ_STATUS) return FIrqStatus;
    if (IsStorage(Offset)) return FRegs[Offset];
    return 0;
}

void TSimCard::WriteByte(uint32_t Offset, uint8_t Value, int64_t NowMs) {
    Update(NowMs);
    if (Offset == HW_REG_ADC_CHANNEL) {
        // The mask keeps the channel a valid index into FConversions: writing 0x13 selects channel
        // 3.
        FRegs[Offset] = Value & 0x0F;
    } else if (Offset == HW_REG_ADC_START) {
        Convert(NowMs);
    } else if (Offset == HW_REG_IRQ_STATUS) {
        // Writing a 1 clears that bit: 0x05 written over 0x07 leaves 0x02.
        AcknowledgeIrq(Value);
    } else if (IsStorage(Offset)) {
        const uint32_t Before = Inputs();
        FRegs[Offset] = Value;
        // Writing the same output value again changes no input and raises nothing.
        if (Inputs() != Before) FIrqStatus |= HW_IRQ_COS;
    }
}

void TSimCard::Convert(int64_t NowMs) {
    const int Channel = FRegs[HW_REG_ADC_CHANNEL];
    if (FDeadChannels & (uint32_t{1} << Channel)) {
        FAdcStatus = HW_ADC_TIMEOUT;
        FAdcData = 0xFFFF;
    } else {
        FAdcStatus = HW_ADC_DONE;
        // The count gives each conversion its own noise; dead channels do not advance it.
        FAdcData = AdcCode(FIndex, Channel, NowMs, FConversions[Channel]++);
    }
    // Raised for a dead channel too, so a caller waiting for the end of conversion wakes and can
    // read the timeout status.
    FIrqStatus |= HW_IRQ_ADC;
}

void TSimCard::Update(int64_t NowMs) {
    if (FWatchdog.Update(NowMs)) FIrqStatus |= HW_IRQ_WDG;
}

}  // namespace HWSim
