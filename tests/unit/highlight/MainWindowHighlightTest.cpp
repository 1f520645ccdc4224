// The highlights of the program's own main window, as its stored layout makes them.

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "app/template.h"
#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// Each test gets a fresh TMainForm, with its two connector highlights looked up by component name.
// A test first shows the form and waits for its paint, then moves the pointer to the middle of a
// highlight and inspects the popup that the highlight reports. The menu test compares the native
// menu bar with the TMenuItem tree behind it.
class TMainWindowHighlights : public ::testing::Test {
protected:
    void SetUp() override {
        Main = std::make_unique<TMainForm>(nullptr);
        // The setup supporter's first-idle work is not what these tests look at.
        Application->OnIdle = nullptr;
        // A missing component and one of another class both end as null here, and the assertion
        // below then keeps the test body from running.
        Adc = dynamic_cast<TBoardHighlight*>(Main->FindComponent("ADCDIOConnectorHighlight"));
        Dac = dynamic_cast<TBoardHighlight*>(Main->FindComponent("DACConnectorHighlight"));
        ASSERT_TRUE(Adc && Dac);
    }
    void TearDown() override { Main.reset(); }

    void ShowAndPaint() {
        Main->Show();
        ASSERT_TRUE(WaitUntil([&] { return Main->PaintedOnce(); }));
        SurfacePixel(Main->BoardImage1, 0, 0);
    }
    void PointAt(TBoardHighlight* H) {
        // The highlight's place is relative to the board, so it serves directly as a position in
        // the board's widget: a 65 x 65 highlight at 10, 10 is hit at 42, 42.
        MouseMove(WidgetOf(Main->BoardImage1), H->Left() + H->Width() / 2, H->Top() + H->Height() / 2);
    }
    // TopCaption must include its ampersand. A negative Index asks for the top item's own name,
    // and an unknown caption gives an empty string.
    String NameOf(const String& TopCaption, int Index) const {
        for (int I = 0; I < Main->MainMenu1->Items()->Count(); ++I) {
            TMenuItem* Top = Main->MainMenu1->Items()->Items(I);
            if (Top->Caption() == TopCaption) return Index < 0 ? Top->Name() : Top->Items(Index)->Name();
        }
        return "";
    }

    std::unique_ptr<TMainForm> Main;
    TBoardHighlight* Adc = nullptr;
    TBoardHighlight* Dac = nullptr;
};

TEST_F(TMainWindowHighlights, TheMenuBarGainsOptionsWithBothConnectors) {
    ShowAndPaint();
    std::vector<String> Bar;
    for (QAction* A : NativeBar(Main->MainMenu1)->actions()) Bar.push_back(A->text().toStdString());
    EXPECT_EQ(Bar, (std::vector<String>{"&File", "&Options", "&Help"}));
    EXPECT_EQ(NameOf("&Options", -1), "Options1");
    EXPECT_EQ(NameOf("&Options", 0), "ADCDIOConnector1");
    EXPECT_EQ(NameOf("&Options", 1), "DACConnector1");
    std::vector<String> Entries;
    // Index 1 is the Options menu, by the order checked above.
    for (QAction* A : NativeBar(Main->MainMenu1)->actions()[1]->menu()->actions())
        Entries.push_back(A->text().toStdString());
    EXPECT_EQ(Entries, (std::vector<String>{"&ADC DIO Connector", "&DAC Connector"}));
    for (const char* Name : {"ADCDIOConnectorPanel", "DACConnectorPanel"})
        EXPECT_FALSE(dynamic_cast<TControl*>(Main->FindComponent(Name))->Showing())
            << Name << " is never visible on the main window";
}

TEST_F(TMainWindowHighlights, EachConnectorOpensItsPopupWithItsPanelAndText) {
    ShowAndPaint();
    struct TSpot {
        TBoardHighlight* Highlight;
        String Caption, Panel, Text;
        int PanelWidth;
    };
    const TSpot Spots[] = {
        {Adc, "ADC DIO Connector", "ADCDIOConnectorPanel",
         "ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector", 242},
        {Dac, "DAC Connector", "DACConnectorPanel", "DAC signals are on this 30-pin Molex Pico-Clasp connector", 194},
    };
    for (const TSpot& S : Spots) {
        SCOPED_TRACE(S.Caption);
        PointAt(S.Highlight);
        TPopupForm* Popup = S.Highlight->PopupDialog();
        ASSERT_TRUE(Popup && Popup->Showing());
        EXPECT_EQ(Popup->Caption(), S.Caption);
        // The lookup goes through Main even after the panel has moved, because a component's owner
        // does not change with its parent.
        auto* Panel = dynamic_cast<TRadioPanel*>(Main->FindComponent(S.Panel));
        ASSERT_TRUE(Panel);
        EXPECT_EQ(Panel->Parent(), Popup) << "the panel moves into its popup";
        EXPECT_EQ(Panel->BoundsRect(), Bounds(0, 0, S.PanelWidth, 9)) << "a 9-pixel strip at the top";
        EXPECT_EQ(dynamic_cast<TMemo*>(Popup->FindComponent("StatusMemo"))->Text(), S.Text);
        // With 4 pixels of frame the minimum leaves 240: the 242-pixel panel decides its own
        // width, while the 194-pixel one gets 240.
        EXPECT_EQ(Popup->ClientWidth(), std::max(S.PanelWidth, 244 - Popup->FrameExtra().X))
            << "as wide as the panel, or as the window's minimum";
    }
}

TEST_F(TMainWindowHighlights, AnOptionsHighlightTitledLikeTheMainWindowGetsNoPopup) {
    auto* Setup = new TBoardHighlight(Main.get());
    Setup->SetParent(Main->BoardImage1);
    Setup->SetBounds(10, 10, 65, 65);
    Setup->SetHighlightType(htOptions);
    Setup->SetTitle("Setup");
    ShowAndPaint();
    ASSERT_EQ(Main->Caption(), "Setup");
    PointAt(Setup);
    EXPECT_EQ(Setup->PopupDialog(), nullptr) << "the main window, captioned Setup with tag 0, stands in its place";
    // This shows that the pointer did reach the highlight, so the null popup above is not just a
    // missed mouse move.
    EXPECT_TRUE(Setup->MouseInControl());
}

}  // namespace
