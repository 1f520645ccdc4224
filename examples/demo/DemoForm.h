#pragma once
// The demonstration utility's main window: the same photograph with a jumper setting (the
// input range, a radio group of three jumpers), a calibration page that reads a card's
// analog inputs (the first, or the one chosen), and the card list. It uses every service of the component set.

#include <memory>

#include "examples/demo/DemoCard.h"
#include "toolkit/Forms.h"

class TBoardImage;
class TButton;
class TComboBox;
class TForm;
class TIniFile;
class TLabel;
class TListBox;
class TRadioPanel;
class TSetupSupporter;
class TStripChart;
class TTwoJumper;

class TDemoForm : public TForm {
public:
    explicit TDemoForm(TComponent* AOwner);
    ~TDemoForm() override;
    String ClassName() const override { return "TDemoForm"; }

    TBoardImage* BoardImage1 = nullptr;
    TRadioPanel* InputRangePanel = nullptr;
    TTwoJumper* RangeBipolar10 = nullptr;
    TTwoJumper* RangeBipolar5 = nullptr;
    TTwoJumper* RangeUnipolar10 = nullptr;
    // The calibration readout set; the supporter reads these variables at every use.
    TListBox* ReadoutList = nullptr;
    TButton* ADButton = nullptr;
    TLabel* ErrorLabel = nullptr;
    // The last 30 seconds of the same readings, drawn; the whole run copied, saved or recorded.
    TStripChart* ReadingsChart = nullptr;
    // The card the page reads, offered only when there is more than one.
    TComboBox* CardChoice = nullptr;
    TSetupSupporter* SetSup = nullptr;

    TInputRange InputRange() const { return FRange; }
    // The calibration page's text, which names the card chosen when there are several.
    TRadioPanel* CalibrationPanel = nullptr;

    void FormCreate(TObject* Sender);
    void Exit2Click(TObject* Sender);
    void Howtousethisprogram1Click(TObject* Sender);
    void TechnicalSupport1Click(TObject* Sender);
    // A jumper of the input range was closed: remember the range and say so in the popup.
    void InputRangeChange(TObject* Sender);

private:
    String CalibString(uint8_t Channel, bool& ItsAllBad);
    // Collects a pass's readings for the chart, which takes them after the last channel.
    void ChartReading(uint8_t Channel, const TReading& Reading);
    // The chart's value axis follows the input range.
    void ChartRange();
    // Start, unless there is no card to read: then one box says so and no run begins.
    void StartCalibration(TObject* Sender);
    // A run lives only while its page (the window that holds ADButton) is on screen:
    // whatever hides the page ends the run, as Stop does.
    void WatchCalibrationPage();
    void CalibrationPageHidden();
    // Counts a channel without a reading in this pass and says how many in ErrorLabel.
    void NoteDeadChannel();
    // With several cards, a choice of card above the list.
    void OfferCards();
    // The list, the chart and the error label start again for the card chosen, and the
    // page's text names it.
    void CardChosen();
    void NameCardInText();
    // The page's text: the card it reads, and the file a recording goes to.
    void ShowPageText();
    // The user's choices (input range, card by serial, channel, the folder of the last save)
    // kept between runs: taken back at the start, written whole at each change.
    void RecallChoices();
    void KeepChoices();

    TInputRange FRange = irBipolar10V;
    std::unique_ptr<TIniFile> FChoices;
    bool FRecalling = false;
    // The card whose inputs the calibration page reads.
    int32_t FCard = 0;
    double FPass[8] = {};
    // The page whose hiding ends a run, and the hide handler it had before.
    TComponentRef<TForm> FCalibPage;
    TNotifyEvent FPageOnHide;
    // The page's first line: the card it reads.
    String FPageText;
    // Channels without a reading so far in the current pass.
    int FDeadChannels = 0;
};
