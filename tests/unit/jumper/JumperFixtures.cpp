/*
 * Builds the settings window the jumper tests work on, from a layout text kept here, and drives it
 * with the pointer. The event names in the layout resolve through the form's method lookup to
 * handlers that append to the form's own lists, which tests then compare. Loading comes first,
 * because the other window methods use the control pointers it fills in. Clicks on a jumper go to
 * the panel's widget, which moves into the popup when that opens.
 */
#include "tests/unit/jumper/JumperFixtures.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/StdCtrls.h"

// The bitmap takes the size the jumper has before painting, so a paint that swaps width and height
// still leaves a picture of the old size.
TBitmap PaintJumper(TTwoJumper& J) {
    TBitmap Surface(J.Width(), J.Height());
    J.Paint(Surface.Canvas());
    return Surface;
}

// The handlers capture the form and must not be called after it is gone. Any other name gives an
// empty event.
TNotifyEvent TRangeForm::FindMethod(const String& Name) {
    if (Name == "RangeChange")
        return [this](TObject* Sender) { RadioChanges.push_back(static_cast<TComponent*>(Sender)->Name()); };
    if (Name == "JumperClick")
        return [this](TObject* Sender) {
            // Closed is read while the click is being handled, so the pair keeps the state at that
            // moment, whatever happens later.
            auto* Jumper = static_cast<TTwoJumper*>(Sender);
            Clicks.push_back({Jumper->Name(), Jumper->Closed()});
        };
    return nullptr;
}

namespace {

// Each label starts 4 pixels left of its jumper and 22 below its top, which makes it the nearest
// one. Object names must match those Load looks up.
const char* const Layout = R"(object RangeForm: TRangeForm
  Caption = 'Range'
  ClientWidth = 500
  ClientHeight = 400
  object Board: TBoardImage
    Left = 10
    Top = 10
    Hint = 'The card'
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
    Height = 50
    RadioEnabled = %RADIO%
    OnRadioChange = RangeChange
    Lines.Strings = (
      'Close one jumper.'
      'Then close the popup.')
    object J1: TTwoJumper
      Left = 4
      Top = 6
      OnClick = JumperClick
    end
    object J2: TTwoJumper
      Left = 54
      Top = 6
      Hint = 'Five volts'
      OnClick = JumperClick
    end
    object J3: TTwoJumper
      Left = 104
      Top = 6
      OnClick = JumperClick
    end
    object L1: TLabel
      Left = 0
      Top = 28
      Width = 42
      AutoSize = False
      Caption = '&Wide'
    end
    object L2: TLabel
      Left = 50
      Top = 28
      Width = 42
      AutoSize = False
      Caption = 'Narrow'
    end
    object L3: TLabel
      Left = 100
      Top = 28
      Width = 42
      AutoSize = False
      Caption = 'Unipolar'
    end
  end
end
)";

}  // namespace

void TRangeWindow::Load(bool RadioEnabled) {
    RegisterComponentClass<TLabel>("TLabel");
    String Text = Layout;
    // 7 is the length of the placeholder, which must be replaced before the text is read as a
    // layout.
    Text.replace(Text.find("%RADIO%"), 7, RadioEnabled ? "True" : "False");
    Form.LoadLayoutText(Text);
    Board = dynamic_cast<TBoardImage*>(Form.FindComponent("Board"));
    H = dynamic_cast<TBoardHighlight*>(Form.FindComponent("RangeHighlight"));
    Panel = dynamic_cast<TRadioPanel*>(Form.FindComponent("RangePanel"));
    for (int I = 0; I < 3; ++I) J[I] = dynamic_cast<TTwoJumper*>(Form.FindComponent("J" + std::to_string(I + 1)));
    // On failure this leaves only Load, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(Board && H && Panel && J[0] && J[1] && J[2]);
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    SurfacePixel(Board, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Board->DesignedL != 0 || Board->Left() != 10; })) << "the board has painted";
}

void TRangeWindow::OpenPopup() {
    // 30 is half the highlight's 60 in the layout, so the pointer lands in its middle.
    MouseMove(WidgetOf(Board), H->Left() + 30, H->Top() + 30);
    ASSERT_NE(H->PopupDialog(), nullptr) << "the highlight's popup must open under the pointer";
    ASSERT_EQ(Panel->Parent(), H->PopupDialog()) << "the panel moves into the popup";
    ASSERT_TRUE(WaitUntil([&] { return WidgetOf(Panel)->isVisible(); }));
}

// 17 and 9 are half of a lying jumper's 34 x 18. J2 at (54, 6) is clicked at (71, 15) in the
// panel's coordinates.
void TRangeWindow::ClickJumper(int I) { MouseClick(WidgetOf(Panel), J[I]->Left() + 17, J[I]->Top() + 9); }

std::vector<bool> TRangeWindow::States() const { return {J[0]->Closed(), J[1]->Closed(), J[2]->Closed()}; }
