#pragma once
// The application object: the message loop, the idle event, pending-message processing,
// the standard error box and modal message boxes.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/Classes.h"

class TForm;

// Message box flags and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// How the desktop knows a program. Every field may be empty: then that part is left to the
// window system's defaults.
struct TDesktopIdentity {
    // The program's desktop entry, its file name without ".desktop": taskbars and
    // compositors match the program's windows to the entry by it.
    String DesktopId;
    // The class of every window (the X window class), which the entry's StartupWMClass names.
    String WindowClass;
    // The icon of every window: the icon theme's icon of this name...
    String IconName;
    // ...or, where the theme has none, this picture compiled into the program (Resources.h).
    String IconResource;
};

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageBoxAnswerer = std::function<int(const String& Text, const String& Caption, unsigned Flags)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    String ClassName() const override { return "TApplication"; }

    // Starts the window system; call once before any form is created.
    void Initialize();
    // Before Initialize: the program's name, for the message when no window system starts
    // after all, and Qt's own options from the command line (TProgramBlock).
    void SetCommandLine(const String& ProgramName, const std::vector<String>& WindowSystemArguments);
    // Creates a form owned by the application; the first one becomes the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        Reference = new T(this);
        if (!MainForm()) MarkMainForm(Reference);
    }
    // The screen keeps the mark, and drops it when the form dies.
    TForm* MainForm() const;
    // Shows the main form and runs the message loop until the main form closes.
    void Run();
    // The program block's course once its classes are registered: create the main form
    // into Reference and Run. An error on the way (a layout that does not load) is written
    // to the error stream after ProgramName and shown in the standard error box. Returns
    // the program's exit status: 0, or 1 after such an error.
    template <class T>
    int RunMainForm(const char* ProgramName, T*& Reference) {
        return RunProgram(ProgramName, [&] { CreateForm(Reference); });
    }
    int RunProgram(const char* ProgramName, const std::function<void()>& CreateForms);
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles every pending message, then returns.
    void ProcessMessages();
    // Waits for at least one message, handles what is pending, then returns.
    void HandleMessage();

    // Called each time the message queue runs empty, once the main form has been painted.
    // Done = false asks to be called again without waiting.
    TIdleEvent OnIdle;

    // Applies to every window the program opens from now on; call it before the first form
    // is created, since the window system takes the window class only once.
    void SetDesktopIdentity(const TDesktopIdentity& Identity);

    String Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }

    // The standard error box: the error's text and an OK button. An error raised while a box
    // is open is shown when that box closes; one that is showing or waiting already is not
    // shown again meanwhile.
    void HandleException(const std::exception& E);
    // An error box of HandleException is open now.
    bool ErrorBoxShowing() const { return !FErrorsToShow.empty(); }
    // A modal message box; returns the chosen button (IDOK, IDRETRY, ...).
    int MessageBox(const String& Text, const String& Caption, unsigned Flags);
    // Tests replace this so that no box ever blocks; empty means a real box.
    TMessageBoxAnswerer MessageBoxAnswerer;

    // Toolkit use.
    void Idle();

private:
    // Closing the main form ends the message loop.
    void MarkMainForm(TForm* Form);
    // The window system's own application object, made by Initialize.
    struct TNative;
    std::unique_ptr<TNative> FNative;
    bool FTerminated = false;
    bool FInIdle = false;
    // The error whose box is open, then those waiting for it to close.
    std::deque<String> FErrorsToShow;
    String FTitle = "Setup";
    String FProgramName = "settings";
    std::vector<String> FWindowSystemArguments;
    // The error sink that was installed before this application's own.
    std::function<void(const std::exception&)> FOuterSink;
};

extern TApplication* Application;

// Owns the application object for the life of the program block (or a test run).
class TApplicationHost {
public:
    TApplicationHost();
    // For a program block: its name and Qt's options from its command line.
    TApplicationHost(const String& ProgramName, const std::vector<String>& WindowSystemArguments);
    ~TApplicationHost();
};
