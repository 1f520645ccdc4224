// Calibration runs: the register of readout sets, the Start / Stop buttons and the pass
// that the supporter's timer runs every 100 ms.
//
// Every handler of the application that a pass or a button change runs (and every control
// change that realigns a window runs handlers too) may free controls, log new sets or free
// the supporter itself: the register is walked by index, each set is checked to be in
// service before it is used, and nothing of the supporter is touched once it has died.

#include "setupctrls/SetupSupporter.h"
#include "toolkit/Application.h"
#include "toolkit/StdCtrls.h"

namespace {

constexpr int ReadoutTabStop = 50;  // dialog units

void RefuseEmpty(const void* Held, uint8_t ID, const char* What) {
    if (!Held)
        throw EInvalidOperation("The " + String(What) + " of calibration readout " + std::to_string(ID) +
                                " is missing");
}

// Whether Held names a live control of class T. Asked of the toolkit, which never follows a
// pointer to find out: the variable may still name a control that died, and a new control may
// have been built where it stood, which is then the one the variable names.
template <class T>
T* LiveControl(T* Held) {
    TComponent* Live = TComponent::LiveAt(Held);
    T* Control = dynamic_cast<T*>(Live);
    return Control == Held ? Control : nullptr;
}

}  // namespace

template <class T>
T* TSetupSupporter::Use(TCalib& C, T** Variable, const char* What) {
    T* Held = *Variable;
    RefuseEmpty(Held, C.ID, What);
    if (T* Control = LiveControl(Held)) return Control;
    // Nothing of the set is used any more: its other variables may have died with it.
    C.InService = false;
    if (!FOutOfService.empty()) FOutOfService += "\n";
    FOutOfService += "The " + String(What) + " of calibration readout " + std::to_string(C.ID) +
                     " was freed while its variable still named it; the readout is out of service until it is "
                     "logged again";
    return nullptr;
}

void TSetupSupporter::ReportOutOfService() {
    if (FOutOfService.empty()) return;
    const String Text = std::move(FOutOfService);
    FOutOfService.clear();
    throw EInvalidOperation(Text);
}

void TSetupSupporter::Log(uint8_t ID, TListBox*& ReadoutList, TButton*& ADButton, TLabel*& ErrorLabel) {
    auto It = std::find_if(Calib.begin(), Calib.end(), [ID](const TCalib& C) { return C.ID == ID; });
    if (It != Calib.end() && It->InService) {
        // A set whose control died while its variable still names it takes this call's
        // references, as one already out of service does; logging it anew is the mend, so
        // nothing is reported.
        const auto Dead = [](auto* Held) { return Held && !LiveControl(Held); };
        if (Dead(*It->Readout) || Dead(*It->ADButton) || Dead(*It->ErrorLabel)) It->InService = false;
    }
    if (It == Calib.end() || !It->InService) {
        // Checked before it is kept: a refused set leaves no reference to the caller's
        // variables behind, which may be gone by the next pass. With ChangeButtons off the
        // button is never used, so it may be missing.
        RefuseEmpty(ReadoutList, ID, "list box");
        if (FChangeButtons) RefuseEmpty(ADButton, ID, "A/D button");
        RefuseEmpty(ErrorLabel, ID, "error label");
        TCalib Fresh{&ReadoutList, &ADButton, &ErrorLabel, ID, true};
        if (It == Calib.end()) It = Calib.insert(Calib.end(), std::move(Fresh));
        else *It = std::move(Fresh);
    }
    TCalib& C = *It;
    TListBox* List = Use(C, C.Readout, "list box");
    TButton* Button = FChangeButtons && List ? Use(C, C.ADButton, "A/D button") : nullptr;
    TLabel* Label = C.InService ? Use(C, C.ErrorLabel, "error label") : nullptr;
    if (!Label) return ReportOutOfService();
    TStringList Lines;
    for (int Channel = 0; Channel < FChannels; ++Channel) Lines.Add("");
    List->SetItems(Lines);
    List->SetTabWidth(ReadoutTabStop);
    if (Button) {
        Button->OnClick = OnStartButtonClick;
        Button->SetCaption("Start");
    }
}

void TSetupSupporter::SetButtons(const TNotifyEvent& Handler, const String& Caption) {
    if (!FChangeButtons) return;
    // Every button is checked first, so that a missing one leaves all of them as they were.
    std::vector<TButton*> Buttons;
    for (TCalib& C : Calib)
        if (C.InService)
            if (TButton* Button = Use(C, C.ADButton, "A/D button")) Buttons.push_back(Button);
    // Nothing here runs a handler: a caption and a click event change no layout.
    for (TButton* Button : Buttons) {
        Button->OnClick = Handler;
        Button->SetCaption(Caption);
    }
}

void TSetupSupporter::StartCalib(TObject*) {
    SetButtons(OnStopButtonClick, "Stop");
    SetEnabled(true);
    ReportOutOfService();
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
    ReportOutOfService();
}

void TSetupSupporter::ShowError() {
    // Showing a label realigns its window, which runs handlers.
    TComponentWatch Self(this);
    for (size_t I = 0; Self.Alive() && I < Calib.size(); ++I)
        if (Calib[I].InService)
            if (TLabel* Label = Use(Calib[I], Calib[I].ErrorLabel, "error label")) Label->Show();
    if (Self.Alive()) ReportOutOfService();
}

void TSetupSupporter::WriteChannel(uint8_t Channel, const String& Value) {
    for (TCalib& C : Calib)
        if (C.InService)
            if (TListBox* List = Use(C, C.Readout, "list box"))
                List->SetItem(Channel, "Channel " + std::to_string(Channel) + "\t" + Value);
    ReportOutOfService();
}

void TSetupSupporter::CalibrationPass() {
    TComponentWatch Self(this);
    if (const TNotifyEvent Begin = FOnBeginCalib) {
        Begin(this);
        if (!Self.Alive()) return;
    }
    if (!OnGetCalibString) {
        SetEnabled(false);
        Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                                "OnGetCalibString Not Assigned",
                                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
        if (Self.Alive()) StopCalib(this);
        return;
    }
    for (size_t I = 0; Self.Alive() && I < Calib.size(); ++I)
        if (Calib[I].InService)
            if (TLabel* Label = Use(Calib[I], Calib[I].ErrorLabel, "error label")) Label->Hide();
    if (!Self.Alive()) return;
    ReportOutOfService();
    bool ItsAllBad = true;
    const TCalibEvent Reading = OnGetCalibString;
    for (int Channel = 0; Channel < FChannels; ++Channel) {
        const String Value = Reading(this, uint8_t(Channel), ItsAllBad);
        if (!Self.Alive()) return;
        WriteChannel(uint8_t(Channel), Value);
    }
    if (!ItsAllBad) return;
    // No pass runs behind the box: the timer stops until the user answers.
    SetEnabled(false);
    const int Answer = Application->MessageBox(
        "Total A/D failure. The card may not be installed, or it may be installed at a different base address.",
        "Total A/D failure", MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND);
    if (!Self.Alive()) return;
    if (Answer == IDRETRY) SetEnabled(true);
    else StopCalib(this);
}
