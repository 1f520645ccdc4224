// Where the keyboard is within a form: OnEnter and OnExit of the windowed controls it
// enters and leaves.

#include <algorithm>

#include "toolkit/Forms.h"

namespace {

// The control and the containers around it, innermost first, up to the form (not included).
std::vector<TWinControl*> Chain(TWinControl* Control, const TForm* Form) {
    std::vector<TWinControl*> Result;
    for (TWinControl* C = Control; C && C != Form; C = C->Parent()) Result.push_back(C);
    return Result;
}

bool Contains(const std::vector<TWinControl*>& List, const TWinControl* C) {
    return std::find(List.begin(), List.end(), C) != List.end();
}

}  // namespace

void TForm::ControlFocused(TWinControl* Control) {
    TWinControl* Old = static_cast<TWinControl*>(FEntered.Target());
    if (Old == Control) return;
    const std::vector<TWinControl*> Left = Chain(Old, this), Entered = Chain(Control, this);
    FEntered.Reset(Control);
    std::vector<TWinControl*> Exits, Enters;
    for (TWinControl* C : Left)
        if (!Contains(Entered, C)) Exits.push_back(C);
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It)
        if (!Contains(Left, *It)) Enters.push_back(*It);
    // Every handler may free controls of either chain: each is watched before any runs.
    const TWatchedList<TWinControl> ExitWatch(Exits), EnterWatch(Enters);
    TComponentWatch Self(this);
    for (const TWatchedList<TWinControl>* List : {&ExitWatch, &EnterWatch})
        for (int I = 0; I < List->Count(); ++I) {
            if (!Self.Alive()) return;
            if (TWinControl* C = (*List)[I]) C->Perform(List == &ExitWatch ? CM_EXIT : CM_ENTER, 0, 0);
        }
}
