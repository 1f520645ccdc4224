#pragma once
// TListBox: a list of text lines whose tab characters line up at tab stops measured in
// dialog units (a quarter of the average character width of the list's font each).

#include <vector>

#include "toolkit/Controls.h"

class QListWidget;

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;
    String ClassName() const override { return "TListBox"; }

    int Count() const;
    String Items(int Index) const;
    // Replaces a line; an index outside the list raises EListError naming it.
    void SetItem(int Index, const String& Text);
    void Add(const String& Text);
    void Clear();
    // Replaces every line.
    void SetItems(const TStringList& Lines);
    TStringList ItemsList() const;

    // Tab stops every Units dialog units; 0 restores the default of 8 characters.
    void SetTabWidth(int Units);
    int TabWidth() const { return FTabWidth; }
    // The tab distance in pixels that Units dialog units make with the list's font.
    int DialogUnitsToPixels(int Units) const;

    void SetFont(const TFont& Value) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    void ApplyTabs();
    QListWidget* FList;
    int FTabWidth = 0;
};

class EListError : public Exception {
    using Exception::Exception;
};
