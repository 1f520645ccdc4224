#include "setupctrls/SetupSupporter.h"

#include <algorithm>

#include "driver/LLHWLINK.h"
#include "setupctrls/BoardImage.h"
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

void TSetupSupporter::Setup() {
    if (IsDesigning()) return;
    TForm* Main = Application ? Application->MainForm() : nullptr;
    if (!Main) throw EInvalidOperation("The setup supporter needs the application's main window");
    const String CardName = FUseCardNameB ? FCardNameB : FCardNameA;

    // Placing the header realigns the main window, which runs the application's handlers:
    // they may free the header, the main window or this supporter.
    TComponentWatch Self(this);
    auto* Header = new TLabel(Main);
    HeaderLabel = Header;
    Header->SetName("HeaderLabel");
    Header->SetBounds(0, 0, 100, 100);
    TFont HeaderFont = Header->Font();
    HeaderFont.Name = "Tahoma";
    HeaderFont.SetSize(18);
    HeaderFont.Style = fsBold;
    HeaderFont.Color = clBlack;
    Header->SetFont(HeaderFont);
    Header->SetAlignment(taCenter);
    Header->SetAlign(alTop);
    Header->SetParent(Main);
    if (!Self.Alive()) return;
    if (Application->MainForm() != Main) throw EInvalidOperation("The main window went away during setup");

    THelpTextOptions Help{FCompanyName, CardName, FbSeries, FMultiPort, bool(OnGetCardString)};
    // Sized for the screen as it is at the standard text size: a larger one leaves fewer
    // logical pixels, and the dialog would show fewer lines of its text. Showing keeps it
    // within the work area.
    const double TextScale = std::max(1.0, Screen->TextScale());
    HelpForm = CreateHelpForm(Main, HelpText(Help), int(RoundHalfEven(Screen->Width() * TextScale)),
                              int(RoundHalfEven(Screen->Height() * TextScale)));
    TechForm = CreateTechForm(Main, TechText(FCompanyName, FCallHow), [this](TObject* S) { CloseDialogClick(S); });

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
        PCIForm = CreatePCIForm(Main, CardName, [this](TObject* S) { CloseDialogClick(S); });
        Found = FillCardList();
        if (!Self.Alive()) return;
    }

    if (!HeaderLabel) throw EInvalidOperation("The header label went away during setup");
    if (Found) HeaderLabel->SetCaption(CardName + (FbSeries ? " Series" : "") + " Settings Program");
    else HeaderLabel->SetCaption("No " + CardName + (FbSeries ? " Series Card" : "") + " Found");

    // A new smallest size may resize the window, whose handlers may free this supporter.
    KeepMainWindowWhole(Main);
    if (!Self.Alive()) return;
    FNever = true;
    UpdateTimer();
}

void TSetupSupporter::KeepMainWindowWhole(TForm* Main) {
    // The heading's text, every entry of the menu bar and the photograph, each with a margin
    // on both sides; and a height where the photograph, centred on the window's outer height,
    // stands below the heading and above the window's bottom edge.
    constexpr int Margin = 8;
    TCanvas Measure;
    Measure.Font = HeaderLabel->Font();
    int Width = std::max(Measure.TextWidth(HeaderLabel->Caption()) + 2 * Margin, Main->MenuBarWidth());
    int BoardHeight = 0;
    for (int I = 0; I < Main->ControlCount(); ++I)
        if (auto* Board = dynamic_cast<TBoardImage*>(Main->Controls(I)); Board && Board->Visible()) {
            Width = std::max(Width, Board->Width() + 2 * Margin);
            BoardHeight = std::max(BoardHeight, Board->Height());
        }
    const TPoint Frame = Main->FrameExtra();
    // The frame's own size changes as a window leaves its maximised state: a margin holds it.
    const int Height = BoardHeight + 2 * (std::max(HeaderLabel->Height(), Frame.Y) + Margin);
    // Never beyond the work area: a window that cannot be that large scrolls instead.
    const TRect Area = Screen->WorkAreaRect();
    Main->SetMinSize(std::min(Width + Frame.X, Area.Width()), std::min(Height, Area.Height()));
}

bool TSetupSupporter::FillCardList() {
    BindDriverLibrary();
    const int32_t Count = GetNumCards ? GetNumCards() : 0;
    // The application's handler may free the dialog, or this supporter: read the dialog
    // again after each call, and stop when the supporter has gone.
    auto List = [this] {
        if (!PCIForm) throw EInvalidOperation("The card-list dialog went away while it was being filled");
        return PCIForm->PCIMemo;
    };
    TComponentWatch Self(this);
    const TPCIEvent Handler = OnGetCardString;
    bool Found = false;
    if (Count >= 1) {
        List()->SetText("");
        TStringList Lines;
        for (int32_t Index = 0; Index < Count; ++Index) {
            String Line = Handler(this, Index);
            if (!Self.Alive()) return false;
            if (Line.empty()) continue;
            Lines.Add(Line);
            List()->SetLines(Lines);
            Found = true;
        }
    }
    if (!Found) List()->SetText("No Card Found");
    return Found;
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
    // A failing tick is reported and abandoned; the timer keeps its state. The tick may
    // have freed this supporter: the report touches nothing of it.
    try {
        TimerTick();
    } catch (const std::exception& E) {
        Application->HandleException(E);
    } catch (...) {
        Application->HandleException(Exception("Unknown error"));
    }
}

void TSetupSupporter::TimerTick() {
    if (FNever) {
        FNever = false;
        UpdateTimer();
        // Showing the dialog runs its handlers, which may free it or this supporter.
        TComponentWatch Self(this);
        if (HelpForm) HelpForm->Show();
        if (Self.Alive() && HelpForm) HelpForm->BringToFront();
        return;
    }
    // While an error box of the program is open (this supporter's or any other), ticks run
    // no pass: a pass that fails every time would queue a new error every 100 ms behind it.
    if (Application && Application->ErrorBoxShowing()) return;
    CalibrationPass();
}

void TSetupSupporter::CloseDialogClick(TObject* Sender) {
    auto* Control = dynamic_cast<TControl*>(Sender);
    if (!Control) throw EInvalidOperation("CloseDialogClick needs a control as Sender");
    if (TWinControl* Dialog = Control->Parent()) Dialog->Hide();
}

void TSetupSupporter::DisplayCardsClick(TObject*) {
    if (!PCIForm) return;
    TComponentWatch Self(this);
    PCIForm->Show();
    if (Self.Alive() && PCIForm) PCIForm->BringToFront();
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
