#pragma once
// What in the program still lists a component after it was freed.

#include <string>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Controls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

// What in the program may list a component: its owner, its parent, the menu entry above it
// and the screen's windows, each watched, since the handler may free them too. A component
// freed by its own handler must have left them all, or the next walk over them reads it.
class THolders {
public:
    explicit THolders(TComponent* C) : FGone(C), FOwner(C->Owner()), FParent(ParentOf(C)), FMenu(MenuOf(C)) {}

    // Those that still list the component; addresses are compared, nothing freed is read.
    std::vector<std::string> StillListing() const {
        std::vector<std::string> Found;
        if (TComponent* Owner = FOwner.Target())
            for (int I = 0; I < Owner->ComponentCount(); ++I)
                if (Owner->Components(I) == FGone) Found.push_back("its owner's components");
        if (auto* Parent = dynamic_cast<TWinControl*>(FParent.Target()))
            for (int I = 0; I < Parent->ControlCount(); ++I)
                if (Parent->Controls(I) == FGone) Found.push_back("its parent's controls");
        if (auto* Menu = dynamic_cast<TMenuItem*>(FMenu.Target()))
            for (int I = 0; I < Menu->Count(); ++I)
                if (Menu->Items(I) == FGone) Found.push_back("its menu's entries");
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (Screen->Forms(I) == FGone) Found.push_back("the screen's windows");
        return Found;
    }

private:
    static TComponent* ParentOf(TComponent* C) {
        auto* Control = dynamic_cast<TControl*>(C);
        return Control ? Control->Parent() : nullptr;
    }
    static TComponent* MenuOf(TComponent* C) {
        auto* Item = dynamic_cast<TMenuItem*>(C);
        return Item ? Item->Parent() : nullptr;
    }
    const void* FGone;
    TComponentWatch FOwner, FParent, FMenu;
};
