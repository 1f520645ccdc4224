// The stand-in HWLINK.dll, reached the way a program reaches the real one: through the
// binding's entry variables. Its cards, clock and dead channels come from the environment
// of the test registration; --cards and --dead repeat them for the expectations.

#include "DriverTestOptions.h"

#include "driver/LLHWLINK.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// Binds the library and gives the tests shared helpers. The fixture object is new for each test,
// but the loaded library stays in the process, so registers and the clock may carry over from one
// test to the next. Tests that depend on a starting state therefore set it themselves. The two
// aliases below give the same fixture two suite names, so that a run can select the tests that fit
// its scenario.
class TSimulatorFixture : public testing::Test {
protected:
    // The status of the last poll and the data register read after it. The code is filled in even
    // when the conversion timed out, so look at the status before using it.
    struct TConversion {
        uint8_t Status;
        uint16_t Code;
    };

    void SetUp() override {
        // The binding comes first because the helpers and tests call through its entry variables.
        // A failed ASSERT in SetUp keeps GoogleTest from running the test body, so no test calls
        // through an unbound entry.
        BindDriverLibrary();
        ASSERT_TRUE(DriverBound) << "run with the complete stand-in on LD_LIBRARY_PATH";
        ASSERT_GE(Cards(), 1) << "run with --cards=N, N from 1";
        // RTLD_NOLOAD only returns a handle to a library that is already loaded, and null
        // otherwise. The clock function found through it therefore belongs to the same copy the
        // binding uses. This handle is not closed, which keeps that copy loaded and the pointer
        // valid.
        void* Library = dlopen(DriverLibraryName, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(Library, nullptr);
        // The clock function is not reached through a binding variable like the driver calls, so
        // it is looked up by name. It lets tests move simulated time without sleeping.
        AdvanceClock = reinterpret_cast<void (*)(int32_t)>(dlsym(Library, "SimAdvanceClock"));
        ASSERT_NE(AdvanceClock, nullptr);
    }

    static int Cards() { return DriverTestOptions.Cards; }
    static bool IsDead(int Channel) { return DriverTestOptions.DeadChannels & (uint32_t{1} << Channel); }

    // Polls a bounded number of times, as a caller must: a missing card never answers.
    static TConversion Convert(int Card, int Channel) {
        // The channel is selected before the start is written, so that the conversion runs on that
        // channel.
        RelOutPortB(Card, HW_REG_ADC_CHANNEL, static_cast<uint8_t>(Channel));
        RelOutPortB(Card, HW_REG_ADC_START, 1);
        uint8_t Status = 0;
        // Either flag ends the loop: done for a reading, timeout for a dead channel. If neither
        // comes within 100 polls, the last status is returned as it is and the caller's checks
        // fail.
        for (int Poll = 0; Poll < 100 && !(Status & (HW_ADC_DONE | HW_ADC_TIMEOUT)); ++Poll)
            Status = RelInPortB(Card, HW_REG_ADC_STATUS);
        return {Status, RelInPort(Card, HW_REG_ADC_DATA)};
    }

    // Gives the absolute address at which a card's registers start, for the port calls that take
    // no card number. A GoogleTest ASSERT can only be used in a function returning void, so a
    // failed query is recorded with EXPECT and the test goes on.
    static uint32_t Base(int Card) {
        uint32_t Address = 0;
        EXPECT_EQ(QueryBARBase(Card, 0, &Address), HW_OK);
        return Address;
    }

    void (*AdvanceClock)(int32_t) = nullptr;
};

using Simulator = TSimulatorFixture;
using SimulatorAllDead = TSimulatorFixture;

}  // namespace

TEST_F(Simulator, DescribesEachCard) {
    std::set<uint32_t> Serials;
    std::set<int32_t> Slots;
    std::vector<uint32_t> Bases;
    for (int Card = 0; Card < Cards(); ++Card) {
        uint16_t Vendor = 0;
        uint16_t Device = 0;
        uint32_t Serial = 0;
        // The starting values are ones the checks below reject, so an output the call did not
        // write is noticed.
        int32_t Bus = -1;
        int32_t Slot = -1;
        char Name[32] = "unset";
        ASSERT_EQ(QueryCardInfo(Card, &Vendor, &Device, &Serial, &Bus, &Slot, Name, sizeof Name), HW_OK);
        EXPECT_EQ(Vendor, HW_VENDOR_ID);
        EXPECT_EQ(Device, HW_DEVICE_ID);
        EXPECT_STREQ(Name, "Kestrel-16A");
        EXPECT_GE(Bus, 0);
        Serials.insert(Serial);
        Slots.insert(Slot);
        Bases.push_back(Base(Card));
        // Reading the ID register through the absolute address ties the reported base to a
        // register window that really answers.
        EXPECT_EQ(InPort(Bases.back() + HW_REG_ID), HW_DEVICE_ID) << "card " << Card << " answers at its own base";
    }
    // A set drops duplicates, so its size equals the card count only if each value differs from
    // the others.
    EXPECT_EQ(Serials.size(), static_cast<std::size_t>(Cards())) << "each card has its own serial number";
    EXPECT_EQ(Slots.size(), static_cast<std::size_t>(Cards())) << "each card sits in its own slot";
    // Once the bases are sorted, overlapping windows would show up between neighbours, so
    // comparing adjacent pairs is enough. Sorting also keeps the unsigned subtraction from
    // wrapping.
    std::sort(Bases.begin(), Bases.end());
    for (std::size_t Index = 1; Index < Bases.size(); ++Index)
        EXPECT_GE(Bases[Index] - Bases[Index - 1], HW_REG_WINDOW) << "register windows overlap";

    // Four bytes hold three letters and the terminating zero, hence "Kes". The null pointers in
    // the same call show that a caller may leave out values it does not want.
    char Short[4];
    EXPECT_EQ(QueryCardInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr, Short, sizeof Short), HW_OK);
    EXPECT_STREQ(Short, "Kes") << "a short buffer gets the start of the name and its end";
    uint32_t Address = 0;
    EXPECT_EQ(QueryBARBase(0, 1, &Address), HW_ERR_ARG) << "the card has BAR 0 only";
    // Valid indexes run from 0 to Cards() - 1, so Cards() and -1 are the nearest bad ones on each
    // side.
    EXPECT_EQ(QueryCardInfo(Cards(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), HW_ERR_CARD);
    EXPECT_EQ(QueryCardInfo(-1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), HW_ERR_CARD);
    EXPECT_EQ(QueryBARBase(Cards(), 0, &Address), HW_ERR_CARD);
}

TEST_F(Simulator, AbsoluteAndRelativePortsReachTheSameRegisters) {
    // One access width with its four routes: write and read by absolute port, write and read by
    // card and offset. The functions share a 32-bit signature so that one loop can test all
    // widths, and Mask cuts a value down to the bits that width carries.
    struct TAccess {
        const char* Name;
        uint32_t Mask;
        std::function<void(uint32_t Port, uint32_t Value)> Out;
        std::function<uint32_t(uint32_t Port)> In;
        std::function<void(int Card, uint32_t Offset, uint32_t Value)> RelOut;
        std::function<uint32_t(int Card, uint32_t Offset)> RelIn;
    };
    // The lambdas do the casts between the common 32-bit type and each entry's own type. The
    // signed results of the L forms are cast back to unsigned, so they can be compared with the
    // pattern.
    const TAccess Accesses[] = {
        {"byte", 0xFF, [](uint32_t P, uint32_t V) { OutPortB(P, static_cast<uint8_t>(V)); },
         [](uint32_t P) { return uint32_t{InPortB(P)}; },
         [](int C, uint32_t O, uint32_t V) { RelOutPortB(C, O, static_cast<uint8_t>(V)); },
         [](int C, uint32_t O) { return uint32_t{RelInPortB(C, O)}; }},
        {"word", 0xFFFF, [](uint32_t P, uint32_t V) { OutPort(P, static_cast<uint16_t>(V)); },
         [](uint32_t P) { return uint32_t{InPort(P)}; },
         [](int C, uint32_t O, uint32_t V) { RelOutPort(C, O, static_cast<uint16_t>(V)); },
         [](int C, uint32_t O) { return uint32_t{RelInPort(C, O)}; }},
        {"long", 0xFFFFFFFF, [](uint32_t P, uint32_t V) { OutPortL(P, static_cast<int32_t>(V)); },
         [](uint32_t P) { return static_cast<uint32_t>(InPortL(P)); },
         [](int C, uint32_t O, uint32_t V) { RelOutPortL(C, O, static_cast<int32_t>(V)); },
         [](int C, uint32_t O) { return static_cast<uint32_t>(RelInPortL(C, O)); }},
        {"dword", 0xFFFFFFFF, [](uint32_t P, uint32_t V) { OutPortDWord(P, V); },
         [](uint32_t P) { return InPortDWord(P); }, [](int C, uint32_t O, uint32_t V) { RelOutPortDWord(C, O, V); },
         [](int C, uint32_t O) { return RelInPortDWord(C, O); }},
    };
    // Gives a value that differs by card and by round, even in its lowest byte. For salt 1 and the
    // byte mask, card 0 gets 0xE2 and card 1 gets 0x01; for salt 2, card 0 gets 0x53. Unsigned
    // arithmetic wraps, which is harmless here.
    auto Pattern = [](int Card, uint32_t Salt, uint32_t Mask) {
        return (0x9A3C5E71u * (Salt + 1) + 0x1F1Fu * Card) & Mask;
    };
    for (const TAccess& Access : Accesses) {
        SCOPED_TRACE(Access.Name);
        for (int Card = 0; Card < Cards(); ++Card)
            Access.Out(Base(Card) + HW_REG_SCRATCH, Pattern(Card, 1, Access.Mask));
        // Read back only after every card was written, so cards sharing storage would show.
        for (int Card = 0; Card < Cards(); ++Card) {
            // Checks what the absolute write left, then writes through the relative route for the
            // absolute read in the next loop. The second salt changes the value, so what remains
            // from the first round cannot pass for a successful second write.
            EXPECT_EQ(Access.RelIn(Card, HW_REG_SCRATCH), Pattern(Card, 1, Access.Mask)) << "card " << Card;
            Access.RelOut(Card, HW_REG_SCRATCH, Pattern(Card, 2, Access.Mask));
        }
        for (int Card = 0; Card < Cards(); ++Card)
            EXPECT_EQ(Access.In(Base(Card) + HW_REG_SCRATCH), Pattern(Card, 2, Access.Mask)) << "card " << Card;
    }

    const uint32_t Scratch = Base(0) + HW_REG_SCRATCH;
    // In little-endian order the bytes from the lowest address are 44, 33, 22, 11. Offset 1
    // therefore holds 0x33, and the word at offset 2 is 0x1122.
    OutPortDWord(Scratch, 0x11223344);
    EXPECT_EQ(InPortB(Scratch + 1), 0x33) << "registers are little-endian";
    EXPECT_EQ(RelInPort(0, HW_REG_SCRATCH + 2), 0x1122);
    OutPortL(Scratch, -2);
    EXPECT_EQ(InPortDWord(Scratch), 0xFFFFFFFEu) << "the L and DWord forms move the same bits";
}

TEST_F(Simulator, ReadOnlyRegistersAndUnansweredPorts) {
    // The write is made to be ignored: the register must still give the device ID afterwards.
    RelOutPort(0, HW_REG_ID, 0x1234);
    EXPECT_EQ(RelInPort(0, HW_REG_ID), HW_DEVICE_ID);

    // An address just below card 0's window, where no register is expected to answer. An
    // unanswered read gives all ones in whatever width was asked for, which is -1 in the signed
    // form.
    const uint32_t Nowhere = Base(0) - 0x10;
    EXPECT_EQ(InPortB(Nowhere), 0xFF);
    EXPECT_EQ(InPort(Nowhere), 0xFFFF);
    EXPECT_EQ(InPortL(Nowhere), -1);
    EXPECT_EQ(InPortDWord(Nowhere), 0xFFFFFFFFu);
    // Four bytes starting two before the end would cross the edge of the window. The whole access
    // then counts as unanswered; the two bytes inside are not returned on their own.
    EXPECT_EQ(InPortDWord(Base(0) + HW_REG_WINDOW - 2), 0xFFFFFFFFu) << "an access that leaves the window";
    EXPECT_EQ(RelInPortDWord(0, HW_REG_WINDOW - 2), 0xFFFFFFFFu);
    EXPECT_EQ(RelInPortB(Cards(), HW_REG_ID), 0xFF) << "a card that is not there";
    EXPECT_EQ(RelInPortB(-1, HW_REG_ID), 0xFF);
}

TEST_F(Simulator, DigitalOutputsLoopBackAndSignalAChange) {
    const int Card = 0;
    uint32_t Inputs = 0;
    // The complement of the present inputs changes all 32 bits, so the write below is a change
    // whatever an earlier test left behind.
    const uint32_t Value = ~RelInPortDWord(Card, HW_REG_DIO_IN);
    // The result is ignored on purpose. With a timeout of 0 the call only collects a change that
    // is already pending, and without it an old change could satisfy the wait checked below.
    COSWaitForIRQ(Card, 0, &Inputs);  // whatever was pending before
    RelOutPortDWord(Card, HW_REG_DIO_OUT, Value);
    EXPECT_EQ(RelInPortDWord(Card, HW_REG_DIO_IN), Value);
    // The outputs feed the inputs, so the write has already raised the change and a zero timeout
    // suffices. A successful wait also acknowledges the change, which is why the next one times
    // out.
    ASSERT_EQ(COSWaitForIRQ(Card, 0, &Inputs), HW_OK);
    EXPECT_EQ(Inputs, Value);
    EXPECT_EQ(COSWaitForIRQ(Card, 0, &Inputs), HW_ERR_TIMEOUT) << "the change was acknowledged";
    RelOutPortDWord(Card, HW_REG_DIO_OUT, Value);
    EXPECT_EQ(COSWaitForIRQ(Card, 0, &Inputs), HW_ERR_TIMEOUT) << "writing the same value changes nothing";
    EXPECT_EQ(COSWaitForIRQ(Card, 0, nullptr), HW_ERR_ARG);
}

TEST_F(Simulator, WaitsForAnInterruptEndWhenItIsEnabledAndPendingOrAborted) {
    const int Card = 0;
    RelOutPortB(Card, HW_REG_IRQ_ENABLE, 0);
    // Writing a one to a status bit acknowledges that interrupt, so 0xFF clears whatever was
    // pending. Together with the zero written to the enable register, this is the quiet state the
    // test starts from.
    RelOutPortB(Card, HW_REG_IRQ_STATUS, 0xFF);
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_ERR_TIMEOUT);
    // The finished conversion leaves its interrupt pending although it is not enabled. Enabling it
    // afterwards is enough to end a wait, with no second conversion.
    Convert(Card, 0);
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_ERR_TIMEOUT) << "a pending interrupt that is not enabled";
    RelOutPortB(Card, HW_REG_IRQ_ENABLE, HW_IRQ_ADC);
    // A successful wait returns the bit of the interrupt, not HW_OK. Unlike COSWaitForIRQ it does
    // not acknowledge anything, so the second call sees the same interrupt until the status
    // register is written.
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_IRQ_ADC);
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_IRQ_ADC) << "pending until acknowledged";
    RelOutPortB(Card, HW_REG_IRQ_STATUS, HW_IRQ_ADC);
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_ERR_TIMEOUT);
    RelOutPortB(Card, HW_REG_IRQ_ENABLE, 0);

    // With interrupts disabled and nothing else to end the wait, only the stored abort can explain
    // the first result. The timeout after it shows that the abort was used up.
    EXPECT_EQ(AbortRequest(Card), HW_OK);
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_ERR_ABORTED) << "an abort made before a wait is kept for it";
    EXPECT_EQ(WaitForIRQ(Card, 0), HW_ERR_TIMEOUT) << "and ends one wait only";
    EXPECT_EQ(WaitForIRQ(Cards(), 0), HW_ERR_CARD);
}

// Each wait is given the longest timeout, and the event comes from this thread. Whichever
// thread gets there first, the wait ends with the event, so no run depends on timing.
TEST_F(Simulator, AnotherThreadEndsAWait) {
    const int Card = Cards() - 1;
    // Inverts all the outputs, which loop back to the inputs, so each call is sure to be a change.
    auto Flip = [](int C) { RelOutPortDWord(C, HW_REG_DIO_OUT, ~RelInPortDWord(C, HW_REG_DIO_OUT)); };
    // The watchdog refuses a timeout or a start before WDGInit, so the order matters. Moving the
    // clock by 2000 ms passes the 1000 ms timeout at once, without real waiting.
    auto Trip = [this](int C) {
        WDGInit(C);
        WDGSetTimeout(C, 1000);
        WDGStart(C);
        AdvanceClock(2000);
    };
    // Prepare runs before the waiting thread exists, Wait runs on that thread, and Act runs on the
    // test's own thread. Expected is what Wait must return.
    struct TCase {
        const char* Name;
        std::function<void(int Card)> Prepare;
        std::function<int32_t(int Card)> Wait;
        std::function<void(int Card)> Act;
        int32_t Expected;
    };
    // The events used here are kept until a wait collects them, so Act may come before the other
    // thread has begun to wait. The first case enables its interrupt in Prepare, since one that is
    // not enabled would not end the wait.
    const TCase Cases[] = {
        {"a conversion ends a wait for its interrupt", [](int C) { RelOutPortB(C, HW_REG_IRQ_ENABLE, HW_IRQ_ADC); },
         [](int C) { return WaitForIRQ(C, HW_MAX_WAIT_MS); }, [](int C) { Convert(C, 0); }, HW_IRQ_ADC},
        {"an abort ends a wait for an interrupt", [](int) {}, [](int C) { return WaitForIRQ(C, HW_MAX_WAIT_MS); },
         [](int C) { AbortRequest(C); }, HW_ERR_ABORTED},
        {"an input change ends a wait for it", [](int) {},
         [](int C) {
             uint32_t Inputs = 0;
             return COSWaitForIRQ(C, HW_MAX_WAIT_MS, &Inputs);
         },
         Flip, HW_OK},
        {"a trip ends a wait for the watchdog", [](int) {}, [](int C) { return WDGHandleIRQ(C, HW_MAX_WAIT_MS); }, Trip,
         HW_OK},
        {"an abort ends a wait for the watchdog", [](int) {}, [](int C) { return WDGHandleIRQ(C, HW_MAX_WAIT_MS); },
         [](int C) { AbortRequest(C); }, HW_ERR_ABORTED},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        RelOutPortB(Card, HW_REG_IRQ_STATUS, 0xFF);
        Case.Prepare(Card);
        int32_t Result = 0;
        // The thread writes Result by reference, and it is read only after join, so the two
        // threads do not race for it.
        std::thread Waiter([&] { Result = Case.Wait(Card); });
        Case.Act(Card);
        Waiter.join();
        EXPECT_EQ(Result, Case.Expected);
        // Disabling the interrupts and closing the card keep one case's enable bits and watchdog
        // state out of the next. The trip case would otherwise leave a tripped watchdog behind.
        RelOutPortB(Card, HW_REG_IRQ_ENABLE, 0);
        CloseCard(Card);
    }
}

TEST_F(Simulator, WatchdogFollowsItsStateTable) {
    const int Card = Cards() - 1;
    enum class EAction { Init, SetTimeout, SetResetDuration, Start, Pet, Stop, Reboot, Close, Advance, HandleIrq };
    // One action with the return value and the watchdog status that must follow it. Argument is
    // used only by the actions that take a time in milliseconds.
    struct TStep {
        const char* What;
        EAction Action;
        int32_t Argument;
        int32_t Result;
        uint32_t Status;
    };
    constexpr uint32_t Ready = HW_WDG_READY;
    constexpr uint32_t Running = HW_WDG_READY | HW_WDG_RUNNING;
    constexpr uint32_t Tripped = HW_WDG_READY | HW_WDG_TRIPPED;
    // The steps form one sequence: each starts in the state the one before it left, so a step
    // cannot be moved or removed alone. With the 10000 ms timeout, 6000 ms pass, then a pet, then
    // 6000 more. That is 12000 since the start but only 6000 since the pet, so it still runs.
    // Another 5000 makes 11000, and it trips.
    const TStep Steps[] = {
        {"start before init", EAction::Start, 0, HW_ERR_STATE, 0},
        {"pet before init", EAction::Pet, 0, HW_ERR_STATE, 0},
        {"timeout before init", EAction::SetTimeout, 5000, HW_ERR_STATE, 0},
        {"init", EAction::Init, 0, HW_OK, Ready},
        {"a zero timeout", EAction::SetTimeout, 0, HW_ERR_ARG, Ready},
        {"a timeout of 10 s", EAction::SetTimeout, 10000, HW_OK, Ready},
        {"a reset duration too long", EAction::SetResetDuration, 10001, HW_ERR_ARG, Ready},
        {"a reset duration", EAction::SetResetDuration, 500, HW_OK, Ready},
        {"pet while stopped", EAction::Pet, 0, HW_OK, Ready},
        {"a stopped watchdog never trips", EAction::Advance, 20000, HW_OK, Ready},
        {"start", EAction::Start, 0, HW_OK, Running},
        {"most of the timeout", EAction::Advance, 6000, HW_OK, Running},
        {"pet", EAction::Pet, 0, HW_OK, Running},
        {"the count starts again at the pet", EAction::Advance, 6000, HW_OK, Running},
        {"the count runs out", EAction::Advance, 5000, HW_OK, Tripped},
        {"pet too late", EAction::Pet, 0, HW_ERR_STATE, Tripped},
        {"restart while tripped", EAction::Start, 0, HW_ERR_STATE, Tripped},
        {"the trip's interrupt", EAction::HandleIrq, 0, HW_OK, Tripped},
        {"the interrupt was acknowledged", EAction::HandleIrq, 0, HW_ERR_TIMEOUT, Tripped},
        {"stop clears the trip", EAction::Stop, 0, HW_OK, Ready},
        {"start again", EAction::Start, 0, HW_OK, Running},
        {"an emergency reboot is only recorded", EAction::Reboot, 0, HW_OK, Running | HW_WDG_REBOOT_REQUESTED},
        {"init clears the request", EAction::Init, 0, HW_OK, Ready},
        {"close", EAction::Close, 0, HW_OK, 0},
    };
    // The first rows expect a status of 0, which is what closing the card leaves, as the last row
    // confirms. An earlier test may have left the watchdog initialised.
    ASSERT_EQ(CloseCard(Card), HW_OK);
    for (const TStep& Step : Steps) {
        // Advancing the clock returns nothing, so those steps keep this HW_OK, and their rows list
        // it as the result.
        int32_t Result = HW_OK;
        switch (Step.Action) {
            case EAction::Init: Result = WDGInit(Card); break;
            case EAction::SetTimeout: Result = WDGSetTimeout(Card, Step.Argument); break;
            case EAction::SetResetDuration: Result = WDGSetResetDuration(Card, Step.Argument); break;
            case EAction::Start: Result = WDGStart(Card); break;
            case EAction::Pet: Result = WDGPet(Card); break;
            case EAction::Stop: Result = WDGStop(Card); break;
            case EAction::Reboot: Result = EmergencyReboot(Card); break;
            case EAction::Close: Result = CloseCard(Card); break;
            case EAction::Advance: AdvanceClock(Step.Argument); break;
            case EAction::HandleIrq: Result = WDGHandleIRQ(Card, 0); break;
        }
        // A starting value other than 0 shows up a call that succeeds without writing the status;
        // with 0 it would pass in the rows that expect 0. The status can be read in each state,
        // even before init and after close.
        uint32_t Status = 0xDEAD;
        ASSERT_EQ(WDGReadStatus(Card, &Status), HW_OK);
        EXPECT_EQ(Result, Step.Result) << Step.What;
        EXPECT_EQ(Status, Step.Status) << Step.What;
    }
    EXPECT_EQ(WDGReadStatus(Card, nullptr), HW_ERR_ARG);
    EXPECT_EQ(WDGInit(Cards()), HW_ERR_CARD);
}

TEST_F(Simulator, BoardTemperatureIsPlausible) {
    for (int Card = 0; Card < Cards(); ++Card) {
        int32_t Tenths = 0;
        // Tenths starts at 0, outside the bounds below, so a call that did not write it would
        // fail. Both bounds are exclusive.
        ASSERT_EQ(WDGReadTemp(Card, &Tenths), HW_OK);
        EXPECT_GT(Tenths, 200);
        EXPECT_LT(Tenths, 600);
    }
    EXPECT_EQ(WDGReadTemp(0, nullptr), HW_ERR_ARG);
}

// The bounds are the ones the stand-in promises: within 4100 codes of mid-scale, an
// amplitude of 1500 to 3750 codes, a period of 20 s to 40 s. Sampled every second for a
// minute, a channel covers a whole period and moves by at most 2 pi 3750 / 20 codes a step.
TEST_F(Simulator, AnalogInputsMoveSlowlyAroundMidScale) {
    constexpr int Steps = 60;
    constexpr int StepMs = 1000;
    // One series per card and channel in a flat array, indexed by card times channels plus
    // channel. With 16 channels, card 1 and channel 3 share index 19; the trace message below
    // divides it back into 1 and 3.
    std::vector<std::vector<int>> Codes(static_cast<std::size_t>(Cards() * HW_ADC_CHANNELS));
    for (int Step = 0; Step < Steps; ++Step) {
        for (int Card = 0; Card < Cards(); ++Card)
            for (int Channel = 0; Channel < HW_ADC_CHANNELS; ++Channel) {
                // A dead channel gives no usable code. Its series stays empty and is skipped again
                // below, where minmax_element would otherwise return an end iterator that must not
                // be dereferenced.
                if (IsDead(Channel)) continue;
                const TConversion Reading = Convert(Card, Channel);
                ASSERT_EQ(Reading.Status & (HW_ADC_DONE | HW_ADC_TIMEOUT), HW_ADC_DONE);
                Codes[static_cast<std::size_t>(Card * HW_ADC_CHANNELS + Channel)].push_back(Reading.Code);
            }
        // The clock moves only after all cards and channels have been read, so the codes of one
        // step belong to the same simulated moment.
        AdvanceClock(StepMs);
    }
    for (std::size_t Series = 0; Series < Codes.size(); ++Series) {
        const std::vector<int>& Code = Codes[Series];
        if (Code.empty()) continue;
        SCOPED_TRACE(testing::Message() << "card " << Series / HW_ADC_CHANNELS << ", channel "
                                        << Series % HW_ADC_CHANNELS);
        for (std::size_t Step = 0; Step < Code.size(); ++Step) {
            EXPECT_LE(std::abs(Code[Step] - 0x8000), 4100) << "step " << Step;
            // The steepest signal allowed moves about 1178 codes in a second, so 1200 leaves a
            // small margin. The first sample has none before it to compare with.
            if (Step > 0) EXPECT_LE(std::abs(Code[Step] - Code[Step - 1]), 1200) << "step " << Step;
        }
        const auto [Low, High] = std::minmax_element(Code.begin(), Code.end());
        // A whole period reaches both peaks, so the smallest amplitude of 1500 swings about 3000
        // codes. The bound of 2000 leaves room for samples that miss the exact peaks.
        EXPECT_GE(*High - *Low, 2000) << "the signal moves";
    }
}

TEST_F(Simulator, DeadChannelsReportATimeout) {
    // Without a dead channel the loop would check only working ones and still pass, so such a run
    // is stopped here.
    ASSERT_NE(DriverTestOptions.DeadChannels, 0u) << "run with --dead naming the dead channels";
    for (int Card = 0; Card < Cards(); ++Card)
        for (int Channel = 0; Channel < HW_ADC_CHANNELS; ++Channel) {
            const TConversion Reading = Convert(Card, Channel);
            const bool Dead = IsDead(Channel);
            // Compared as booleans, the two checks demand exactly one of the flags: timeout on a
            // dead channel, done on a live one. The data register of a dead channel must read all
            // ones.
            EXPECT_EQ((Reading.Status & HW_ADC_TIMEOUT) != 0, Dead) << "card " << Card << ", channel " << Channel;
            EXPECT_EQ((Reading.Status & HW_ADC_DONE) != 0, !Dead) << "card " << Card << ", channel " << Channel;
            if (Dead) EXPECT_EQ(Reading.Code, 0xFFFF);
        }
}

// Takes no account of --dead: it expects a timeout on each channel, so it fits only a run whose
// library reports all of them as dead.
TEST_F(SimulatorAllDead, NoChannelGivesAReading) {
    for (int Card = 0; Card < Cards(); ++Card)
        for (int Channel = 0; Channel < HW_ADC_CHANNELS; ++Channel) {
            const TConversion Reading = Convert(Card, Channel);
            // Masking both flags and comparing with the timeout alone also fails if a channel
            // reports done as well.
            EXPECT_EQ(Reading.Status & (HW_ADC_DONE | HW_ADC_TIMEOUT), HW_ADC_TIMEOUT)
                << "card " << Card << ", channel " << Channel;
        }
}
