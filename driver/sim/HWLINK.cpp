// The exported entry points of the stand-in HWLINK.dll: thin wrappers over the simulated
// machine. The test variants leave out one export each (HWSIM_WITHOUT_GETNUMCARDS,
// HWSIM_WITHOUT_RELOUTPORTDWORD), so that a binding meets a library that lacks it.

#include "driver/sim/HWLINK.h"

#include "driver/sim/SimSystem.h"

#include <bit>
#include <type_traits>

using HWSim::TSimSystem;

namespace {

// The first use constructs the system, which reads the environment as it does so; changing the
// variables after that has no effect on the cards.
TSimSystem& System() { return TSimSystem::Instance(); }

}  // namespace

// The binding calls through its own pointer types; they must be these functions' types.
#define HWLINK_SAME_TYPE(Name) \
    static_assert(std::is_same_v<decltype(&::Name), T##Name>, #Name " differs from its type in HWLINKDefs.h")
// These checks fail the build when a return or parameter type drifts from the binding's pointer
// type, which would otherwise surface only as a wrong call at run time. decltype does not evaluate
// its operand, so the two optional exports can be checked even in the variant that leaves out
// their definition.
HWLINK_SAME_TYPE(GetNumCards);
HWLINK_SAME_TYPE(QueryCardInfo);
HWLINK_SAME_TYPE(QueryBARBase);
HWLINK_SAME_TYPE(WaitForIRQ);
HWLINK_SAME_TYPE(COSWaitForIRQ);
HWLINK_SAME_TYPE(WDGHandleIRQ);
HWLINK_SAME_TYPE(AbortRequest);
HWLINK_SAME_TYPE(CloseCard);
HWLINK_SAME_TYPE(WDGInit);
HWLINK_SAME_TYPE(WDGSetTimeout);
HWLINK_SAME_TYPE(WDGSetResetDuration);
HWLINK_SAME_TYPE(WDGPet);
HWLINK_SAME_TYPE(WDGReadTemp);
HWLINK_SAME_TYPE(WDGReadStatus);
HWLINK_SAME_TYPE(WDGStart);
HWLINK_SAME_TYPE(WDGStop);
HWLINK_SAME_TYPE(EmergencyReboot);
HWLINK_SAME_TYPE(InPortB);
HWLINK_SAME_TYPE(OutPortB);
HWLINK_SAME_TYPE(InPort);
HWLINK_SAME_TYPE(OutPort);
HWLINK_SAME_TYPE(InPortL);
HWLINK_SAME_TYPE(OutPortL);
HWLINK_SAME_TYPE(InPortDWord);
HWLINK_SAME_TYPE(OutPortDWord);
HWLINK_SAME_TYPE(RelInPortB);
HWLINK_SAME_TYPE(RelOutPortB);
HWLINK_SAME_TYPE(RelInPort);
HWLINK_SAME_TYPE(RelOutPort);
HWLINK_SAME_TYPE(RelInPortL);
HWLINK_SAME_TYPE(RelOutPortL);
HWLINK_SAME_TYPE(RelInPortDWord);
HWLINK_SAME_TYPE(RelOutPortDWord);
#undef HWLINK_SAME_TYPE

extern "C" {

#ifndef HWSIM_WITHOUT_GETNUMCARDS
// Zero is a valid answer, not an error: every card number is then refused with HW_ERR_CARD. With a
// count of 2, cards 0 and 1 are accepted.
int32_t GetNumCards() { return System().CardCount(); }
#endif

int32_t QueryCardInfo(int32_t Card, uint16_t* VendorId, uint16_t* DeviceId, uint32_t* Serial, int32_t* Bus,
                      int32_t* Slot, char* Name, int32_t NameSize) {
    return System().QueryCardInfo(Card, VendorId, DeviceId, Serial, Bus, Slot, Name, NameSize);
}

int32_t QueryBARBase(int32_t Card, int32_t Bar, uint32_t* Base) { return System().QueryBARBase(Card, Bar, Base); }

// Passing null for the inputs is allowed because only a change-of-state wait stores them.
int32_t WaitForIRQ(int32_t Card, int32_t TimeoutMs) {
    return System().Wait(Card, TimeoutMs, TSimSystem::EWait::Irq, nullptr);
}

// A null Inputs is refused with HW_ERR_ARG before any waiting. The change is taken from the same
// latch that WaitForIRQ looks at, so WaitForIRQ will not report it afterwards.
int32_t COSWaitForIRQ(int32_t Card, int32_t TimeoutMs, uint32_t* Inputs) {
    return System().Wait(Card, TimeoutMs, TSimSystem::EWait::ChangeOfState, Inputs);
}

// The trip is found in the interrupt latch whether or not it is enabled in HW_REG_IRQ_ENABLE.
int32_t WDGHandleIRQ(int32_t Card, int32_t TimeoutMs) {
    return System().Wait(Card, TimeoutMs, TSimSystem::EWait::Watchdog, nullptr);
}

int32_t AbortRequest(int32_t Card) { return System().Abort(Card); }

int32_t CloseCard(int32_t Card) { return System().Close(Card); }

// WDGInit, WDGStart, WDGPet, WDGStop and EmergencyReboot share one system method and differ only
// in the operation they name.
int32_t WDGInit(int32_t Card) { return System().Watchdog(Card, TSimSystem::EWatchdogOp::Init); }

int32_t WDGSetTimeout(int32_t Card, int32_t Milliseconds) { return System().WatchdogSetTimeout(Card, Milliseconds); }

int32_t WDGSetResetDuration(int32_t Card, int32_t Milliseconds) {
    return System().WatchdogSetResetDuration(Card, Milliseconds);
}

int32_t WDGPet(int32_t Card) { return System().Watchdog(Card, TSimSystem::EWatchdogOp::Pet); }

int32_t WDGReadTemp(int32_t Card, int32_t* TenthsCelsius) { return System().Temperature(Card, TenthsCelsius); }

int32_t WDGReadStatus(int32_t Card, uint32_t* Status) { return System().WatchdogStatus(Card, Status); }

int32_t WDGStart(int32_t Card) { return System().Watchdog(Card, TSimSystem::EWatchdogOp::Start); }

int32_t WDGStop(int32_t Card) { return System().Watchdog(Card, TSimSystem::EWatchdogOp::Stop); }

// Unlike the other watchdog operations this one ignores the watchdog's state: any valid card gets
// HW_OK.
int32_t EmergencyReboot(int32_t Card) { return System().Watchdog(Card, TSimSystem::EWatchdogOp::RequestReboot); }

// ReadPort fills only the bytes asked for, so the narrowing cast drops nothing but zeros. A port
// that no card decodes reads 0xFF here.
uint8_t InPortB(uint32_t Port) { return static_cast<uint8_t>(System().ReadPort(Port, 1)); }

void OutPortB(uint32_t Port, uint8_t Value) { System().WritePort(Port, 1, Value); }

// The byte at Port lands in bits 0 to 7 and the one at Port + 1 in bits 8 to 15; both must lie in
// one card's window.
uint16_t InPort(uint32_t Port) { return static_cast<uint16_t>(System().ReadPort(Port, 2)); }

void OutPort(uint32_t Port, uint16_t Value) { System().WritePort(Port, 2, Value); }

// The bits are kept as they are, so an undecoded port, 0xFFFFFFFF, comes back as -1.
int32_t InPortL(uint32_t Port) { return std::bit_cast<int32_t>(System().ReadPort(Port, 4)); }

void OutPortL(uint32_t Port, int32_t Value) { System().WritePort(Port, 4, std::bit_cast<uint32_t>(Value)); }

uint32_t InPortDWord(uint32_t Port) { return System().ReadPort(Port, 4); }

void OutPortDWord(uint32_t Port, uint32_t Value) { System().WritePort(Port, 4, Value); }

// 0xFF can mean an unknown card, an offset outside the window or a register that holds 0xFF; the
// caller cannot tell them apart from the value.
uint8_t RelInPortB(int32_t Card, uint32_t Offset) {
    return static_cast<uint8_t>(System().ReadRelative(Card, Offset, 1));
}

// A write that is refused leaves no trace, as there is no result to carry an error.
void RelOutPortB(int32_t Card, uint32_t Offset, uint8_t Value) { System().WriteRelative(Card, Offset, 1, Value); }

uint16_t RelInPort(int32_t Card, uint32_t Offset) {
    return static_cast<uint16_t>(System().ReadRelative(Card, Offset, 2));
}

void RelOutPort(int32_t Card, uint32_t Offset, uint16_t Value) { System().WriteRelative(Card, Offset, 2, Value); }

int32_t RelInPortL(int32_t Card, uint32_t Offset) {
    return std::bit_cast<int32_t>(System().ReadRelative(Card, Offset, 4));
}

void RelOutPortL(int32_t Card, uint32_t Offset, int32_t Value) {
    System().WriteRelative(Card, Offset, 4, std::bit_cast<uint32_t>(Value));
}

uint32_t RelInPortDWord(int32_t Card, uint32_t Offset) { return System().ReadRelative(Card, Offset, 4); }

#ifndef HWSIM_WITHOUT_RELOUTPORTDWORD
// In the variant without this export RelOutPortL still performs the same 32-bit write.
void RelOutPortDWord(int32_t Card, uint32_t Offset, uint32_t Value) { System().WriteRelative(Card, Offset, 4, Value); }
#endif

// Only the simulated clock moves. The timeouts of waits in progress follow real time, so advancing
// by 5000 does not make a 5000 ms wait time out sooner.
void SimAdvanceClock(int32_t Milliseconds) { System().AdvanceClock(Milliseconds); }

}  // extern "C"
