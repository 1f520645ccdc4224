// Jumpers on a radio panel, clicked for real inside the popup of the highlight that
// shows the panel.

#include <gtest/gtest.h>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/jumper/JumperFixtures.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace {

// The bool parameter is handed to Load and also picks the column of expected states: true for a
// panel that acts as a radio group, false for jumpers that each invert on their own.
class JumperGroup : public ::testing::TestWithParam<bool>, protected TRangeWindow {
protected:
    void SetUp() override {
        // A fatal failure inside a helper only leaves that helper, so each call is wrapped to stop
        // SetUp there. Without the wrapper OpenPopup would run on a window that failed to load.
        ASSERT_NO_FATAL_FAILURE(Load(GetParam()));
        ASSERT_NO_FATAL_FAILURE(OpenPopup());
    }
};

TEST_P(JumperGroup, ClicksInThePopup) {
    const bool Radio = GetParam();
    struct TStep {
        int Jumper;
        std::vector<bool> Radio, Plain;
        bool RadioChange;  // only a radio group reports, and only a real change
    };
    // The steps build on each other and cannot be reordered. Jumper 1 is clicked twice in a row:
    // the radio group keeps it closed and reports nothing, while the plain jumpers go from {true,
    // true, false} back to {true, false, false}.
    const TStep Steps[] = {
        {0, {true, false, false}, {true, false, false}, true},
        {1, {false, true, false}, {true, true, false}, true},
        {1, {false, true, false}, {true, false, false}, false},
        {2, {false, false, true}, {true, false, true}, true},
    };
    size_t Changes = 0;
    for (size_t S = 0; S < std::size(Steps); ++S) {
        const TStep& Step = Steps[S];
        ClickJumper(Step.Jumper);
        EXPECT_EQ(States(), Radio ? Step.Radio : Step.Plain) << "after click " << S + 1;
        // This has to be an ASSERT, because the next lines call back() on the list, which needs at
        // least one entry.
        ASSERT_EQ(Form.Clicks.size(), S + 1) << "OnClick fires on every click";
        EXPECT_EQ(Form.Clicks.back().first, J[Step.Jumper]->Name());
        EXPECT_EQ(Form.Clicks.back().second, J[Step.Jumper]->Closed()) << "OnClick sees the new state";
        // Running total of expected reports: a radio group ends at 3 after four clicks, plain
        // jumpers stay at 0.
        if (Radio && Step.RadioChange) ++Changes;
        ASSERT_EQ(Form.RadioChanges.size(), Changes) << "after click " << S + 1;
        if (Radio && Step.RadioChange) EXPECT_EQ(Form.RadioChanges.back(), J[Step.Jumper]->Name());
    }
}

INSTANTIATE_TEST_SUITE_P(RadioEnabled, JumperGroup, ::testing::Values(true, false),
                         [](const auto& Info) { return Info.param ? "RadioGroup" : "EachClickInverts"; });

TEST(RadioPanel, AllOffExceptSenderLeavesOtherControlsAloneAndReportsOnlyChanges) {
    TForm Form(nullptr);
    auto* Panel = new TRadioPanel(&Form);
    Panel->SetParent(&Form);
    auto* Label = new TLabel(&Form);
    Label->SetParent(Panel);
    TTwoJumper* J[3];
    // The loop variable is a reference to the pointer, so the new jumpers are stored in J itself.
    for (auto*& X : J) {
        X = new TTwoJumper(&Form);
        X->SetParent(Panel);
    }
    std::vector<TObject*> Reported;
    Panel->OnRadioChange = [&](TObject* Sender) { Reported.push_back(Sender); };

    Panel->AllOffExceptSender(J[0]);
    EXPECT_EQ((std::vector<bool>{J[0]->Closed(), J[1]->Closed(), J[2]->Closed()}),
              (std::vector<bool>{true, false, false}));
    Panel->AllOffExceptSender(J[0]);
    EXPECT_EQ(Reported, (std::vector<TObject*>{J[0]})) << "a second call changes nothing and reports nothing";

    // This jumper has no parent, so it matches no jumper on the panel. J[0] is opened, which
    // counts as the second report.
    TTwoJumper Stranger(nullptr);
    Panel->AllOffExceptSender(&Stranger);
    EXPECT_FALSE(J[0]->Closed()) << "a jumper from elsewhere opens every jumper of the panel";
    EXPECT_EQ(Reported.size(), 2u);

    TForm Empty(nullptr);
    auto* Bare = new TRadioPanel(&Empty);
    bool Fired = false;
    Bare->OnRadioChange = [&](TObject*) { Fired = true; };
    Bare->AllOffExceptSender(J[1]);
    EXPECT_FALSE(Fired) << "a panel without jumpers never reports a change";
}

}  // namespace
