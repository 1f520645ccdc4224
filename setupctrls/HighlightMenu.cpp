// A highlight's title and its entry in the main window's menu.

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/PopupForm.h"
#include "toolkit/Menus.h"

namespace {

bool AsciiLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
bool AsciiDigit(char C) { return C >= '0' && C <= '9'; }

// Base followed by the smallest number from 1 that no component of Owner is named yet.
String FreeComponentName(const TComponent* Owner, const String& Base) {
    for (int N = 1;; ++N) {
        String Name = Base + std::to_string(N);
        if (!Owner || !Owner->FindComponent(Name)) return Name;
    }
}

// The first entry of Menu whose caption is exactly Caption, "&" included; or none.
TMenuItem* EntryCaptioned(const TMenuItem* Menu, const String& Caption) {
    for (int I = 0; I < Menu->Count(); ++I)
        if (Menu->Items(I)->Caption() == Caption) return Menu->Items(I);
    return nullptr;
}

}  // namespace

String TBoardHighlight::TypeMenuCaption(THighlightType Type) {
    switch (Type) {
        case htOptions: return "&Options";
        case htSettings: return "&Settings";
        case htCalibration: return "&Calibration";
    }
    return "";
}

void TBoardHighlight::SetTitle(const String& Value) {
    if (Value == FTitle) return;
    FTitle = Value;
    FCaption = RemoveAmpersands(Value);
    FMenuName = MakeMenuName(Value);
}

String TBoardHighlight::RemoveAmpersands(const String& Text) {
    String S = Text;
    for (size_t P = S.find('&'); P != String::npos; P = S.find('&')) S.erase(P, 1);
    return S;
}

String TBoardHighlight::MakeMenuName(const String& Text) {
    if (Text.empty() || IsValidIdent(Text)) return Text;
    String S = Text;
    size_t Start = 0;
    while (Start < S.size() && !(S[Start] == '_' || AsciiLetter(S[Start]))) ++Start;
    S.erase(0, Start);
    String Result;
    for (size_t I = 0; I < S.size(); ++I)
        if (I == 0 || AsciiLetter(S[I]) || AsciiDigit(S[I]) || S[I] == '_') Result += S[I];
    return Result;
}

TMenuItem* TBoardHighlight::FindMenuEntry() const {
    if (!FMenu) return nullptr;
    const String C = TypeMenuCaption(FType);
    TMenuItem* Root = FMenu->Items();
    for (int I = 0; I < Root->Count(); ++I)
        if (Root->Items(I)->Caption() == C)
            if (TMenuItem* Entry = EntryCaptioned(Root->Items(I), FTitle)) return Entry;
    return nullptr;
}

void TBoardHighlight::AddMenuItem() {
    // One entry per spot: a linked highlight may have made it.
    if (!FMenu || FindMenuEntry()) return;
    const String C = TypeMenuCaption(FType);
    TMenuItem* Root = FMenu->Items();
    TComponent* Owner = FMenu->Owner();
    const int Count = Root->Count();

    auto MakeEntry = [&](TMenuItem* TypeMenu) {
        auto* Entry = new TMenuItem(Owner);
        // A title with nothing of an identifier in it still needs a valid name.
        Entry->SetName(FreeComponentName(Owner, FMenuName.empty() ? String("MenuItem") : FMenuName));
        Entry->SetCaption(FTitle);
        TakeMenuItem(Entry);
        TypeMenu->Add(Entry);
    };

    if (TMenuItem* TypeMenu = EntryCaptioned(Root, C)) {
        if (!FTitle.empty()) MakeEntry(TypeMenu);
        return;
    }

    auto* TypeMenu = new TMenuItem(Owner);
    TypeMenu->SetName(FreeComponentName(Owner, C.substr(1)));
    TypeMenu->SetCaption(C);
    // The type menus stand as Settings, Calibration, Options, all before Help.
    std::vector<String> Before;
    switch (FType) {
        case htSettings: Before = {"&Calibration", "&Options", "&Help"}; break;
        case htCalibration: Before = {"&Options", "&Help"}; break;
        case htOptions: Before = {"&Help"}; break;
    }
    int At = Count;
    for (int I = 0; I < Count; ++I)
        if (std::find(Before.begin(), Before.end(), Root->Items(I)->Caption()) != Before.end()) {
            At = I;
            break;
        }
    Root->Insert(At, TypeMenu);
    if (!FTitle.empty()) MakeEntry(TypeMenu);
}

void TBoardHighlight::TakeMenuItem(TMenuItem* Item) {
    // The menu's owner owns the entry and may free it first: the reference clears itself.
    FMenuItem = Item;
    Item->OnClick = [this](TObject* Sender) { MenuItemClick(Sender); };
}

void TBoardHighlight::ReleaseMenuItem() {
    TMenuItem* Item = FMenuItem;
    if (!Item) return;
    FMenuItem = nullptr;
    // The spot lives on while a linked highlight on this board shows it: that one answers
    // the entry from now on. Otherwise the entry, which would call a dead highlight, goes.
    TBoardHighlight* Heir = nullptr;
    WalkLinked([&](TBoardHighlight* H) {
        if (!Heir && H != this && H->FInitialized && H->FMenu == FMenu) Heir = H;
    });
    if (Heir) {
        Heir->TakeMenuItem(Item);
        // The group's popup, if it was this highlight's, dies with it: nothing is pinned.
        if (FPopupDialog) Item->SetChecked(false);
    } else {
        delete Item;
    }
}

void TBoardHighlight::SetMenuChecked(bool Value) {
    if (TMenuItem* Entry = FindMenuEntry()) Entry->SetChecked(Value);
}

void TBoardHighlight::MenuItemClick(TObject* Sender) {
    auto* Item = ExactCast<TMenuItem>(Sender);
    if (Item && Item->Checked()) {
        if (FPopupDialog) {
            FPopupDialog->Close();
            return;
        }
        // The group's popup is a linked highlight's: that one closes it.
        WalkLinked([Sender](TBoardHighlight* H) {
            if (H->FPopupDialog) H->MenuItemClick(Sender);
        });
        return;
    }
    // The application's handlers of the pointer's enter may free this highlight.
    TComponentWatch Self(this);
    Perform(CM_MOUSEENTER, 0, 0);
    if (Self.Alive()) PinPopup();
    if (Self.Alive()) Perform(CM_MOUSELEAVE, 0, 0);
}
