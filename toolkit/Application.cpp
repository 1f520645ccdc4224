#include "toolkit/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <iostream>

#include "toolkit/Accessible.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/ProgramBlock.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/WindowSystem.h"
#include "toolkit/private/Dispatch.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/PlatformStart.h"
#include "toolkit/private/WindowPosition.h"

TApplication* Application = nullptr;

namespace {
// Qt's name for the program in its own argument list; its window class is set apart
// (SetDesktopIdentity).
char QtProgramName[] = "settings";

// The window a message box speaks for: the program's window that has the keyboard, or
// else its main window; none when neither is shown.
QWidget* SpeakingFor() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (TForm* F = Screen->Forms(I); F->Showing() && F->Active()) return NativeWidget(F);
    TForm* Main = Screen->MainForm();
    return Main && Main->Showing() ? NativeWidget(Main) : nullptr;
}

// The toolkit's own units, so that stored layouts may name their classes.
void RegisterStandardClasses() {
    RegisterStdCtrls();
    RegisterExtCtrls();
    RegisterMenus();
}

}  // namespace

struct TApplication::TNative {
    TNative(const String& ProgramName, const std::vector<String>& Arguments) : Storage(Arguments) {
        Argv.push_back(QtProgramName);
        for (String& Argument : Storage) Argv.push_back(Argument.data());
        Argc = int(Argv.size());
        Argv.push_back(nullptr);
        const TPlatformStart Starting(ProgramName, Arguments);
        App = std::make_unique<QApplication>(Argc, Argv.data());
    }
    // Qt keeps references to the count and the arguments for the program's life, and
    // takes its own options out of them.
    std::vector<String> Storage;
    std::vector<char*> Argv;
    int Argc = 0;
    std::unique_ptr<QApplication> App;
    // Goes before the application, which it is installed in.
    std::unique_ptr<QAbstractNativeEventFilter> WindowPositions;
    // Ours alone among whatever else listens to the dispatcher.
    QMetaObject::Connection Idle;
};

// The application wires the toolkit's layers together: the units below it know neither it
// nor each other's upper neighbours, so it registers their classes for stored layouts and
// installs its error box where errors from the window system arrive.
TApplication::TApplication() : TComponent(nullptr) {
    RegisterStandardClasses();
    FOuterSink = SetExceptionSink([this](const std::exception& E) { HandleException(E); });
}

TApplication::~TApplication() {
    SetDestroying();
    DestroyComponents();
    Screen->SetMainForm(nullptr, nullptr);
    if (FNative) QObject::disconnect(FNative->Idle);
    // Whatever reported errors before this application does so again: nothing may report
    // into an application that is gone.
    SetExceptionSink(std::move(FOuterSink));
}

TForm* TApplication::MainForm() const { return Screen->MainForm(); }

void TApplication::MarkMainForm(TForm* Form) {
    Screen->SetMainForm(Form, [this] { Terminate(); });
}

void TApplication::SetCommandLine(const String& ProgramName, const std::vector<String>& WindowSystemArguments) {
    FProgramName = ProgramName;
    FWindowSystemArguments = WindowSystemArguments;
}

void TApplication::Initialize() {
    if (FNative || QApplication::instance()) return;
    // Popups must stand where they are placed, which a Wayland compositor does not let a
    // window do. Unless the user chose a platform, go through X (XWayland on a Wayland
    // desktop) and take Wayland only where there is no X.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", PreferredPlatforms);
    FNative = std::make_unique<TNative>(FProgramName, FWindowSystemArguments);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromStdString(FTitle));
    InstallAccessibility();
    FNative->WindowPositions = TrackTrueWindowPositions();
    QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance();
    FNative->Idle = QObject::connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, Dispatcher,
                                     [this] { SafeCall([this] { Idle(); }); });
}

void TApplication::Idle() {
    // The first idle moment comes after the main form has been painted once.
    if (!OnIdle || FInIdle || !MainForm() || !MainForm()->PaintedOnce()) return;
    bool Done = true;
    {
        TFlagScope InIdle(this, FInIdle);
        const TIdleEvent Handler = OnIdle;
        Handler(this, Done);
        if (!InIdle.Alive()) return;
    }
    if (!Done)
        if (auto* D = QAbstractEventDispatcher::instance()) D->wakeUp();
}

void TApplication::Run() {
    Initialize();
    if (MainForm()) MainForm()->Show();
    if (FTerminated) return;
    QApplication::exec();
}

void TApplication::Terminate() {
    FTerminated = true;
    // Not quit(): that asks every window to close first and gives up at the first that
    // hides itself instead, as ours do, so the program would live on while a dialog is open.
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::HandleMessage() {
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TApplication::HandleException(const std::exception& E) {
    String Text = E.what();
    if (Text.empty()) Text = "Unknown error";
    // While a box is open, one more box on top of it would stack boxes without end when
    // something fails at every tick or paint. A new error waits for the open box to close;
    // one that is already showing or waiting is not shown twice (the error stream has it).
    if (!FErrorsToShow.empty()) {
        if (std::find(FErrorsToShow.begin(), FErrorsToShow.end(), Text) != FErrorsToShow.end())
            std::cerr << FTitle << ": " << Text << '\n';
        else FErrorsToShow.push_back(Text);
        return;
    }
    FErrorsToShow.push_back(Text);
    // The box of the first error also shows those that came while it was open, one by one.
    struct TDrain {
        std::deque<String>& Queue;
        ~TDrain() { Queue.clear(); }
    } Drain{FErrorsToShow};
    while (!FErrorsToShow.empty()) {
        MessageBox(FErrorsToShow.front(), FTitle, MB_OK | MB_ICONERROR);
        FErrorsToShow.pop_front();
    }
}

int TApplication::MessageBox(const String& Text, const String& Caption, unsigned Flags) {
    if (MessageBoxAnswerer) return MessageBoxAnswerer(Text, Caption, Flags);
    // The box speaks for the program's window that has the keyboard (or else the main
    // window): Qt centres it on that window and the window manager keeps it above it. It
    // stays on top, so that no stay-on-top window of the program hides its buttons. That
    // window may die while the box is open, and takes the box with it: the box is watched.
    QPointer<QMessageBox> Box = new QMessageBox(SpeakingFor());
    Box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Box->setText(QString::fromStdString(Text));
    Box->setWindowTitle(QString::fromStdString(Caption));
    switch (Flags & 0xF0) {
        case MB_ICONERROR: Box->setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: Box->setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: Box->setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: Box->setIcon(QMessageBox::Information); break;
        default: break;
    }
    struct TChoice {
        QMessageBox::StandardButton Button;
        int Id;
    };
    std::vector<TChoice> Choices;
    switch (Flags & 0xF) {
        case MB_OKCANCEL: Choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: Choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: Choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: Choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons Buttons;
    for (const TChoice& C : Choices) Buttons |= C.Button;
    Box->setStandardButtons(Buttons);
    size_t Default = (Flags & MB_DEFBUTTON2) && Choices.size() > 1 ? 1 : 0;
    Box->setDefaultButton(Choices[Default].Button);
    if (Choices.size() > 1) Box->setEscapeButton(Choices.back().Button);
    if (Flags & MB_SETFOREGROUND) {
        Box->show();
        RaiseWindow(Box);
        Box->activateWindow();
    }
    const int Result = Box->exec();
    delete Box.data();
    for (const TChoice& C : Choices)
        if (Result == C.Button) return C.Id;
    return Choices.size() > 1 ? Choices.back().Id : IDOK;
}

int TApplication::RunProgram(const char* ProgramName, const std::function<void()>& CreateForms) {
    try {
        Initialize();
        CreateForms();
        Run();
    } catch (const std::exception& E) {
        // Nothing to run without a main window: say why and stop.
        std::cerr << ProgramName << ": " << E.what() << '\n';
        HandleException(E);
        return 1;
    }
    return 0;
}

TApplicationHost::TApplicationHost() {
    Application = new TApplication();
    Application->Initialize();
}

TApplicationHost::TApplicationHost(const String& ProgramName, const std::vector<String>& WindowSystemArguments) {
    Application = new TApplication();
    Application->SetCommandLine(ProgramName, WindowSystemArguments);
    Application->Initialize();
}

TApplicationHost::~TApplicationHost() {
    delete Application;
    Application = nullptr;
}
