#pragma once

// What a caller of the maker's HWLINK.dll needs besides the entry points themselves:
// result codes, the card's register map, the watchdog's status bits, and the type of
// every entry point. The entry points' behaviour is described in driver/sim/HWLINK.h.
// This header declares no functions, so it can sit beside the run-time binding, whose
// entry variables carry the entry points' names.

#include <cstdint>

// Results of the entry points that return a status. Negative values are errors.
inline constexpr int32_t HW_OK = 0;
inline constexpr int32_t HW_ERR_CARD = -1;     // no card with that index
inline constexpr int32_t HW_ERR_ARG = -2;      // an argument out of range, or a null out-pointer
inline constexpr int32_t HW_ERR_TIMEOUT = -3;  // a wait ended without its event
inline constexpr int32_t HW_ERR_ABORTED = -4;  // a wait ended by AbortRequest or CloseCard
inline constexpr int32_t HW_ERR_STATE = -5;    // not allowed in the watchdog's present state

// Identity reported by QueryCardInfo.
inline constexpr uint16_t HW_VENDOR_ID = 0x4B45;
inline constexpr uint16_t HW_DEVICE_ID = 0x016A;
inline constexpr int32_t HW_MAX_CARDS = 16;

// The longest that any wait lasts, whatever timeout it is given.
inline constexpr int32_t HW_MAX_WAIT_MS = 10000;

// Each card decodes a window of HW_REG_WINDOW I/O ports from its base address (BAR 0).
// Multi-byte registers are little-endian. An access of any width may start at any
// offset, but must lie wholly inside one card's window: elsewhere nothing answers, reads
// return all ones and writes are lost. Offsets inside the window that name no register
// read as 0 and ignore writes.
inline constexpr uint32_t HW_REG_WINDOW = 0x40;

inline constexpr uint32_t HW_REG_ID = 0x00;           // 16 bit, read only: HW_DEVICE_ID
inline constexpr uint32_t HW_REG_REVISION = 0x02;     // 8 bit, read only
inline constexpr uint32_t HW_REG_ADC_CHANNEL = 0x04;  // 8 bit: channel select, bits 0-3
inline constexpr uint32_t HW_REG_ADC_START = 0x05;    // 8 bit, write any value: convert the selected channel
inline constexpr uint32_t HW_REG_ADC_STATUS = 0x06;   // 8 bit, read only: HW_ADC_* bits
inline constexpr uint32_t HW_REG_ADC_DATA = 0x08;     // 16 bit, read only: last code; reading clears HW_ADC_DONE
inline constexpr uint32_t HW_REG_DAC0 = 0x0C;         // 16 bit: output code of D/A channel 0
inline constexpr uint32_t HW_REG_DAC1 = 0x0E;         // 16 bit: output code of D/A channel 1
inline constexpr uint32_t HW_REG_DIO_OUT = 0x10;      // 32 bit: digital output latch
inline constexpr uint32_t HW_REG_DIO_IN = 0x14;       // 32 bit, read only: digital inputs
inline constexpr uint32_t HW_REG_IRQ_STATUS = 0x18;   // 8 bit: HW_IRQ_* bits pending; write 1s to clear them
inline constexpr uint32_t HW_REG_IRQ_ENABLE = 0x19;   // 8 bit: HW_IRQ_* bits that WaitForIRQ waits for
inline constexpr uint32_t HW_REG_SCRATCH = 0x1C;      // 32 bit: free for the caller, no effect

inline constexpr int32_t HW_ADC_CHANNELS = 16;

// HW_REG_ADC_STATUS. A conversion ends with HW_ADC_DONE (the code is in HW_REG_ADC_DATA)
// or with HW_ADC_TIMEOUT (the channel gave no reading; HW_REG_ADC_DATA holds 0xFFFF).
// A caller polls for one of the two a bounded number of times: a port where no card
// answers reads 0xFF, which sets every bit at once.
inline constexpr uint8_t HW_ADC_BUSY = 0x01;
inline constexpr uint8_t HW_ADC_DONE = 0x02;
inline constexpr uint8_t HW_ADC_TIMEOUT = 0x04;

// HW_REG_IRQ_STATUS and HW_REG_IRQ_ENABLE.
inline constexpr uint8_t HW_IRQ_ADC = 0x01;  // a conversion ended
inline constexpr uint8_t HW_IRQ_COS = 0x02;  // a digital input changed state
inline constexpr uint8_t HW_IRQ_WDG = 0x04;  // the watchdog tripped

// WDGReadStatus.
inline constexpr uint32_t HW_WDG_READY = 0x01;             // WDGInit was called
inline constexpr uint32_t HW_WDG_RUNNING = 0x02;           // counting down
inline constexpr uint32_t HW_WDG_TRIPPED = 0x04;           // not petted in time
inline constexpr uint32_t HW_WDG_REBOOT_REQUESTED = 0x08;  // EmergencyReboot was called

// The entry points' types, in the order in which the binding looks them up.
using TGetNumCards = int32_t (*)();
using TQueryCardInfo = int32_t (*)(int32_t Card, uint16_t* VendorId, uint16_t* DeviceId, uint32_t* Serial, int32_t* Bus,
                                   int32_t* Slot, char* Name, int32_t NameSize);
using TQueryBARBase = int32_t (*)(int32_t Card, int32_t Bar, uint32_t* Base);
using TWaitForIRQ = int32_t (*)(int32_t Card, int32_t TimeoutMs);
using TCOSWaitForIRQ = int32_t (*)(int32_t Card, int32_t TimeoutMs, uint32_t* Inputs);
using TWDGHandleIRQ = int32_t (*)(int32_t Card, int32_t TimeoutMs);
using TAbortRequest = int32_t (*)(int32_t Card);
using TCloseCard = int32_t (*)(int32_t Card);
using TWDGInit = int32_t (*)(int32_t Card);
using TWDGSetTimeout = int32_t (*)(int32_t Card, int32_t Milliseconds);
using TWDGSetResetDuration = int32_t (*)(int32_t Card, int32_t Milliseconds);
using TWDGPet = int32_t (*)(int32_t Card);
using TWDGReadTemp = int32_t (*)(int32_t Card, int32_t* TenthsCelsius);
using TWDGReadStatus = int32_t (*)(int32_t Card, uint32_t* Status);
using TWDGStart = int32_t (*)(int32_t Card);
using TWDGStop = int32_t (*)(int32_t Card);
using TEmergencyReboot = int32_t (*)(int32_t Card);
using TInPortB = uint8_t (*)(uint32_t Port);
using TOutPortB = void (*)(uint32_t Port, uint8_t Value);
using TInPort = uint16_t (*)(uint32_t Port);
using TOutPort = void (*)(uint32_t Port, uint16_t Value);
using TInPortL = int32_t (*)(uint32_t Port);
using TOutPortL = void (*)(uint32_t Port, int32_t Value);
using TInPortDWord = uint32_t (*)(uint32_t Port);
using TOutPortDWord = void (*)(uint32_t Port, uint32_t Value);
using TRelInPortB = uint8_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortB = void (*)(int32_t Card, uint32_t Offset, uint8_t Value);
using TRelInPort = uint16_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPort = void (*)(int32_t Card, uint32_t Offset, uint16_t Value);
using TRelInPortL = int32_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortL = void (*)(int32_t Card, uint32_t Offset, int32_t Value);
using TRelInPortDWord = uint32_t (*)(int32_t Card, uint32_t Offset);
using TRelOutPortDWord = void (*)(int32_t Card, uint32_t Offset, uint32_t Value);
