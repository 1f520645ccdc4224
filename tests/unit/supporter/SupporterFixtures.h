#pragma once
// What the setup supporter's tests share: a main window with a menu and a supporter set up
// like the utility's, a board image that counts its show-first messages, key presses on a
// dialog, waiting through idle moments, and the process's loaded libraries.

#include <functional>

#include "setupctrls/BoardImage.h"
#include "setupctrls/SetupSupporter.h"
#include "toolkit/Forms.h"

class TMainMenu;
class TMenuItem;

inline constexpr const char* UtilityCallHow = "between 8 am and 5 pm Pacific Time at (800) 555-0142";

// The application's main window: a "&File" menu (or another caption) holding "&Exit", and
// the supporter with the utility's values. Owned by the application; the destructor frees
// it with everything it owns and takes the idle handler back.
class TMainWindow {
public:
    explicit TMainWindow(const String& FileCaption = "&File");
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    TForm* Form = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* File = nullptr;
    TMenuItem* Exit = nullptr;
    TSetupSupporter* Sup = nullptr;

    // Hands the application's idle event to the supporter, as the utility's creation
    // handler does, and shows the window.
    void StartLikeTheUtility();
};

// Handles events, letting the application reach its idle moments, until Condition holds;
// false when TimeoutMs passed first.
bool WaitThroughIdle(const std::function<bool()>& Condition, int TimeoutMs = 3000);

enum class TKey { Enter, Escape };
// A real key press and release on the dialog, at its focused control if it has one.
void KeyClick(TForm* Dialog, TKey Key);

// Whether a library of this file name is mapped into the running process.
bool LibraryLoaded(const String& FileName);

// A class derived from the board image, which counts WM_SHOWFIRSTPOPUP with both
// parameters 0 and then handles it as a board image does.
class TCountingBoardImage : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    String ClassName() const override { return "TCountingBoardImage"; }
    int ShowFirstPopups = 0;
    void WndProc(TMessage& Message) override;
};
