#include "examples/demo/DemoForm.h"

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/ListBox.h"
#include "toolkit/StdCtrls.h"

void RegisterDemoClasses() {
    RegisterSetupCtrls();
    RegisterComponentClass<TButton>("TButton");
    RegisterComponentClass<TLabel>("TLabel");
    RegisterComponentClass<TListBox>("TListBox");
}

TDemoForm::TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    LoadLayout("demo.layout");
    Bind(BoardImage1, "BoardImage1");
    Bind(InputRangePanel, "InputRangePanel");
    Bind(RangeBipolar10, "RangeBipolar10");
    Bind(RangeBipolar5, "RangeBipolar5");
    Bind(RangeUnipolar10, "RangeUnipolar10");
    Bind(ReadoutList, "ReadoutList");
    Bind(ADButton, "ADButton");
    Bind(ErrorLabel, "ErrorLabel");
    Bind(SetSup, "SetSup");

    SetSup->OnStartButtonClick = [this](TObject* Sender) { SetSup->StartCalib(Sender); };
    SetSup->OnStopButtonClick = [this](TObject* Sender) { SetSup->StopCalib(Sender); };
    SetSup->Log(0, ReadoutList, ADButton, ErrorLabel);
}

TDemoForm::~TDemoForm() {
    // The idle handler points at this window's supporter.
    if (Application) Application->OnIdle = nullptr;
}

template <class T>
void TDemoForm::Bind(T*& Field, const char* Name) {
    Field = dynamic_cast<T*>(FindComponent(Name));
    if (!Field) throw ELayoutError(String("The demonstration's layout lacks ") + Name);
}

TNotifyEvent TDemoForm::FindMethod(const String& MethodName) {
    if (MethodName == "FormCreate") return [this](TObject* S) { FormCreate(S); };
    if (MethodName == "Exit2Click") return [this](TObject* S) { Exit2Click(S); };
    if (MethodName == "Howtousethisprogram1Click") return [this](TObject* S) { Howtousethisprogram1Click(S); };
    if (MethodName == "TechnicalSupport1Click") return [this](TObject* S) { TechnicalSupport1Click(S); };
    if (MethodName == "InputRangeChange") return [this](TObject* S) { InputRangeChange(S); };
    return nullptr;
}

std::any TDemoForm::FindEventHandler(const String& MethodName) {
    if (MethodName == "SetSupGetCardString")
        return TPCIEvent([](TObject*, int32_t CardIndex) { return CardDescription(CardIndex); });
    if (MethodName == "SetSupGetCalibString")
        return TCalibEvent([this](TObject*, uint8_t Channel, bool& ItsAllBad) { return CalibString(Channel, ItsAllBad); });
    return TForm::FindEventHandler(MethodName);
}

void TDemoForm::FormCreate(TObject*) {
    // The supporter is read when the idle moment comes, after the fields are bound.
    Application->OnIdle = [this](TObject* Sender, bool& Done) { SetSup->ApplicationIdle(Sender, Done); };
}

void TDemoForm::Exit2Click(TObject*) { Close(); }

void TDemoForm::Howtousethisprogram1Click(TObject*) {
    if (SetSup->HelpForm) SetSup->HelpForm->SetVisible(true);
}

void TDemoForm::TechnicalSupport1Click(TObject*) {
    if (SetSup->TechForm) SetSup->TechForm->SetVisible(true);
}

void TDemoForm::InputRangeChange(TObject* Sender) {
    if (Sender == RangeBipolar10) FRange = irBipolar10V;
    else if (Sender == RangeBipolar5) FRange = irBipolar5V;
    else if (Sender == RangeUnipolar10) FRange = irUnipolar10V;
    if (TMemo* Memo = InputRangePanel->GetLinkedMemo())
        Memo->SetText(String("Input range: ") + InputRangeName(FRange) + ".");
}

String TDemoForm::CalibString(uint8_t Channel, bool& ItsAllBad) {
    const TReading Reading = ReadChannel(FCard, Channel, FRange);
    if (Reading.Ok) ItsAllBad = false;
    else SetSup->ShowError();
    return FormatReading(Reading);
}
