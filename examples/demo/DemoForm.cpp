#include "examples/demo/DemoForm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "setupctrls/SetupCtrls.h"
#include "toolkit/Application.h"
#include "toolkit/IniFiles.h"
#include "toolkit/StdCtrls.h"

namespace {

// A card's serial as its rows give it; empty where the driver knows none.
String SerialText(int32_t Card) {
    const uint32_t Serial = CardSerial(Card);
    return Serial ? std::to_string(Serial) : String();
}

}  // namespace

TDemoForm::TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    PublishMethod("FormCreate", &TDemoForm::FormCreate);
    PublishMethod("Exit2Click", &TDemoForm::Exit2Click);
    PublishMethod("Howtousethisprogram1Click", &TDemoForm::Howtousethisprogram1Click);
    PublishMethod("TechnicalSupport1Click", &TDemoForm::TechnicalSupport1Click);
    PublishMethod("InputRangeChange", &TDemoForm::InputRangeChange);
    // The supporter's card and calibration handlers, which return values.
    PublishHandler("SetSupGetCardString",
                   TPCIEvent([](TObject*, int32_t CardIndex) { return CardDescription(CardIndex); }));
    PublishHandler("SetSupGetCalibString", TCalibEvent([this](TObject*, uint8_t Channel, bool& ItsAllBad) {
                       return CalibString(Channel, ItsAllBad);
                   }));
    LoadLayout("demo.layout");
    BindComponent(BoardImage1, "BoardImage1");
    BindComponent(InputRangePanel, "InputRangePanel");
    BindComponent(RangeBipolar10, "RangeBipolar10");
    BindComponent(RangeBipolar5, "RangeBipolar5");
    BindComponent(RangeUnipolar10, "RangeUnipolar10");
    BindComponent(ReadoutList, "ReadoutList");
    BindComponent(ADButton, "ADButton");
    BindComponent(ErrorLabel, "ErrorLabel");
    BindComponent(SetSup, "SetSup");
    BindComponent(ReadingsChart, "ReadingsChart");
    BindComponent(CalibrationPanel, "CalibrationPanel");
    ChartRange();
    // A channel is chosen from its line in the list as from its legend entry, and the list
    // shows the chart's choice.
    ReadoutList->OnClick = [this](TObject*) {
        ReadingsChart->SetChosenChannel(ReadoutList->ItemIndex());
        KeepChoices();
    };
    ReadingsChart->OnChoose = [this](TObject*) {
        ReadoutList->SetItemIndex(ReadingsChart->ChosenChannel());
        KeepChoices();
    };
    ReadingsChart->OnSaveFolderChange = [this](TObject*) { KeepChoices(); };
    ReadingsChart->OnRecordingChange = [this](TObject*) { ShowPageText(); };
    FPageText = CalibrationPanel->Lines().Count() > 0 ? CalibrationPanel->Lines()[0] : String();

    SetSup->OnStartButtonClick = [this](TObject* Sender) { StartCalibration(Sender); };
    // A recording holds one run: Stop ends both.
    SetSup->OnStopButtonClick = [this](TObject* Sender) {
        ReadingsChart->StopRecording();
        SetSup->StopCalib(Sender);
    };
    SetSup->Log(0, ReadoutList, ADButton, ErrorLabel);
    OfferCards();
    RecallChoices();
}

namespace {

constexpr const char* ChoicesSection = "Choices";
// The stored names of the input ranges, in the order of TInputRange.
constexpr const char* RangeKeys[] = {"bipolar10", "bipolar5", "unipolar10"};

// A whole decimal number from Low to High, or -1.
long long StoredNumber(const String& Text, long long Low, long long High) {
    if (Text.empty() || Text.size() > 18 || Text.find_first_not_of("0123456789") != String::npos) return -1;
    const long long Value = std::strtoll(Text.c_str(), nullptr, 10);
    return Value >= Low && Value <= High ? Value : -1;
}

}  // namespace

void TDemoForm::RecallChoices() {
    FChoices = std::make_unique<TIniFile>("kestrel16a-settings-demo.ini");
    const TIniFile& Store = *FChoices;
    if (!Store.ReadProblem().empty()) {
        std::fprintf(stderr, "kestrel16a-settings-demo: the stored choices in %s are not used: %s\n",
                     Store.FileName().c_str(), Store.ReadProblem().c_str());
        return;
    }
    TFlagScope Recalling(this, FRecalling);
    String Nonsense;
    const auto Unused = [&](const String& What, const String& Value) {
        Nonsense += (Nonsense.empty() ? "" : ", ") + What + " \"" + Value + "\"";
    };
    if (Store.ValueExists(ChoicesSection, "InputRange")) {
        const String Value = Store.ReadString(ChoicesSection, "InputRange", "");
        TTwoJumper* const Jumpers[] = {RangeBipolar10, RangeBipolar5, RangeUnipolar10};
        const auto Found = std::find(std::begin(RangeKeys), std::end(RangeKeys), Value);
        if (Found == std::end(RangeKeys)) {
            Unused("input range", Value);
        } else {
            TTwoJumper* Chosen = Jumpers[Found - std::begin(RangeKeys)];
            for (TTwoJumper* J : Jumpers) J->SetClosed(J == Chosen);
            InputRangeChange(Chosen);
        }
    }
    if (Store.ValueExists(ChoicesSection, "Card")) {
        const String Value = Store.ReadString(ChoicesSection, "Card", "");
        const long long Serial = StoredNumber(Value, 1, 0xFFFFFFFFll);
        if (Serial < 0) {
            Unused("card serial", Value);
        } else if (CardChoice) {
            // A card that has gone leaves the first chosen.
            for (int32_t Card = 0; Card < CardChoice->Count(); ++Card)
                if (CardSerial(Card) == uint32_t(Serial)) {
                    CardChoice->SetItemIndex(int(Card));
                    CardChosen();
                    break;
                }
        }
    }
    if (Store.ValueExists(ChoicesSection, "Channel")) {
        const String Value = Store.ReadString(ChoicesSection, "Channel", "");
        const long long Channel = StoredNumber(Value, 0, ReadoutList->Count() > 0 ? ReadoutList->Count() - 1 : 7);
        if (Channel < 0) {
            Unused("channel", Value);
        } else {
            ReadingsChart->SetChosenChannel(int(Channel));
            ReadoutList->SetItemIndex(int(Channel));
        }
    }
    // A folder that has gone leaves the documents folder, as at the first run.
    const String Folder = Store.ReadString(ChoicesSection, "Folder", "");
    if (!Folder.empty() && std::filesystem::is_directory(Folder)) ReadingsChart->SetSaveFolder(Folder);
    if (!Nonsense.empty())
        std::fprintf(stderr, "kestrel16a-settings-demo: %s: the stored %s make no sense; the defaults are used\n",
                     Store.FileName().c_str(), Nonsense.c_str());
}

void TDemoForm::KeepChoices() {
    if (!FChoices || FRecalling) return;
    TIniFile& Store = *FChoices;
    Store.WriteString(ChoicesSection, "InputRange", RangeKeys[FRange]);
    if (CardChoice) Store.WriteString(ChoicesSection, "Card", std::to_string(CardSerial(FCard)));
    if (!ReadingsChart->SaveFolder().empty()) Store.WriteString(ChoicesSection, "Folder", ReadingsChart->SaveFolder());
    if (ReadingsChart->ChosenChannel() >= 0)
        Store.WriteString(ChoicesSection, "Channel", std::to_string(ReadingsChart->ChosenChannel()));
    if (!Store.UpdateFile())
        std::fprintf(stderr, "kestrel16a-settings-demo: the choices cannot be kept in %s: %s\n",
                     Store.FileName().c_str(), Store.WriteProblem().c_str());
}

void TDemoForm::OfferCards() {
    const int32_t Cards = CardCount();
    if (Cards < 2) return;
    TWinControl* Page = ReadoutList->Parent();
    CardChoice = new TComboBox(this);
    CardChoice->SetParent(Page);
    CardChoice->SetBounds(ReadoutList->Left(), ReadoutList->Top(), ReadoutList->Width(), 24);
    for (int32_t Card = 0; Card < Cards; ++Card) {
        // The serial tells a card from its neighbours on the desk; the number, where it sits.
        const uint32_t Serial = CardSerial(Card);
        CardChoice->Add("Card " + std::to_string(Card + 1) + " of " + std::to_string(Cards) +
                        (Serial ? ", serial " + std::to_string(Serial) : String()));
    }
    CardChoice->SetItemIndex(int(FCard));
    CardChoice->OnChange = [this](TObject*) { CardChosen(); };
    // The list makes room below the choice.
    ReadoutList->SetBounds(ReadoutList->Left(), ReadoutList->Top() + 28, ReadoutList->Width(),
                           ReadoutList->Height() - 28);
    ReadingsChart->SetCaption(CardChoice->Items(CardChoice->ItemIndex()) + ": readings");
    NameCardInText();
}

void TDemoForm::NameCardInText() {
    // In the words of the choice above the list, so that the two read as one.
    String Card = CardChoice->Items(CardChoice->ItemIndex());
    if (!Card.empty()) Card[0] = char(std::tolower(static_cast<unsigned char>(Card[0])));
    FPageText = "The eight A/D channels of " + Card + ", read every 100 ms while the run is on.";
    ShowPageText();
}

void TDemoForm::ShowPageText() {
    TStringList Lines;
    Lines.Add(FPageText);
    if (ReadingsChart->Recording())
        Lines.Add("Recording every pass to " + ReadingsChart->RecordingFile() + ", until Stop.");
    CalibrationPanel->SetLines(Lines);
    // The popup's text box, once the page stands in its popup.
    if (TMemo* Memo = CalibrationPanel->GetLinkedMemo()) Memo->SetLines(Lines);
}

void TDemoForm::CardChosen() {
    const int Index = CardChoice->ItemIndex();
    if (Index < 0 || Index == FCard) return;
    FCard = Index;
    ReadingsChart->SetCaption(CardChoice->Items(Index) + ": readings");
    ReadingsChart->SetSerial(SerialText(FCard));
    NameCardInText();
    // Nothing of the card before stays to be read as this one's.
    ReadingsChart->Clear();
    for (int Line = 0; Line < ReadoutList->Count(); ++Line) ReadoutList->SetItem(Line, "");
    FDeadChannels = 0;
    ErrorLabel->SetVisible(false);
    KeepChoices();
}

TDemoForm::~TDemoForm() {
    // The idle handler points at this window's supporter.
    if (Application) Application->OnIdle = nullptr;
    // The page outlives this part of the window while the components are freed.
    if (FCalibPage) FCalibPage->OnHide = FPageOnHide;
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
    ChartRange();
    KeepChoices();
}

void TDemoForm::ChartRange() {
    switch (FRange) {
        case irBipolar10V: ReadingsChart->SetRange(-10, 10); break;
        case irBipolar5V: ReadingsChart->SetRange(-5, 5); break;
        case irUnipolar10V: ReadingsChart->SetRange(0, 10); break;
    }
}

void TDemoForm::ChartReading(uint8_t Channel, const TReading& Reading) {
    constexpr int Count = int(sizeof FPass / sizeof FPass[0]);
    if (Channel >= Count) return;
    FPass[Channel] = Reading.Ok ? Reading.Volts : NAN;
    if (Channel + 1 == std::min(Count, int(SetSup->Channels()))) ReadingsChart->AddPass(FPass, Count);
}

String TDemoForm::CalibString(uint8_t Channel, bool& ItsAllBad) {
    const TReading Reading = ReadChannel(FCard, Channel, FRange);
    // The supporter asks for the channels in order, from 0, once a pass.
    if (Channel == 0) FDeadChannels = 0;
    if (!ADButton->Showing()) {
        // A pass already on its way when the page closed: nobody sees this run, so it
        // ends here, and no failure box asks about readings nobody is looking at.
        ItsAllBad = false;
        SetSup->StopCalib(this);
        return FormatReading(Reading);
    }
    ChartReading(Channel, Reading);
    if (Reading.Ok) ItsAllBad = false;
    else NoteDeadChannel();
    return FormatReading(Reading);
}

namespace {

// A red that reads on Face, light or dark (4.5:1 or more): dark on a light face, light on a
// dark one. Pure red on the light grey of a page is 3.5:1.
TColor ErrorRed(TColor Face) {
    const TColor C = ColorToRGB(Face);
    const double Light = (0.2126 * GetRValue(C) + 0.7152 * GetGValue(C) + 0.0722 * GetBValue(C)) / 255.0;
    return Light > 0.5 ? RGB(176, 0, 0) : RGB(255, 128, 128);
}

}  // namespace

void TDemoForm::NoteDeadChannel() {
    ++FDeadChannels;
    // Asked at each pass: the desktop's colours may change during a run.
    const TControl* Page = ErrorLabel->Parent();
    if (const TColor Red = ErrorRed(Page ? Page->Color() : clBtnFace); ErrorLabel->Font().Color != Red) {
        TFont Font = ErrorLabel->Font();
        Font.Color = Red;
        ErrorLabel->SetFont(Font);
    }
    ErrorLabel->SetCaption(std::to_string(FDeadChannels) + " of " + std::to_string(SetSup->Channels()) +
                           " channels gave no reading");
    SetSup->ShowError();
}

void TDemoForm::StartCalibration(TObject* Sender) {
    if (!CardPresent(FCard)) {
        // Which is missing, the driver or the card, and where the driver was looked for.
        Application->MessageBox(MissingCardText(SetSup->CardNameA(), FCard), "No card found", MB_OK | MB_ICONWARNING);
        return;
    }
    WatchCalibrationPage();
    // Each run draws from a clean chart; Stop leaves the last one standing. The driver is
    // only loaded once the program is up: the serial is asked for here.
    ReadingsChart->Clear();
    ReadingsChart->SetSerial(SerialText(FCard));
    SetSup->StartCalib(Sender);
}

void TDemoForm::WatchCalibrationPage() {
    TForm* Page = ADButton->ParentForm();
    if (!Page || Page == this || Page == FCalibPage) return;
    if (FCalibPage) FCalibPage->OnHide = FPageOnHide;
    FCalibPage = Page;
    FPageOnHide = Page->OnHide;
    Page->OnHide = [this](TObject* Sender) {
        // The handler that was there first may free this window.
        TComponentWatch Self(this);
        if (const TNotifyEvent Before = FPageOnHide) Before(Sender);
        if (Self.Alive()) CalibrationPageHidden();
    };
}

void TDemoForm::CalibrationPageHidden() {
    // Stopping a run that is not on changes nothing.
    if (IsDestroying()) return;
    ReadingsChart->StopRecording();
    SetSup->StopCalib(this);
}
