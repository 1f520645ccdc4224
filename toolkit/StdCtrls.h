#pragma once
// Standard controls: TLabel (windowless text), TButton, TMemo (multi-line text box),
// TListBox (lines of text with tab stops).

#include "toolkit/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Windowless text painted on its parent. With AutoSize (the default) it takes the height
// of its text, and, unless aligned to a side or word-wrapping, its width too.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
    String ClassName() const override { return "TLabel"; }

    void SetCaption(const String& Value) override;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // Without a transparent background the label fills its area with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Paint(TCanvas& Canvas) override;
    TAccessibleInfo DescribeAccessible() override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

protected:
    void ApplyFont(const TFont& Value) override;

private:
    TTextFormat Format() const;
    // Sizes the label to its text again and repaints it.
    void Refit();
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FParentColor = true;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;
    String ClassName() const override { return "TButton"; }

    void SetCaption(const String& Value) override;
    // Enter presses the default button of a form, Esc its cancel button.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    bool FDefault = false;
    bool FCancel = false;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    String ClassName() const override { return "TMemo"; }

    // The text as lines; setting replaces the whole text.
    TStringList Lines() const;
    void SetLines(const TStringList& Value);
    String Text() const;
    void SetText(const String& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    void SetColor(TColor Value) override;

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    bool FReadOnly = false;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
};

// A list of text lines whose tab characters line up at tab stops measured in dialog units
// (a quarter of the average character width of the list's font each).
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

    // The line selected, -1 for none. OnClick follows the user's choice of a line only (a
    // click, the arrow keys): neither SetItemIndex nor a change of the lines runs it.
    int ItemIndex() const;
    void SetItemIndex(int Value);

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

protected:
    void ApplyFont(const TFont& Value) override;

private:
    friend struct TListBoxLink;
    void RowChanged();
    void ApplyTabs();
    int FTabWidth = 0;
    // The program, not the user, is changing the list.
    bool FQuiet = false;
};

// A drop-down list to choose one line from. OnChange follows the user's choice only, not
// SetItemIndex.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    String ClassName() const override { return "TComboBox"; }

    int Count() const;
    String Items(int Index) const;
    void Add(const String& Text);
    void Clear();
    // The line chosen, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int Value);

    TNotifyEvent OnChange;

private:
    friend struct TComboBoxLink;
    void Changed();
};

class EListError : public Exception {
    using Exception::Exception;
};

// Makes the unit's controls known to stored layouts by their class names.
void RegisterStdCtrls();
