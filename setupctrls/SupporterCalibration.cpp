// Calibration runs: the register of readout sets, the Start / Stop buttons and the pass
// that the supporter's timer runs every 100 ms.

#include "setupctrls/SetupSupporter.h"
#include "toolkit/Application.h"
#include "toolkit/StdCtrls.h"

namespace {

constexpr int ReadoutTabStop = 50;  // dialog units

// The control an application's variable holds now. An empty variable is the application's
// error, reported as one, never a null pointer followed.
template <class T>
T* Held(T** Variable, uint8_t ID, const char* What) {
    if (!*Variable)
        throw EInvalidOperation("The " + String(What) + " of calibration readout " + std::to_string(ID) +
                                " is missing");
    return *Variable;
}

}  // namespace

void TSetupSupporter::Log(uint8_t ID, TListBox*& ReadoutList, TButton*& ADButton, TLabel*& ErrorLabel) {
    auto It = std::find_if(Calib.begin(), Calib.end(), [ID](const TCalib& C) { return C.ID == ID; });
    if (It == Calib.end()) {
        Calib.push_back({&ReadoutList, &ADButton, &ErrorLabel, ID});
        It = Calib.end() - 1;
    }
    TListBox* List = Held(It->Readout, ID, "list box");
    TStringList Lines;
    for (int Channel = 0; Channel < FChannels; ++Channel) Lines.Add("");
    List->SetItems(Lines);
    List->SetTabWidth(ReadoutTabStop);
    if (FChangeButtons) {
        TButton* Button = Held(It->ADButton, ID, "A/D button");
        Button->OnClick = OnStartButtonClick;
        Button->SetCaption("Start");
    }
}

void TSetupSupporter::SetButtons(const TNotifyEvent& Handler, const String& Caption) {
    if (!FChangeButtons) return;
    // Every button is checked first, so that a missing one leaves all of them as they were.
    for (const TCalib& C : Calib) Held(C.ADButton, C.ID, "A/D button");
    for (const TCalib& C : Calib) {
        TButton* Button = *C.ADButton;
        Button->OnClick = Handler;
        Button->SetCaption(Caption);
    }
}

void TSetupSupporter::StartCalib(TObject*) {
    SetButtons(OnStopButtonClick, "Stop");
    SetEnabled(true);
}

void TSetupSupporter::StopCalib(TObject*) {
    // A missing button is reported, but the run stops all the same.
    try {
        SetButtons(OnStartButtonClick, "Start");
    } catch (...) {
        SetEnabled(false);
        throw;
    }
    SetEnabled(false);
}

void TSetupSupporter::ShowError() {
    for (const TCalib& C : Calib) Held(C.ErrorLabel, C.ID, "error label")->Show();
}

void TSetupSupporter::WriteChannel(uint8_t Channel, const String& Value) {
    for (const TCalib& C : Calib)
        Held(C.Readout, C.ID, "list box")->SetItem(Channel, "Channel " + std::to_string(Channel) + "\t" + Value);
}

void TSetupSupporter::CalibrationPass() {
    if (FOnBeginCalib) {
        const TNotifyEvent Begin = FOnBeginCalib;
        Begin(this);
    }
    if (!OnGetCalibString) {
        SetEnabled(false);
        Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                                "OnGetCalibString Not Assigned",
                                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
        StopCalib(this);
        return;
    }
    for (const TCalib& C : Calib) Held(C.ErrorLabel, C.ID, "error label")->Hide();
    bool ItsAllBad = true;
    const TCalibEvent Reading = OnGetCalibString;
    for (int Channel = 0; Channel < FChannels; ++Channel)
        WriteChannel(uint8_t(Channel), Reading(this, uint8_t(Channel), ItsAllBad));
    if (!ItsAllBad) return;
    // No pass runs behind the box: the timer stops until the user answers.
    SetEnabled(false);
    const int Answer = Application->MessageBox(
        "Total A/D failure. The card may not be installed, or it may be installed at a different base address.",
        "Total A/D failure", MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND);
    if (Answer == IDRETRY) SetEnabled(true);
    else StopCalib(this);
}
