#pragma once
// What the jumper tests share: a jumper painted into a bitmap, and a small settings window
// whose highlight's popup shows a radio panel of three jumpers.

#include <utility>
#include <vector>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Forms.h"

// Paints the jumper at its size into a fresh bitmap, as its parent would.
TBitmap PaintJumper(TTwoJumper& J);

// Records the radio panel's changes and every jumper's click, with the state it saw.
class TRangeForm : public TForm {
public:
    using TForm::TForm;
    String ClassName() const override { return "TRangeForm"; }
    TNotifyEvent FindMethod(const String& Name) override;

    std::vector<String> RadioChanges;
    std::vector<std::pair<String, bool>> Clicks;
};

// One highlight, "&Input Range" at 20, 20 on a board at 10, 10, whose popup shows the radio
// panel: jumpers J1 to J3 over the labels "&Wide", "Narrow" and "Unipolar"; the board's
// hint is "The card", the second jumper's "Five volts", and the panel has two lines of text.
class TRangeWindow {
protected:
    // Loads the window with the panel's RadioEnabled as given, shows it and waits until the
    // board has painted.
    void Load(bool RadioEnabled);
    // The pointer onto the highlight opens its popup, which shows the panel.
    void OpenPopup();
    void ClickJumper(int I);
    std::vector<bool> States() const;

    TRangeForm Form{nullptr};
    TBoardImage* Board = nullptr;
    TBoardHighlight* H = nullptr;
    TRadioPanel* Panel = nullptr;
    TTwoJumper* J[3] = {};
};
