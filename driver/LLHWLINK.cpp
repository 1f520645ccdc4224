#include "driver/LLHWLINK.h"

#include <dlfcn.h>

#include <type_traits>

TGetNumCards GetNumCards = nullptr;
TQueryCardInfo QueryCardInfo = nullptr;
TQueryBARBase QueryBARBase = nullptr;
TWaitForIRQ WaitForIRQ = nullptr;
TCOSWaitForIRQ COSWaitForIRQ = nullptr;
TWDGHandleIRQ WDGHandleIRQ = nullptr;
TAbortRequest AbortRequest = nullptr;
TCloseCard CloseCard = nullptr;
TWDGInit WDGInit = nullptr;
TWDGSetTimeout WDGSetTimeout = nullptr;
TWDGSetResetDuration WDGSetResetDuration = nullptr;
TWDGPet WDGPet = nullptr;
TWDGReadTemp WDGReadTemp = nullptr;
TWDGReadStatus WDGReadStatus = nullptr;
TWDGStart WDGStart = nullptr;
TWDGStop WDGStop = nullptr;
TEmergencyReboot EmergencyReboot = nullptr;
TInPortB InPortB = nullptr;
TOutPortB OutPortB = nullptr;
TInPort InPort = nullptr;
TOutPort OutPort = nullptr;
TInPortL InPortL = nullptr;
TOutPortL OutPortL = nullptr;
TInPortDWord InPortDWord = nullptr;
TOutPortDWord OutPortDWord = nullptr;
TRelInPortB RelInPortB = nullptr;
TRelOutPortB RelOutPortB = nullptr;
TRelInPort RelInPort = nullptr;
TRelOutPort RelOutPort = nullptr;
TRelInPortL RelInPortL = nullptr;
TRelOutPortL RelOutPortL = nullptr;
TRelInPortDWord RelInPortDWord = nullptr;
TRelOutPortDWord RelOutPortDWord = nullptr;

bool DriverBound = false;

namespace {

// dlsym hands back an object pointer; POSIX guarantees that it converts to the function
// pointer it stands for.
template <auto& Variable>
constexpr TDriverEntry MakeEntry(const char* Name) {
    using TPointer = std::remove_reference_t<decltype(Variable)>;
    return {Name, [](void* Address) { Variable = reinterpret_cast<TPointer>(Address); },
            []() { return reinterpret_cast<void*>(Variable); }};
}

}  // namespace

// The name is spelled once, so a variable cannot be looked up under another entry's name.
#define DRIVER_ENTRY(Name) MakeEntry<Name>(#Name)

const std::array<TDriverEntry, DriverEntryCount> DriverEntries = {
    DRIVER_ENTRY(GetNumCards),
    DRIVER_ENTRY(QueryCardInfo),
    DRIVER_ENTRY(QueryBARBase),
    DRIVER_ENTRY(WaitForIRQ),
    DRIVER_ENTRY(COSWaitForIRQ),
    DRIVER_ENTRY(WDGHandleIRQ),
    DRIVER_ENTRY(AbortRequest),
    DRIVER_ENTRY(CloseCard),
    DRIVER_ENTRY(WDGInit),
    DRIVER_ENTRY(WDGSetTimeout),
    DRIVER_ENTRY(WDGSetResetDuration),
    DRIVER_ENTRY(WDGPet),
    DRIVER_ENTRY(WDGReadTemp),
    DRIVER_ENTRY(WDGReadStatus),
    DRIVER_ENTRY(WDGStart),
    DRIVER_ENTRY(WDGStop),
    DRIVER_ENTRY(EmergencyReboot),
    DRIVER_ENTRY(InPortB),
    DRIVER_ENTRY(OutPortB),
    DRIVER_ENTRY(InPort),
    DRIVER_ENTRY(OutPort),
    DRIVER_ENTRY(InPortL),
    DRIVER_ENTRY(OutPortL),
    DRIVER_ENTRY(InPortDWord),
    DRIVER_ENTRY(OutPortDWord),
    DRIVER_ENTRY(RelInPortB),
    DRIVER_ENTRY(RelOutPortB),
    DRIVER_ENTRY(RelInPort),
    DRIVER_ENTRY(RelOutPort),
    DRIVER_ENTRY(RelInPortL),
    DRIVER_ENTRY(RelOutPortL),
    DRIVER_ENTRY(RelInPortDWord),
    DRIVER_ENTRY(RelOutPortDWord),
};

#undef DRIVER_ENTRY

void BindDriverLibrary() {
    if (DriverBound) return;
    // The handle is dropped on purpose: the library stays loaded until the program ends.
    // A retry after a failed binding loads it again, which only raises the loader's count.
    void* Library = dlopen(DriverLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (Library == nullptr) {
        dlerror();  // the failure is not reported; drop the loader's pending message
        return;
    }
    bool AllFound = true;
    for (const TDriverEntry& Entry : DriverEntries) {
        void* Address = dlsym(Library, Entry.Name);
        Entry.Store(Address);
        AllFound = AllFound && Address != nullptr;
    }
    dlerror();
    DriverBound = AllFound;
}
