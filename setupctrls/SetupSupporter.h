#pragma once
// TSetupSupporter: the non-visual component that gives a board-settings utility its common
// furniture, built once on the application's first idle moment: the header line across
// the main window, the help and technical-support dialogs, and, for an application that
// can describe its cards, the card-list dialog with its "&File" entry. Its own invisible
// window carries the program's one timer, which first shows the help dialog and later
// drives calibration runs.

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Classes.h"

class TButton;
class TForm;
class TLabel;
class TListBox;
class TMessageWindow;
class THelpForm;
class TTechForm;
class TPCIForm;

// The card-list line of card CardIndex (from 0); empty means nothing to list for it.
using TPCIEvent = std::function<String(TObject* Sender, int32_t CardIndex)>;
// The reading of one calibration channel; a handler clears ItsAllBad for a working channel.
using TCalibEvent = std::function<String(TObject* Sender, uint8_t Channel, bool& ItsAllBad)>;

// One registered calibration readout set. The references name the application's variables,
// not the controls: every use reads the variable again, so a control the application
// later puts there is the one used.
struct TCalib {
    TListBox** Readout;
    TButton** ADButton;
    TLabel** ErrorLabel;
    uint8_t ID;
    // A set goes out of service when a use finds a variable that still names a control that
    // died: nothing of it is read or used any more (the variables may have died with it),
    // until Log registers the ID anew.
    bool InService = true;
};

class TSetupSupporter : public TComponent {
public:
    explicit TSetupSupporter(TComponent* AOwner);
    ~TSetupSupporter() override;
    String ClassName() const override { return "TSetupSupporter"; }

    const String& CompanyName() const { return FCompanyName; }
    void SetCompanyName(const String& Value) { FCompanyName = Value; }
    const String& CardNameA() const { return FCardNameA; }
    void SetCardNameA(const String& Value) { FCardNameA = Value; }
    const String& CardNameB() const { return FCardNameB; }
    void SetCardNameB(const String& Value) { FCardNameB = Value; }
    bool UseCardNameB() const { return FUseCardNameB; }
    void SetUseCardNameB(bool Value) { FUseCardNameB = Value; }
    // The phrase after "call us " in the technical-support text: hours and telephone number.
    const String& CallHow() const { return FCallHow; }
    void SetCallHow(const String& Value) { FCallHow = Value; }
    bool MultiPort() const { return FMultiPort; }
    void SetMultiPort(bool Value) { FMultiPort = Value; }
    uint8_t Channels() const { return FChannels; }
    void SetChannels(uint8_t Value) { FChannels = Value; }
    bool ChangeButtons() const { return FChangeButtons; }
    void SetChangeButtons(bool Value) { FChangeButtons = Value; }
    bool bSeries() const { return FbSeries; }
    void SetbSeries(bool Value) { FbSeries = Value; }

    const TNotifyEvent& OnBeginCalib() const { return FOnBeginCalib; }
    // Also brings the timer in line with the supporter's state.
    void SetOnBeginCalib(TNotifyEvent Value);
    // Whether this is assigned decides whether the card list exists at all.
    TPCIEvent OnGetCardString;
    TCalibEvent OnGetCalibString;
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent OnStartButtonClick;

    // Built by Setup; owned by the application's main window, which may free them first:
    // the fields then clear themselves.
    TComponentRef<TLabel> HeaderLabel;
    TComponentRef<TPCIForm> PCIForm;  // none unless OnGetCardString is assigned
    TComponentRef<THelpForm> HelpForm;
    TComponentRef<TTechForm> TechForm;

    // The application's idle handler: removes itself from the application, then runs Setup.
    void ApplicationIdle(TObject* Sender, bool& Done);
    // The one-time build: header, dialogs, card list, then the timer that shows the help
    // dialog about 100 ms later. Does nothing while a form designer hosts the component.
    void Setup();
    // Click handler of the dialogs' Close buttons: hides the Sender's parent window.
    void CloseDialogClick(TObject* Sender);
    // Click handler of the card-list menu entry.
    void DisplayCardsClick(TObject* Sender);

    // The registered readout sets, in order of first registration; never shrinks.
    std::vector<TCalib> Calib;
    // Registers a readout set, or finds the one with this ID (keeping the references it
    // was first given), gives its list Channels empty lines and tab stops every 50 dialog
    // units, and with ChangeButtons makes its button a "Start" button. A set with an empty
    // variable (the button's counts only with ChangeButtons) is refused (EInvalidOperation)
    // and not registered. A set out of service (one of its controls died) takes the
    // references of this call.
    void Log(uint8_t ID, TListBox*& ReadoutList, TButton*& ADButton, TLabel*& ErrorLabel);
    // Both take a Sender so that they can serve as the buttons' click handlers.
    void StartCalib(TObject* Sender);
    void StopCalib(TObject* Sender);
    // Shows every registered error label; the next pass hides them again.
    void ShowError();
    // Replaces line Channel of every registered list with "Channel N<tab>Value".
    void WriteChannel(uint8_t Channel, const String& Value);

    // The invisible message window that carries timer number 1.
    TMessageWindow* WindowHandle() const { return FWindowHandle.get(); }

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    // The control that Variable of set C holds now; an empty variable is the application's
    // error, reported as one. None when the variable names no live control of its class (it
    // still names one that died): the set goes out of service, and the operation reports it
    // once it has served the other sets.
    template <class T>
    T* Use(TCalib& C, T** Variable, const char* What);
    // Raises the report of the sets that went out of service since the last one, if any.
    void ReportOutOfService();
    // The main window's smallest size: what keeps its heading, its menus and its photograph
    // whole, within the work area.
    void KeepMainWindowWhole(TForm* Main);
    void UpdateTimer();
    void SetEnabled(bool Value);
    void TimerWndProc(TMessage& Message);
    void TimerTick();
    void CalibrationPass();
    void SetButtons(const TNotifyEvent& Handler, const String& Caption);
    bool FillCardList();

    String FCompanyName;
    String FCardNameA;
    String FCardNameB;
    bool FUseCardNameB = false;
    String FCallHow;
    bool FMultiPort = false;
    uint8_t FChannels = 8;
    bool FChangeButtons = true;
    bool FbSeries = true;
    TNotifyEvent FOnBeginCalib;

    // The help dialog waits to be shown by the first tick.
    bool FNever = false;
    // A calibration run is active.
    bool FEnabled = false;
    std::unique_ptr<TMessageWindow> FWindowHandle;
    // The sets that went out of service and are not reported yet.
    String FOutOfService;
};
