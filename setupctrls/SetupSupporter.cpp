#include "setupctrls/SetupSupporter.h"

#include "driver/LLHWLINK.h"
#include "setupctrls/HelpForm.h"
#include "setupctrls/PCIForm.h"
#include "setupctrls/TechForm.h"
#include "toolkit/Application.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/StdCtrls.h"

namespace {
constexpr uintptr_t TimerId = 1;
constexpr unsigned TimerInterval = 100;  // milliseconds
}  // namespace

TSetupSupporter::TSetupSupporter(TComponent* AOwner)
    : TComponent(AOwner), FWindowHandle(std::make_unique<TMessageWindow>([this](TMessage& M) { TimerWndProc(M); })) {}

TSetupSupporter::~TSetupSupporter() {
    SetDestroying();
    FEnabled = false;
    // Only stopped: a destructor must neither start the timer again for a help dialog
    // that is still waiting nor raise when the system refuses it.
    FWindowHandle->KillTimer(TimerId);
    FWindowHandle.reset();
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent Value) {
    FOnBeginCalib = std::move(Value);
    UpdateTimer();
}

void TSetupSupporter::ApplicationIdle(TObject* Sender, bool&) {
    // Removed first, so that neither a later idle moment nor an error in Setup runs it again.
    if (auto* App = dynamic_cast<TApplication*>(Sender)) App->OnIdle = nullptr;
    Setup();
}

template <class T>
void TSetupSupporter::Keep(T*& Field, T* Value) {
    Field = Value;
    Value->FreeNotification(this);
}

void TSetupSupporter::Setup() {
    if (IsDesigning()) return;
    TForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main) throw EInvalidOperation("The setup supporter needs the application's main window");
    const String CardName = FUseCardNameB ? FCardNameB : FCardNameA;

    Keep(HeaderLabel, new TLabel(Main));
    HeaderLabel->SetName("HeaderLabel");
    HeaderLabel->SetBounds(0, 0, 100, 100);
    TFont HeaderFont = HeaderLabel->Font();
    HeaderFont.Name = "Tahoma";
    HeaderFont.SetSize(18);
    HeaderFont.Style = fsBold;
    HeaderFont.Color = clBlack;
    HeaderLabel->SetFont(HeaderFont);
    HeaderLabel->SetAlignment(taCenter);
    HeaderLabel->SetAlign(alTop);
    HeaderLabel->SetParent(Main);

    THelpTextOptions Help{FCompanyName, CardName, FbSeries, FMultiPort, bool(OnGetCardString)};
    Keep(HelpForm, CreateHelpForm(Main, HelpText(Help), Screen->Width(), Screen->Height()));
    Keep(TechForm, CreateTechForm(Main, TechText(FCompanyName, FCallHow), [this](TObject* S) { CloseDialogClick(S); }));

    bool Found = true;
    if (OnGetCardString) {
        if (TMainMenu* Menu = Main->Menu()) {
            TMenuItem* Bar = Menu->Items();
            for (int I = 0; I < Bar->Count(); ++I) {
                TMenuItem* File = Bar->Items(I);
                if (File->Caption() != "&File") continue;
                auto* Entry = new TMenuItem(File);
                Entry->SetName("DisplayPCI");
                Entry->SetCaption("Display " + CardName + " Cards Installed");
                Entry->OnClick = [this](TObject* S) { DisplayCardsClick(S); };
                File->Insert(0, Entry);
                break;
            }
        }
        Keep(PCIForm, CreatePCIForm(Main, CardName, [this](TObject* S) { CloseDialogClick(S); }));
        Found = FillCardList();
    }

    if (!HeaderLabel) throw EInvalidOperation("The header label went away during setup");
    if (Found) HeaderLabel->SetCaption(CardName + (FbSeries ? " Series" : "") + " Settings Program");
    else HeaderLabel->SetCaption("No " + CardName + (FbSeries ? " Series Card" : "") + " Found");

    FNever = true;
    UpdateTimer();
}

bool TSetupSupporter::FillCardList() {
    BindDriverLibrary();
    const int32_t Count = GetNumCards ? GetNumCards() : 0;
    // The application's handler may free the dialog: read it again after each call.
    auto List = [this] {
        if (!PCIForm) throw EInvalidOperation("The card-list dialog went away while it was being filled");
        return PCIForm->PCIMemo;
    };
    const TPCIEvent Handler = OnGetCardString;
    bool Found = false;
    if (Count >= 1) {
        List()->SetText("");
        TStringList Lines;
        for (int32_t Index = 0; Index < Count; ++Index) {
            String Line = Handler(this, Index);
            if (Line.empty()) continue;
            Lines.Add(Line);
            List()->SetLines(Lines);
            Found = true;
        }
    }
    if (!Found) List()->SetText("No Card Found");
    return Found;
}

void TSetupSupporter::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == HeaderLabel) HeaderLabel = nullptr;
    if (AComponent == HelpForm) HelpForm = nullptr;
    if (AComponent == TechForm) TechForm = nullptr;
    if (AComponent == PCIForm) PCIForm = nullptr;
}

void TSetupSupporter::UpdateTimer() {
    FWindowHandle->KillTimer(TimerId);
    if ((FEnabled || FNever) && !FWindowHandle->SetTimer(TimerId, TimerInterval))
        throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TSetupSupporter::TimerWndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) return DefWindowProc(Message);
    // A failing tick is reported and abandoned; the timer keeps its state.
    try {
        TimerTick();
    } catch (const std::exception& E) {
        ReportTickError(E);
    } catch (...) {
        ReportTickError(Exception("Unknown error"));
    }
}

void TSetupSupporter::ReportTickError(const std::exception& E) {
    FReportingError = true;
    try {
        Application->HandleException(E);
    } catch (...) {
        FReportingError = false;
        throw;
    }
    FReportingError = false;
}

void TSetupSupporter::TimerTick() {
    if (FNever) {
        if (HelpForm) {
            HelpForm->Show();
            HelpForm->BringToFront();
        }
        FNever = false;
        UpdateTimer();
        return;
    }
    if (FReportingError) return;
    CalibrationPass();
}

void TSetupSupporter::CloseDialogClick(TObject* Sender) {
    auto* Control = dynamic_cast<TControl*>(Sender);
    if (!Control) throw EInvalidOperation("CloseDialogClick needs a control as Sender");
    if (TWinControl* Dialog = Control->Parent()) Dialog->Hide();
}

void TSetupSupporter::DisplayCardsClick(TObject*) {
    if (!PCIForm) return;
    PCIForm->Show();
    PCIForm->BringToFront();
}

bool TSetupSupporter::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "CompanyName") SetCompanyName(R.Text(P));
    else if (N == "CardNameA") SetCardNameA(R.Text(P));
    else if (N == "CardNameB") SetCardNameB(R.Text(P));
    else if (N == "UseCardNameB") SetUseCardNameB(R.Boolean(P));
    else if (N == "CallHow") SetCallHow(R.Text(P));
    else if (N == "MultiPort") SetMultiPort(R.Boolean(P));
    else if (N == "Channels") {
        int V = R.Integer(P);
        if (V < 0 || V > 255) throw EConvertError("a byte runs from 0 to 255");
        SetChannels(uint8_t(V));
    } else if (N == "ChangeButtons") SetChangeButtons(R.Boolean(P));
    else if (N == "bSeries") SetbSeries(R.Boolean(P));
    else if (N == "OnBeginCalib") R.Method(P, [this](TNotifyEvent E) { SetOnBeginCalib(std::move(E)); });
    else if (N == "OnGetCardString") R.Event<TPCIEvent>(P, [this](TPCIEvent E) { OnGetCardString = std::move(E); });
    else if (N == "OnGetCalibString")
        R.Event<TCalibEvent>(P, [this](TCalibEvent E) { OnGetCalibString = std::move(E); });
    else if (N == "OnStopButtonClick") R.Method(P, [this](TNotifyEvent E) { OnStopButtonClick = std::move(E); });
    else if (N == "OnStartButtonClick") R.Method(P, [this](TNotifyEvent E) { OnStartButtonClick = std::move(E); });
    else return TComponent::ReadProperty(R, P);
    return true;
}
