// The invisible message window and its window timers, which carry the supporter's timer.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/MessageWindow.h"

namespace {

// The handler keeps a copy of each message it gets and answers 42, so a test can check both what
// arrived and what the sender got back. Received is declared before Window and so is destroyed
// after it, which keeps the list alive for as long as the handler can still write to it.
struct MessageWindowTest : ::testing::Test {
    std::vector<TMessage> Received;
    std::unique_ptr<TMessageWindow> Window =
        std::make_unique<TMessageWindow>([this](TMessage& M) { Received.push_back(M), M.Result = 42; });

    // Adds one for each WM_TIMER message whose WParam is Id. The cast is there because the timer
    // number is unsigned and WParam is compared as a signed value.
    int Ticks(uintptr_t Id) const {
        int N = 0;
        for (const TMessage& M : Received) N += M.Msg == WM_TIMER && M.WParam == intptr_t(Id);
        return N;
    }
};

TEST_F(MessageWindowTest, ATimerTicksIntoTheWindowProcedureWithItsNumber) {
    ASSERT_TRUE(Window->SetTimer(7, 10));
    EXPECT_TRUE(Window->TimerActive(7));
    ASSERT_TRUE(WaitUntil([&] { return Ticks(7) >= 2; }));
    for (const TMessage& M : Received) {
        EXPECT_EQ(M.Msg, WM_TIMER);
        EXPECT_EQ(M.WParam, 7);
        EXPECT_EQ(M.LParam, 0);
    }
}

TEST_F(MessageWindowTest, KillTimerStopsIt) {
    ASSERT_TRUE(Window->SetTimer(1, 10));
    ASSERT_TRUE(Window->SetTimer(2, 10));
    EXPECT_TRUE(Window->KillTimer(1));
    EXPECT_FALSE(Window->TimerActive(1));
    EXPECT_FALSE(Window->KillTimer(1)) << "it was no longer running";
    // Starting from an empty list, the count for timer 1 below covers only the time after it was
    // killed.
    Received.clear();
    ASSERT_TRUE(WaitUntil([&] { return Ticks(2) >= 3; }));
    EXPECT_EQ(Ticks(1), 0) << "while the other timer ticked three times";
}

TEST_F(MessageWindowTest, SettingATimerAgainReplacesItsPeriod) {
    // The first period is 3,600,000 ms, so a tick that arrives during the wait has to come from
    // the second call.
    ASSERT_TRUE(Window->SetTimer(1, 3600000));
    ASSERT_TRUE(Window->SetTimer(1, 10));
    EXPECT_TRUE(WaitUntil([&] { return Ticks(1) >= 1; })) << "the hour-long period was replaced";
}

TEST_F(MessageWindowTest, PerformIsSynchronousAndReturnsTheResult) {
    // No events are handled between this call and the checks, so the message must have reached the
    // handler inside Perform. The 42 is the Result that the fixture's handler sets.
    EXPECT_EQ(Window->Perform(WM_USER + 5, 3, 4), 42);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].Msg, WM_USER + 5);
    EXPECT_EQ(Received[0].WParam, 3);
    EXPECT_EQ(Received[0].LParam, 4);
}

TEST(MessageWindow, AnErrorInATickIsReportedAndTheTimerGoesOn) {
    TMessageBoxRecorder Boxes;
    int Ticks = 0;
    TMessageWindow Window([&](TMessage& M) {
        // Only the first tick throws. The wait for a second one then proves that the timer
        // outlived the error, and a single recorded box proves that the later ticks raised none.
        if (M.Msg == WM_TIMER && ++Ticks == 1) throw Exception("tick failed");
    });
    ASSERT_TRUE(Window.SetTimer(1, 10));
    ASSERT_TRUE(WaitUntil([&] { return Ticks >= 2; }));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "tick failed");
    EXPECT_TRUE(Window.TimerActive(1));
}

TEST(MessageWindow, CanBeReleasedByItsOwnTick) {
    std::unique_ptr<TMessageWindow> Window;
    int Ticks = 0;
    // The window is assigned after its declaration because the handler captures by reference the
    // very pointer that owns it.
    Window = std::make_unique<TMessageWindow>([&](TMessage&) {
        ++Ticks;
        // This destroys the window while its handler is still running, so it has to be the
        // handler's last step. The pointer is then null, which ends the wait below.
        Window.reset();
    });
    ASSERT_TRUE(Window->SetTimer(1, 10));
    ASSERT_TRUE(WaitUntil([&] { return !Window; }));
    int Rounds = 0;
    // The condition is false ten times and true on the eleventh, which leaves room for a stray
    // second tick to show up in Ticks.
    WaitUntil([&] { return ++Rounds > 10; });
    EXPECT_EQ(Ticks, 1);
}

}  // namespace
