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
    TWinControl* Old = FEntered ? static_cast<TWinControl*>(FEntered->Target()) : nullptr;
    if (Old == Control) return;
    const std::vector<TWinControl*> Left = Chain(Old, this), Entered = Chain(Control, this);
    FEntered = std::make_unique<TComponentWatch>(Control);
    // Every handler may free controls of either chain: each is watched before any runs.
    std::vector<std::pair<TWinControl*, std::unique_ptr<TComponentWatch>>> Exits, Enters;
    for (TWinControl* C : Left)
        if (!Contains(Entered, C)) Exits.emplace_back(C, std::make_unique<TComponentWatch>(C));
    for (auto It = Entered.rbegin(); It != Entered.rend(); ++It)
        if (!Contains(Left, *It)) Enters.emplace_back(*It, std::make_unique<TComponentWatch>(*It));
    TComponentWatch Self(this);
    for (auto& [C, Watch] : Exits) {
        if (!Self.Alive()) return;
        if (Watch->Alive()) C->Perform(CM_EXIT, 0, 0);
    }
    for (auto& [C, Watch] : Enters) {
        if (!Self.Alive()) return;
        if (Watch->Alive()) C->Perform(CM_ENTER, 0, 0);
    }
}
