#pragma once
// The main menu: named entries that can be inserted, appended and ticked.

#include <vector>

#include "toolkit/Classes.h"

class TMainMenu;
struct TNativeMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    String ClassName() const override { return "TMenuItem"; }

    // "&" marks the underlined shortcut letter; "&&" stands for one "&".
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // A key that chooses the entry from anywhere in its window, as "Ctrl+Q", shown beside
    // the caption; empty for none.
    const String& ShortCut() const { return FShortCut; }
    void SetShortCut(const String& Value);

    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(Index); }
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    int IndexOf(const TMenuItem* Item) const;
    // Index may equal Count (append); an item already in another menu moves here.
    void Insert(int Index, TMenuItem* Item);
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    void Remove(TMenuItem* Item);

    // Runs OnClick, as choosing the entry does.
    virtual void Click();
    TNotifyEvent OnClick;

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;
    void ReadChild(TReader& Reader, TComponent* Child) override;

    // Toolkit use: the Qt objects the entry stands on.
    TNativeMenu* Native() const { return FNative.get(); }

private:
    void Triggered();
    std::unique_ptr<TNativeMenu> FNative;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    String FCaption;
    String FShortCut;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    String ClassName() const override { return "TMainMenu"; }

    // The top-level entries.
    TMenuItem* Items() const { return FItems; }

    void ReadChild(TReader& Reader, TComponent* Child) override;

private:
    TMenuItem* FItems;
};

// A context menu: its entries open at the pointer when the user right-clicks (or presses
// the menu key over) a control whose PopupMenu it is, or a child of that control that has
// none of its own.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    String ClassName() const override { return "TPopupMenu"; }

    TMenuItem* Items() const { return FItems; }
    // Runs OnPopup, then opens the menu at a screen point and returns at once; the chosen
    // entry's click event comes later, from the message loop.
    void Popup(int X, int Y);
    // The control the menu was last opened over; cleared when it dies.
    TComponent* PopupComponent() const { return FPopupComponent.Get(); }
    void SetPopupComponent(TComponent* Value);
    // The menu is open now.
    bool IsOpen() const;
    TNotifyEvent OnPopup;

    void ReadChild(TReader& Reader, TComponent* Child) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    TMenuItem* FItems;
    TComponentRef<TComponent> FPopupComponent;
};

// Makes the unit's menus and entries known to stored layouts by their class names.
void RegisterMenus();
