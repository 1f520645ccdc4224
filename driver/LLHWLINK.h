#pragma once

// Run-time binding of the maker's driver library. The program does not link HWLINK.dll:
// it loads it when first asked, so a machine without the driver still runs the utility.
// One binding for the whole process, used on the user-interface thread only.

#include "driver/HWLINKDefs.h"

#include <array>
#include <cstddef>

// The file name handed to the dynamic loader, on every platform. It has no directory part,
// so the loader searches only its normal places and not the working directory (unless
// LD_LIBRARY_PATH itself names it, which an empty element such as "/opt/x:" also does).
inline constexpr const char* DriverLibraryName = "HWLINK.dll";

// One entry variable per entry point, named like it; empty (nullptr) until found.
extern TGetNumCards GetNumCards;
extern TQueryCardInfo QueryCardInfo;
extern TQueryBARBase QueryBARBase;
extern TWaitForIRQ WaitForIRQ;
extern TCOSWaitForIRQ COSWaitForIRQ;
extern TWDGHandleIRQ WDGHandleIRQ;
extern TAbortRequest AbortRequest;
extern TCloseCard CloseCard;
extern TWDGInit WDGInit;
extern TWDGSetTimeout WDGSetTimeout;
extern TWDGSetResetDuration WDGSetResetDuration;
extern TWDGPet WDGPet;
extern TWDGReadTemp WDGReadTemp;
extern TWDGReadStatus WDGReadStatus;
extern TWDGStart WDGStart;
extern TWDGStop WDGStop;
extern TEmergencyReboot EmergencyReboot;
extern TInPortB InPortB;
extern TOutPortB OutPortB;
extern TInPort InPort;
extern TOutPort OutPort;
extern TInPortL InPortL;
extern TOutPortL OutPortL;
extern TInPortDWord InPortDWord;
extern TOutPortDWord OutPortDWord;
extern TRelInPortB RelInPortB;
extern TRelOutPortB RelOutPortB;
extern TRelInPort RelInPort;
extern TRelOutPort RelOutPort;
extern TRelInPortL RelInPortL;
extern TRelOutPortL RelOutPortL;
extern TRelInPortDWord RelInPortDWord;
extern TRelOutPortDWord RelOutPortDWord;

// True once the library was loaded and every entry point was found.
extern bool DriverBound;

// Returns at once when bound. Otherwise loads the library (nothing happens, and nothing is
// reported, when it cannot be loaded) and looks up every entry point again, a missing one
// leaving its variable empty. The library is never unloaded.
void BindDriverLibrary();

// An entry point's name and access to its variable, untyped, for the lookup loop.
struct TDriverEntry {
    const char* Name;
    void (*Store)(void* Address);
    void* (*Load)();
};

inline constexpr std::size_t DriverEntryCount = 33;

// Every entry point, in lookup order.
extern const std::array<TDriverEntry, DriverEntryCount> DriverEntries;
