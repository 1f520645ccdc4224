// Jumpers on a radio panel, clicked for real inside the popup of the highlight that
// shows the panel.

#include <gtest/gtest.h>

#include <QWidget>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace {

// A small settings window: one highlight over the photograph, whose popup shows a radio
// panel with three jumpers.
class TJumperForm : public TForm {
public:
    using TForm::TForm;
    String ClassName() const override { return "TJumperForm"; }

    std::vector<String> RadioChanges;
    std::vector<std::pair<String, bool>> Clicks;

    TNotifyEvent FindMethod(const String& Name) override {
        if (Name == "RangeChange")
            return [this](TObject* Sender) { RadioChanges.push_back(static_cast<TComponent*>(Sender)->Name()); };
        if (Name == "JumperClick")
            return [this](TObject* Sender) {
                auto* J = static_cast<TTwoJumper*>(Sender);
                Clicks.push_back({J->Name(), J->Closed()});
            };
        return nullptr;
    }
};

const char* const Layout = R"(object RangeForm: TJumperForm
  Caption = 'Range'
  ClientWidth = 500
  ClientHeight = 400
  object Board: TBoardImage
    Left = 10
    Top = 10
    Picture.Data = resource 'board.jpg'
    object RangeHighlight: TBoardHighlight
      Left = 20
      Top = 20
      Width = 60
      Height = 60
      RadioPanel = RangePanel
      Title = '&Input Range'
    end
  end
  object RangePanel: TRadioPanel
    Left = 40
    Top = 300
    Width = 150
    Height = 30
    RadioEnabled = %RADIO%
    OnRadioChange = RangeChange
    object J1: TTwoJumper
      Left = 4
      Top = 6
      OnClick = JumperClick
    end
    object J2: TTwoJumper
      Left = 54
      Top = 6
      OnClick = JumperClick
    end
    object J3: TTwoJumper
      Left = 104
      Top = 6
      OnClick = JumperClick
    end
  end
end
)";

class JumperGroup : public ::testing::TestWithParam<bool> {
protected:
    TJumperForm Form{nullptr};
    TRadioPanel* Panel = nullptr;
    TTwoJumper* J[3] = {};

    void SetUp() override {
        String Text = Layout;
        Text.replace(Text.find("%RADIO%"), 7, GetParam() ? "True" : "False");
        Form.LoadLayoutText(Text);
        Panel = dynamic_cast<TRadioPanel*>(Form.FindComponent("RangePanel"));
        for (int I = 0; I < 3; ++I) J[I] = dynamic_cast<TTwoJumper*>(Form.FindComponent("J" + std::to_string(I + 1)));
        ASSERT_TRUE(Panel && J[0] && J[1] && J[2]);
        Form.Show();
        auto* Board = dynamic_cast<TBoardImage*>(Form.FindComponent("Board"));
        ASSERT_TRUE(WaitUntil([&] { return Board->DesignedL != 0 || Board->Left() != 10; }));
        // The pointer onto the highlight opens its popup, which shows the panel.
        auto* H = dynamic_cast<TBoardHighlight*>(Form.FindComponent("RangeHighlight"));
        MouseMove(WidgetOf(Board), H->Left() + 30, H->Top() + 30);
        ASSERT_NE(H->PopupDialog(), nullptr) << "the highlight's popup must open under the pointer";
        ASSERT_EQ(Panel->Parent(), H->PopupDialog()) << "the panel moves into the popup";
        ASSERT_TRUE(WaitUntil([&] { return WidgetOf(Panel)->isVisible(); }));
    }

    void ClickJumper(int I) { MouseClick(WidgetOf(Panel), J[I]->Left() + 17, J[I]->Top() + 9); }
    std::vector<bool> States() const { return {J[0]->Closed(), J[1]->Closed(), J[2]->Closed()}; }
};

TEST_P(JumperGroup, ClicksInThePopup) {
    const bool Radio = GetParam();
    struct TStep {
        int Jumper;
        std::vector<bool> Radio, Plain;
        bool RadioChange;  // only a radio group reports, and only a real change
    };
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
        ASSERT_EQ(Form.Clicks.size(), S + 1) << "OnClick fires on every click";
        EXPECT_EQ(Form.Clicks.back().first, J[Step.Jumper]->Name());
        EXPECT_EQ(Form.Clicks.back().second, J[Step.Jumper]->Closed()) << "OnClick sees the new state";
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
    for (auto*& X : J) {
        X = new TTwoJumper(&Form);
        X->SetParent(Panel);
    }
    std::vector<TObject*> Reported;
    Panel->OnRadioChange = [&](TObject* Sender) { Reported.push_back(Sender); };

    Panel->AllOffExceptSender(J[0]);
    EXPECT_EQ((std::vector<bool>{J[0]->Closed(), J[1]->Closed(), J[2]->Closed()}), (std::vector<bool>{true, false, false}));
    Panel->AllOffExceptSender(J[0]);
    EXPECT_EQ(Reported, (std::vector<TObject*>{J[0]})) << "a second call changes nothing and reports nothing";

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
