#pragma once

// The entry points of HWLINK.dll, as this stand-in implements them. It simulates the
// maker's Kestrel-16A PCI cards for tests, demonstrations and machines without the
// hardware: nothing here touches real ports, and nothing reboots.
//
// Result codes, the register map and the status bits are in driver/HWLINKDefs.h. A program
// that binds the library at run time includes that header, not this one: these prototypes
// carry the same names as its entry variables.
//
// The stand-in reads two environment variables when it is loaded:
//   KESTREL_SIM_CARDS          number of simulated cards, 0 to 16 (larger values give 16,
//                              negative ones 0); unset, empty or not a number: 1.
//   KESTREL_SIM_DEAD_CHANNELS  "all", or a list of A/D channel numbers (0-15) separated by
//                              commas or spaces, that give no reading on every card; other
//                              items are ignored. A dead channel's conversion ends with
//                              HW_ADC_TIMEOUT in HW_REG_ADC_STATUS instead of HW_ADC_DONE.
//
// Cards are numbered from 0. Card n decodes the ports from 0xE000 + 0x100 * n. Every call
// is safe from any thread. Waits never last longer than their timeout, which is taken as
// 0 when negative and as HW_MAX_WAIT_MS when larger.
//
// A/D channels of a healthy card read a slow sine around mid-scale (0x8000): each channel
// has its own amplitude (1500 to 3750 codes), period (20 s to 40 s) and small offset, plus a
// few codes of noise, and never strays more than 4100 codes from mid-scale. A conversion
// ends at once; HW_ADC_BUSY is never seen.
//
// The watchdog of each card:
//   state           WDGInit  WDGStart  WDGPet             WDGStop  not petted in time
//   uninitialised   stopped  STATE     STATE              STATE    -
//   stopped         stopped  running   no effect          stopped  -
//   running         stopped  running   restarts the count stopped  tripped
//   tripped         stopped  STATE     STATE              stopped  -
// WDGSetTimeout and WDGSetResetDuration answer HW_ERR_STATE while uninitialised. WDGInit
// sets a timeout of 10 s and a reset duration of 200 ms. A trip raises HW_IRQ_WDG; on the
// real card it would then pull the reset line for the reset duration. CloseCard returns the
// watchdog to uninitialised.

#include "driver/HWLINKDefs.h"

#define HWLINK_API __attribute__((visibility("default")))

extern "C" {

// Number of cards present, 0 or more.
HWLINK_API int32_t GetNumCards();

// Identity and place of a card. Each out-pointer may be null to skip it; Name receives at
// most NameSize - 1 characters and a terminating NUL (nothing when NameSize is 0).
HWLINK_API int32_t QueryCardInfo(int32_t Card, uint16_t* VendorId, uint16_t* DeviceId, uint32_t* Serial, int32_t* Bus,
                                 int32_t* Slot, char* Name, int32_t NameSize);

// First I/O port of the card's register window. Only BAR 0 exists; others give HW_ERR_ARG.
HWLINK_API int32_t QueryBARBase(int32_t Card, int32_t Bar, uint32_t* Base);

// Waits until an interrupt enabled in HW_REG_IRQ_ENABLE is pending and returns the pending
// enabled HW_IRQ_* bits (above 0). They stay pending until written to HW_REG_IRQ_STATUS.
HWLINK_API int32_t WaitForIRQ(int32_t Card, int32_t TimeoutMs);

// Waits for a change of state of the digital inputs, whether enabled or not, acknowledges
// it and stores the inputs.
HWLINK_API int32_t COSWaitForIRQ(int32_t Card, int32_t TimeoutMs, uint32_t* Inputs);

// Waits until the watchdog trips and acknowledges its interrupt. Returns HW_OK.
HWLINK_API int32_t WDGHandleIRQ(int32_t Card, int32_t TimeoutMs);

// Ends every wait on the card with HW_ERR_ABORTED. When none is in progress, the next wait
// on the card ends so at once, so a request made just before a wait starts is not lost.
HWLINK_API int32_t AbortRequest(int32_t Card);

// Ends every wait on the card and returns its watchdog to uninitialised. The registers keep
// their values, and the card may be used again.
HWLINK_API int32_t CloseCard(int32_t Card);

HWLINK_API int32_t WDGInit(int32_t Card);
HWLINK_API int32_t WDGSetTimeout(int32_t Card, int32_t Milliseconds);        // 1 to 3600000
HWLINK_API int32_t WDGSetResetDuration(int32_t Card, int32_t Milliseconds);  // 1 to 10000
HWLINK_API int32_t WDGPet(int32_t Card);
HWLINK_API int32_t WDGReadTemp(int32_t Card, int32_t* TenthsCelsius);  // board temperature
HWLINK_API int32_t WDGReadStatus(int32_t Card, uint32_t* Status);      // HW_WDG_* bits
HWLINK_API int32_t WDGStart(int32_t Card);
HWLINK_API int32_t WDGStop(int32_t Card);

// The real card resets the machine at once. The stand-in only records the request, shown
// as HW_WDG_REBOOT_REQUESTED until WDGInit or CloseCard.
HWLINK_API int32_t EmergencyReboot(int32_t Card);

// Absolute I/O ports: 8, 16 and 32 bits. The L and DWord forms move the same 32 bits,
// signed and unsigned.
HWLINK_API uint8_t InPortB(uint32_t Port);
HWLINK_API void OutPortB(uint32_t Port, uint8_t Value);
HWLINK_API uint16_t InPort(uint32_t Port);
HWLINK_API void OutPort(uint32_t Port, uint16_t Value);
HWLINK_API int32_t InPortL(uint32_t Port);
HWLINK_API void OutPortL(uint32_t Port, int32_t Value);
HWLINK_API uint32_t InPortDWord(uint32_t Port);
HWLINK_API void OutPortDWord(uint32_t Port, uint32_t Value);

// The same, at an offset from the card's base. An unknown card, or an access that leaves
// the window, reads all ones and writes nothing.
HWLINK_API uint8_t RelInPortB(int32_t Card, uint32_t Offset);
HWLINK_API void RelOutPortB(int32_t Card, uint32_t Offset, uint8_t Value);
HWLINK_API uint16_t RelInPort(int32_t Card, uint32_t Offset);
HWLINK_API void RelOutPort(int32_t Card, uint32_t Offset, uint16_t Value);
HWLINK_API int32_t RelInPortL(int32_t Card, uint32_t Offset);
HWLINK_API void RelOutPortL(int32_t Card, uint32_t Offset, int32_t Value);
HWLINK_API uint32_t RelInPortDWord(int32_t Card, uint32_t Offset);
HWLINK_API void RelOutPortDWord(int32_t Card, uint32_t Offset, uint32_t Value);

// Not an entry point of the maker's library: moves the stand-in's clock forward, so that
// tests and demonstrations can see the A/D signal move and the watchdog trip without
// waiting. Negative values are ignored.
HWLINK_API void SimAdvanceClock(int32_t Milliseconds);

}  // extern "C"
