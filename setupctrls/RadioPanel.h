#pragma once
// TRadioPanel: the hidden panel that carries the content of a highlight's popup: a text
// for the popup's text box and any jumpers. It moves into the popup when the popup is
// built and stays there. With RadioEnabled its jumpers act as a radio group.
//
// The keyboard: a panel with jumpers is a tab stop, and while it has the keyboard a
// dotted frame marks one of its jumpers. The arrow keys move the mark (left and up to the
// previous jumper in child order, right and down to the next, round at the ends) and
// Space clicks the marked jumper, as the pointer would. The mark starts on the closed
// jumper, or the first, and follows the pointer's clicks.

#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/ExtCtrls.h"

class TMemo;
class TTwoJumper;

using TRadioPanelChangeEvent = std::function<void(TObject* Sender)>;

class TRadioPanel : public TPanel {
public:
    explicit TRadioPanel(TComponent* AOwner);
    ~TRadioPanel() override;
    String ClassName() const override { return "TRadioPanel"; }

    bool RadioEnabled() const { return FRadioEnabled; }
    void SetRadioEnabled(bool Value) { FRadioEnabled = Value; }
    const TStringList& Lines() const { return FLines; }
    // Copies the strings; a text box already showing them is not touched.
    void SetLines(const TStringList& Value) { FLines.Assign(Value); }
    // The height of the popup's text box in pixels, read when the popup is built. Refused
    // (EInvalidOperation) outside 0 to MaxExtent: the popup's height is worked out from it.
    int MemoHeight() const { return FMemoHeight; }
    void SetMemoHeight(int Value);
    TAnchors FinalAnchors() const { return FFAnchors; }
    // Takes effect at once once the panel is inside its popup; before, it is only kept.
    void SetFinalAnchors(TAnchors Value);
    bool AnchorsSet() const { return FAnchorsSet; }

    // Moves the panel for good into Popup, the window that shows it: to its top left
    // corner, visible, anchored by FinalAnchors from now on.
    void MoveInto(TWinControl* Popup);
    // Shows Lines in Memo, the text box of the popup that shows this panel, and keeps it as
    // the linked text box (not owned; cleared when it dies).
    void LinkMemo(TMemo* Memo);
    // The text box of the popup that shows this panel; none before that popup is built.
    TMemo* GetLinkedMemo() const { return FMemo.Get(); }
    // Closes Sender and opens every other jumper of the panel; reports a change through
    // OnRadioChange with Sender. Sender need not be on the panel.
    void AllOffExceptSender(TTwoJumper* Sender);

    // The jumper that Space clicks while the panel has the keyboard; none without jumpers.
    TTwoJumper* MarkedJumper() const;
    // Moves the mark to Jumper, one of this panel's; repaints and announces the move while
    // the panel has the keyboard.
    void MarkJumper(TTwoJumper* Jumper);

    TRadioPanelChangeEvent OnRadioChange;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    void Paint(TCanvas& Canvas) override;
    void WndProc(TMessage& Message) override;
    void Loaded() override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    std::vector<TTwoJumper*> Jumpers() const;
    bool KeyDown(int Key);
    void SetMark(int Index);

    bool FRadioEnabled = false;
    TStringList FLines;
    // The linked text box belongs to the popup and may die first.
    TComponentRef<TMemo> FMemo;
    int FMemoHeight = 120;
    bool FInitialized = false;
    TAnchors FFAnchors = akLeft | akTop;
    bool FAnchorsSet = false;
    // The marked jumper's place among the panel's jumpers; -1 until the panel first has
    // the keyboard.
    int FMark = -1;
};
